/*
 * Checks containers the player can stand in, from the entries they put in the pick-up panel to
 * their disappearance once emptied. Enter and Leave call the player's collision detector directly;
 * while the player is inside, the container listens to the inventory's pick event and drops one
 * item of the picked kind. Pressing a panel entry raises the record and the same event reaches the
 * container, so the tests compare the item list, the panel and the record.
 */
#include "tests/inventory/inventory_scene.h"

#include "content/soldier_prefab.h"
#include "inventory/collision_detector.h"

namespace {

using inventory_test::InventoryScene;
using Korvane::Generic::InventoryType;
using Korvane::Inventory::CollisionDetector;
using Korvane::Inventory::InventorySystem;
using Korvane::Inventory::PickUpItem;
using Look = PickUpItem::ModelType;

class PickUpItemTest : public InventoryScene {
protected:
    void SetUp() override {
        // The base comes first because it finds the player that carries the detector.
        InventoryScene::SetUp();
        detector = player->GetComponent<CollisionDetector>();
        ASSERT_NE(detector, nullptr);
    }
    PickUpItem& Box(const std::string& name, std::vector<InventoryType> items, Look look = Look::Box) {
        // Placed at 50, 0, 50, away from the player at the origin, so that being inside depends on
        // Enter and Leave alone.
        auto& box = korvane::content::BuildContainer(name, {50, 0, 50}, look, std::move(items));
        world.Step();
        return box;
    }
    void Enter(PickUpItem& box) {
        detector->CollisionAction(&box.gameObject, true);
        world.Step();
    }
    void Leave(PickUpItem& box) {
        detector->CollisionAction(&box.gameObject, false);
        world.Step();
    }
    CollisionDetector* detector = nullptr;
};

TEST_F(PickUpItemTest, ABoxListsItsItemsAndPressingOneTakesThatOneAndTheBoxGoesWhenEmpty) {
    auto& box = Box("Box", {InventoryType::Foods, InventoryType::Foods, InventoryType::Health});
    // The look picks the model by index: Box shows model 0, and model 2 belongs to MysteryBox.
    EXPECT_TRUE(box.models[0]->ActiveSelf());
    EXPECT_FALSE(box.models[2]->ActiveSelf());
    Enter(box);
    auto entries = Entries("PickUpPanel");
    ASSERT_EQ(Names(entries), (std::vector<std::string>{"Foods", "Foods", "Health"}));
    engine::GameObject* firstFoods = entries[0];
    // The second Foods is pressed: that entry goes, the first stays and still picks.
    ASSERT_TRUE(Click(entries[1]));
    world.Step();
    EXPECT_EQ(box.pickUpItems, (std::vector<InventoryType>{InventoryType::Foods, InventoryType::Health}));
    // The two Foods entries have the same name, so pointers are compared to prove which one went.
    EXPECT_EQ(Entries("PickUpPanel"), (std::vector<engine::GameObject*>{firstFoods, entries[2]}));
    EXPECT_FLOAT_EQ(Detail(InventoryType::Foods).amount, 25);
    ASSERT_TRUE(Click(firstFoods));
    world.Step();
    ASSERT_TRUE(Click(Entries("PickUpPanel").at(0)));
    world.Step();
    EXPECT_TRUE(Entries("PickUpPanel").empty());
    EXPECT_FLOAT_EQ(Detail(InventoryType::Foods).amount, 50);
    EXPECT_TRUE(box.particle->ActiveSelf());
    // The container goes one second after the last pick: still there at 0.9 s, gone at 1.1 s.
    world.StepSeconds(0.9f);
    EXPECT_TRUE(box.gameObject.ActiveSelf());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(box.gameObject.ActiveSelf()) << "a second after the last pick";
    EXPECT_FALSE(box.particle->ActiveSelf());
    EXPECT_FALSE(InventorySystem::ItemPick.Contains(&box, &PickUpItem::Picked))
        << "an emptied container keeps no handler, though the player never left it";
}

TEST_F(PickUpItemTest, EnteringTwiceSubscribesOnceAndLeavingHidesTheEntries) {
    auto& box = Box("Box", {InventoryType::Drinks, InventoryType::Drinks});
    Enter(box);
    // A second subscription would take both Drinks for the single pick below; one item has to
    // remain.
    Enter(box);
    inventory->OnInventoryItemPick(InventoryType::Drinks, 25);
    world.Step();
    EXPECT_EQ(box.pickUpItems.size(), 1u) << "one pick takes one item";
    Leave(box);
    EXPECT_TRUE(Entries("PickUpPanel").empty());
    inventory->OnInventoryItemPick(InventoryType::Drinks, 25);
    EXPECT_EQ(box.pickUpItems.size(), 1u) << "a pick elsewhere leaves a box the player left";
    Enter(box);
    EXPECT_EQ(Names(Entries("PickUpPanel")), (std::vector<std::string>{"Drinks"}));
}

TEST_F(PickUpItemTest, APickAlsoTakesTheKindFromAnotherContainerThePlayerStandsIn) {
    auto& a = Box("A", {InventoryType::Health, InventoryType::Foods});
    auto& b = Box("B", {InventoryType::Foods});
    Enter(a);
    Enter(b);
    ASSERT_EQ(Entries("PickUpPanel").size(), 3u);
    // The panel reads Health and Foods from A, then Foods from B. Both containers hear the one
    // pick and lose their Foods, but the record rises by 25 once, not by 50.
    ASSERT_TRUE(Click(Entries("PickUpPanel")[1]));  // A's Foods
    world.Step();
    EXPECT_EQ(a.pickUpItems, (std::vector<InventoryType>{InventoryType::Health}));
    EXPECT_TRUE(b.pickUpItems.empty());
    EXPECT_EQ(Names(Entries("PickUpPanel")), (std::vector<std::string>{"Health"}))
        << "B's entry went with its item, so it cannot be picked a second time";
    EXPECT_FLOAT_EQ(Detail(InventoryType::Foods).amount, 25);
}

TEST_F(PickUpItemTest, AWeaponOnTheGroundShowsItsModelUntilHalfASecondAfterItIsTaken) {
    auto& weapon = korvane::content::BuildWeaponPickup("Rifle", {50, 0, 50}, {InventoryType::Ak47});
    world.Step();
    engine::GameObject* ak = nullptr;
    for (auto& item : weapon.totalItems) {
        if (item.type == InventoryType::Ak47) ak = item.itemObject.Get();
        EXPECT_EQ(item.itemObject->ActiveSelf(), item.type == InventoryType::Ak47) << item.name;
    }
    ASSERT_NE(ak, nullptr);
    Enter(weapon);
    ASSERT_TRUE(Click(Entries("PickUpPanel").at(0)));
    // The model is due to go at 0.5 s, so it is checked at 0.4 s and 0.6 s.
    world.StepSeconds(0.4f);
    EXPECT_TRUE(ak->ActiveSelf());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ak->ActiveSelf());
    EXPECT_FLOAT_EQ(Detail(InventoryType::Ak47).amount, 60);
}

TEST_F(PickUpItemTest, AMysteryBoxIsFilledByThePoolAndAMissingModelIsLogged) {
    auto& box =
        engine::Instantiate(korvane::content::MysteryBoxPrefab(), {3, 0, 3}, engine::Quaternion::Identity());
    world.Step();
    auto* pickUp = box.GetComponent<PickUpItem>();
    ASSERT_NE(pickUp, nullptr);
    EXPECT_FALSE(box.ActiveSelf()) << "waiting in the pool";
    // Filling the container is what activates the pooled object and chooses model 2.
    pickUp->SetPickUpItem({InventoryType::HE_Grenade, InventoryType::M4}, Look::MysteryBox);
    world.Step();
    EXPECT_TRUE(box.ActiveSelf());
    EXPECT_TRUE(pickUp->models[2]->ActiveSelf());
    Enter(*pickUp);
    EXPECT_EQ(Names(Entries("PickUpPanel")), (std::vector<std::string>{"HE_Grenade", "M4"}));
    Leave(*pickUp);

    // Filled again after it went: new entries for the new list.
    pickUp->gameObject.SetActive(false);
    pickUp->SetPickUpItem({InventoryType::Bomb}, Look::MysteryBox);
    Enter(*pickUp);
    EXPECT_EQ(Names(Entries("PickUpPanel")), (std::vector<std::string>{"Bomb"}));

    // A prefab with a look of its own keeps it.
    auto& own = engine::GameObject::Create("Crate");
    auto& crateModel = engine::GameObject::Create("MysteryBoxModel", &own.transform);
    auto& crate = korvane::content::AddPickUpItem(own, Look::MysteryBox);
    // The existing child named MysteryBoxModel was taken into the look's place in the list instead
    // of another model.
    EXPECT_EQ(crate.models[2].Get(), &crateModel);
    EXPECT_EQ(own.layer, CollisionDetector::kPickUpLayer);

    engine::Log::Clear();
    // Only model 0 is left, while this container's look needs model 2; ShowItem has to log rather
    // than index past the end.
    pickUp->models.resize(1);
    pickUp->ShowItem();
    EXPECT_TRUE(engine::Log::Contains("no model 2 for its kind of container"));
}

}  // namespace
