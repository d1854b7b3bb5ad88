/*
 * Checks the inventory as a player sees it: picks and uses change the shared records, create or
 * reorder entries in the group lists, fill the quick slots and publish events. A test usually
 * calls the inventory, steps the world so the lists settle, and then compares records and entry
 * names in sibling order. The later tests cover timing, with waits placed just before and just
 * after a deadline, and levels where a group or a record is gone.
 */
#include "tests/inventory/inventory_scene.h"

#include "platform/ui/image.h"

namespace {

using inventory_test::InventoryScene;
using Korvane::Generic::InventoryType;
using Korvane::Inventory::InventorySystem;

class InventorySystemTest : public InventoryScene {};

TEST_F(InventorySystemTest, WhatThePlayerOwnsIsOnTheScreenFromTheStart) {
    EXPECT_EQ(Names(Entries("WeaponGroup")), (std::vector<std::string>{"M1911"}));
    EXPECT_EQ(Names(Entries("MeleeWeaponGroup")), (std::vector<std::string>{"Knife"}));
    EXPECT_EQ(Names(Entries("EquipmentGroup")), (std::vector<std::string>{"BoxerPant"}));
    EXPECT_TRUE(Entries("SurvivalGroup").empty());
    EXPECT_TRUE(Detail(InventoryType::M1911).picked);
    EXPECT_EQ(Detail(InventoryType::M1911).inventoryItem->gameObject.name, "M1911");
    EXPECT_EQ(inventory->inventoryDetail, &Records()) << "the level works on the run's one set of records";
    EXPECT_EQ(inventory->getMainMenuManager(), &korvane::content::Assets::Profile());
}

TEST_F(InventorySystemTest, AFirstPickCreatesTheEntryFirstInItsGroupAndLaterPicksOnlyCount) {
    // Each new entry goes to the front, so picking Drinks and then Foods gives Foods, Drinks. The
    // third pick finds the Drinks entry, raises 25 to 50 and moves it forward without adding
    // another.
    inventory->OnInventoryItemPick(InventoryType::Drinks, 25);
    inventory->OnInventoryItemPick(InventoryType::Foods, 25);
    world.Step();
    EXPECT_EQ(Names(Entries("SurvivalGroup")), (std::vector<std::string>{"Foods", "Drinks"}));
    inventory->OnInventoryItemPick(InventoryType::Drinks, 25);
    world.Step();
    EXPECT_EQ(Entries("SurvivalGroup").size(), 2u);
    EXPECT_FLOAT_EQ(Detail(InventoryType::Drinks).amount, 50);
    EXPECT_EQ(Names(Entries("SurvivalGroup")).front(), "Drinks") << "a pick brings the entry to the front";
    auto* amount = Detail(InventoryType::Drinks).inventoryItem->itemDetail.ammountText.Get();
    EXPECT_EQ(amount->text, "50");
}

TEST_F(InventorySystemTest, UsingMoreThanIsHeldLeavesZeroAndMovesTheEntryLast) {
    inventory->OnInventoryItemPick(InventoryType::Foods, 25);
    inventory->OnInventoryItemPick(InventoryType::Drinks, 25);
    // Only 25 is held, so using 40 stops at 0 and not at -15. Drinks was picked last and stood
    // first, which makes its move to the end visible.
    inventory->OnInventoryItemUse(InventoryType::Drinks, 40);
    world.Step();
    EXPECT_FLOAT_EQ(Detail(InventoryType::Drinks).amount, 0);
    EXPECT_EQ(Names(Entries("SurvivalGroup")), (std::vector<std::string>{"Foods", "Drinks"}));
    EXPECT_FALSE(Detail(InventoryType::Drinks).inventoryItem->itemDetail.ammountText->gameObject.ActiveSelf())
        << "an empty amount is hidden";
}

TEST_F(InventorySystemTest, QuickSlotsKeepTheFirstWeaponAndTheLatestOther) {
    // M1911 takes a slot and keeps it. MP5 goes in front of it, Ak47 then replaces MP5, using
    // M1911 again changes nothing, and Foods is no weapon and gets no slot.
    const struct {
        InventoryType used;
        std::vector<std::string> slots;
    } steps[] = {
        {InventoryType::M1911, {"QuickSlotM1911"}},
        {InventoryType::MP5, {"QuickSlotMP5", "QuickSlotM1911"}},
        {InventoryType::Ak47, {"QuickSlotAk47", "QuickSlotM1911"}},
        {InventoryType::M1911, {"QuickSlotAk47", "QuickSlotM1911"}},
        {InventoryType::Foods, {"QuickSlotAk47", "QuickSlotM1911"}},
    };
    for (const auto& step : steps) {
        inventory->OnInventoryItemUse(step.used, 0);
        world.Step();
        EXPECT_EQ(Names(Entries("QuickSlots")), step.slots) << Korvane::Generic::Name(step.used);
    }
}

TEST_F(InventorySystemTest, QuickSlotsWithoutARoomLogInsteadOfFailing) {
    inventory->maxSelectedLenght = 0;
    engine::Log::Clear();
    inventory->OnInventoryItemUse(InventoryType::M1911, 0);
    world.Step();
    EXPECT_TRUE(Entries("QuickSlots").empty());
    EXPECT_TRUE(engine::Log::Contains("the quick slots are not set up (0 slots)"));
}

TEST_F(InventorySystemTest, TheBagButtonOpensAndClosesTheScreenAndAWeaponUseClosesIt) {
    ASSERT_TRUE(Click("InventoryButton"));
    world.Step();
    ASSERT_NE(engine::GameObject::Find("PlayerInventory"), nullptr);
    ASSERT_TRUE(Click("InventoryCloseButton"));
    world.Step();
    EXPECT_EQ(engine::GameObject::Find("PlayerInventory"), nullptr);
    ASSERT_TRUE(Click("InventoryButton"));
    world.Step();
    // The list entry carries the weapon's name and can be found only while the screen is open,
    // hence the reopening first.
    ASSERT_TRUE(Click("M1911"));
    world.Step();
    EXPECT_EQ(engine::GameObject::Find("PlayerInventory"), nullptr);
    EXPECT_EQ(Names(Entries("QuickSlots")), (std::vector<std::string>{"QuickSlotM1911"}));
}

TEST_F(InventorySystemTest, DirectUsesEachApplyOneSecondAfterTheirCall) {
    inventory_test::EventProbe uses(InventorySystem::ItemUse);
    // The calls fall at 0 and 0.5 s. At 0.95 s neither is due, at 1.05 s the first has applied,
    // and at 1.55 s both have.
    inventory->DirectUse(InventoryType::Health, 25);
    world.StepSeconds(0.5f);
    inventory->DirectUse(InventoryType::Health, 25);
    world.StepSeconds(0.45f);
    EXPECT_EQ(uses.calls.size(), 0u);
    world.StepSeconds(0.1f);
    EXPECT_EQ(uses.calls.size(), 1u);
    world.StepSeconds(0.5f);
    ASSERT_EQ(uses.calls.size(), 2u) << "the second call was not cancelled by the first";
    EXPECT_NEAR(uses.calls[1].at - uses.calls[0].at, 0.5, 0.05);
    EXPECT_FLOAT_EQ(uses.calls[1].amount, 25);
}

TEST_F(InventorySystemTest, TheIconFliesToTheBagButtonInAFifthOfASecond) {
    auto* icon = inventory->moveImage.Get();
    ASSERT_NE(icon, nullptr);
    engine::Vector3 bag = engine::GameObject::Find("InventoryButton")->transform.Position();
    inventory->IconAnimation({100, 100, 0}, InventoryType::Foods);
    EXPECT_TRUE(icon->gameObject.ActiveSelf());
    EXPECT_EQ(icon->sprite, Detail(InventoryType::Foods).ivSprite);
    // Half of the 0.2 s flight: the icon must lie between its start at x 100 and the button. A
    // further 0.12 s passes the end, where it is hidden at the button's position.
    world.StepSeconds(0.1f);
    EXPECT_TRUE(icon->gameObject.ActiveSelf());
    engine::Vector3 halfway = icon->transform.Position();
    EXPECT_GT(halfway.x, 100);
    EXPECT_LT(halfway.x, bag.x);
    world.StepSeconds(0.12f);
    EXPECT_FALSE(icon->gameObject.ActiveSelf());
    EXPECT_NEAR(icon->transform.Position().x, bag.x, 0.01f);
    EXPECT_NEAR(icon->transform.Position().y, bag.y, 0.01f);
}

TEST_F(InventorySystemTest, ARecordWithoutAGroupOnScreenIsLoggedAndKindsWithoutARecordStillPublish) {
    inventory->ivGroups.erase(inventory->ivGroups.begin());  // the weapons list
    engine::Log::Clear();
    inventory->OnInventoryItemPick(InventoryType::Ak47, 30);
    EXPECT_TRUE(engine::Log::Contains("Add Canvas Group Item Of :"));
    EXPECT_FLOAT_EQ(Detail(InventoryType::Ak47).amount, 30) << "the record still counts";

    // This edits the records the whole run shares; the next SetUp loads them again. The ASSERT
    // below confirms that index 3 was Ak47.
    Records().ivList.erase(Records().ivList.begin() + 3);  // Ak47 goes
    ASSERT_EQ(Records().getCurrentDetail(InventoryType::Ak47), nullptr);
    inventory_test::EventProbe picks(InventorySystem::ItemPick);
    inventory->OnInventoryItemPick(InventoryType::Ak47, 30);
    // With no record there is no amount to raise, yet listeners still hear the pick once.
    EXPECT_EQ(picks.calls.size(), 1u);
}

}  // namespace
