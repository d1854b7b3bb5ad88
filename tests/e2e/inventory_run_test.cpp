#include "tests/e2e/game_session.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/options.h"
#include "app/session.h"

#include "content/assets.h"
#include "content/level_map.h"
#include "core/game_controller.h"
#include "core/game_data.h"
#include "inventory/inventory_detail.h"
#include "inventory/pick_up_item.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/input/input.h"
#include "platform/storage/saves.h"
#include "player/fps_player.h"

namespace {

using Korvane::Generic::InventoryType;

class InventoryRun : public e2e::GameSession {
protected:
    static std::vector<engine::GameObject*> PanelEntries() {
        std::vector<engine::GameObject*> out;
        auto* panel = engine::GameObject::Find("PickUpPanel");
        for (int i = 0; panel && i < panel->transform.ChildCount(); ++i)
            if (auto& e = panel->transform.GetChild(i)->gameObject;
                e.ActiveInHierarchy() && !e.IsDestroyPending())
                out.push_back(&e);
        return out;
    }
    // Walks ahead until `until` holds, then stops.
    bool WalkUntil(const std::function<bool()>& until, int frames = 600,
                   engine::KeyCode key = engine::KeyCode::UpArrow) {
        engine::Input::SetKey(key, true);
        bool reached = world->StepUntil(until, frames);
        engine::Input::SetKey(key, false);
        world->Step(2);
        return reached;
    }
    // Presses every entry of the pick-up panel, as the player takes everything.
    std::vector<std::string> TakeAll() {
        std::vector<std::string> taken;
        for (auto entries = PanelEntries(); !entries.empty(); entries = PanelEntries()) {
            std::string name = entries.front()->name;
            if (!Press(name.c_str())) break;
            taken.push_back(name);
            world->Step(2);
        }
        return taken;
    }
    static bool Shown(const char* name) { return engine::GameObject::Find(name) != nullptr; }
    // The map keeps a marker of the same name at each place, so look for the container itself.
    static bool ContainerShown(const std::string& name) {
        for (auto* box : engine::FindAll<Korvane::Inventory::PickUpItem>())
            if (box->gameObject.name == name && box->gameObject.ActiveInHierarchy()) return true;
        return false;
    }
};

TEST_F(InventoryRun, ThePlayerLootsEquipsEatsDrinksWearsOpensTheLockedDoorAndDiesInThePool) {
    Start();
    PlayFromMenu();
    LandOnFoot();
    world->StepSeconds(1.5f);
    ASSERT_TRUE(Press("StartMissionButton"));
    world->Step(2);
    auto* controller = Korvane::GameController::Instance();
    auto* player = controller->fpsPlayer.Get();
    auto& records = korvane::content::Assets::Inventory();
    // From wherever the canopy came down to the map's start, facing the supply drop.
    const engine::Vector3 start = korvane::content::LevelMap::PlayerStart();
    player->transform.SetPositionAndRotation(start + engine::Vector3{0, 1, 0},
                                             engine::Quaternion::Identity());
    world->Step(3);

    // The box on the way ahead.
    ASSERT_TRUE(WalkUntil([] { return !PanelEntries().empty(); }));
    EXPECT_EQ(TakeAll(), (std::vector<std::string>{"Ak47", "Foods", "Drinks", "Health", "Pant"}));
    world->StepSeconds(1.2f);
    EXPECT_FALSE(ContainerShown("SupplyDrop")) << "the emptied box is gone";

    // Into the bag: eat, drink, put on the pants and take the rifle.
    player->hungerPoints = 50;
    player->thirstPoints = 50;
    ASSERT_TRUE(Press("InventoryButton"));
    world->Step(2);
    for (const char* item : {"Foods", "Drinks", "Pant"}) {
        EXPECT_TRUE(Press(item)) << item;
        world->Step(2);
    }
    ASSERT_TRUE(Press("Ak47"));
    world->StepSeconds(1);
    EXPECT_FALSE(Shown("PlayerInventory")) << "taking a weapon closes the bag";
    EXPECT_FLOAT_EQ(player->hungerPoints, 25);
    EXPECT_FLOAT_EQ(player->thirstPoints, 25);
    EXPECT_TRUE(Shown("OutfitPant"));
    EXPECT_FALSE(Shown("OutfitBoxerPant"));
    EXPECT_EQ(player->PlayerWeaponsComponent->currentSlot, engine::fps::WeaponSlot::Ak47);
    EXPECT_TRUE(Shown("QuickSlotAk47"));
    EXPECT_FLOAT_EQ(records.getCurrentDetail(InventoryType::Ak47)->amount, 0)
        << "its rounds went to the rifle";

    // The key is in the town's crate; walk up to it from the south.
    auto from = [&](const char* place, engine::Vector3 offset, float yaw) {
        const auto* at = korvane::content::LevelMap::Place(place);
        EXPECT_NE(at, nullptr) << place;
        if (!at) return engine::Vector3{};
        player->transform.SetPositionAndRotation(at->position + offset + engine::Vector3{0, 0.2f, 0},
                                                 engine::Quaternion::Euler(0, yaw, 0));
        world->Step(3);
        return at->position;
    };
    from("CrateTown", {0, 0, -5}, 0);
    ASSERT_TRUE(WalkUntil([] { return !PanelEntries().empty(); }));
    EXPECT_EQ(TakeAll(), (std::vector<std::string>{"LockKey", "Sneakers"}));
    EXPECT_TRUE(controller->gameData->HasKey());

    // The depot's door in its west wall, stepped up to sideways from the street.
    const engine::Vector3 door = from("DepotDoor", {-6, 0, 0}, 0);
    const auto right = engine::KeyCode::RightArrow;
    ASSERT_TRUE(WalkUntil([] { return Shown("GenericButton"); }, 600, right));
    WalkUntil([] { return false; }, 60, right);  // a second against the closed leaf
    float beforeDoor = player->transform.Position().x;
    EXPECT_LT(beforeDoor, door.x - 0.2f) << "the closed door holds the player back";
    EXPECT_TRUE(Shown("GenericButton"));
    ASSERT_TRUE(Press("GenericButton"));
    world->StepSeconds(1.5f);
    WalkUntil([] { return false; }, 90, right);
    EXPECT_GT(player->transform.Position().x, door.x + 1) << "through the open door";

    // The swimming pool, walked into from its south side.
    from("SwimmingPool", {0, 0, -6}, 0);
    ASSERT_TRUE(WalkUntil([] { return Shown("GameFailed"); }, 60 * 10));
    world->StepSeconds(2);
    EXPECT_EQ(e2e::Count("level_failed"), 1);
    EXPECT_EQ(e2e::Count("level_failed", "\"reason\":\"deadly_zone\""), 1);
    EXPECT_EQ(e2e::Count("button", "\"name\":\"Ak47\""), 2) << "picked, then taken from the bag";
    // What the player holds is in the save database by the end of the frame.
    auto saved = engine::Saves::Get("inventory");
    ASSERT_TRUE(saved.has_value());
    EXPECT_NE(saved->find("{\"amount\":1.0,\"purchased\":false,\"type\":50}"), std::string::npos) << *saved;
}

}  // namespace

namespace {

TEST(InventoryAutoplay, TheBotLootsEquipsEatsDrinksAndHealsThroughTheControls) {
    char folder[] = "/tmp/korvane-inventory-XXXXXX";
    std::string dir = mkdtemp(folder);
    auto parsed = korvane::ParseOptions({"--headless", "--autoplay", "--seed", "17", "--max-seconds", "300",
                                         "--trace", dir + "/t.jsonl", "--data-dir", dir + "/data"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    ASSERT_EQ(korvane::RunSession(*parsed.options), 0);
    std::ifstream in(dir + "/t.jsonl");
    std::vector<std::string> presses;
    for (std::string line; std::getline(in, line);)
        if (auto at = line.find("\"event\":\"button\",\"name\":\""); at != std::string::npos)
            presses.push_back(line.substr(at + 25, line.find('"', at + 25) - at - 25));
    std::filesystem::remove_all(dir);
    auto count = [&presses](const char* name) { return std::count(presses.begin(), presses.end(), name); };
    // It starts with the pistol and the rounds and kits its menu visit added, and equips the
    // pistol, which hits from as far off as it fights; a shotgun it finds stays in the bag.
    EXPECT_EQ(count("ShotGun"), 0) << "the shotgun stays in the bag";
    EXPECT_EQ(count("M1911"), 1) << "the pistol, taken from the bag";
    for (const char* twice : {"Ak47", "Foods", "Pant"})
        EXPECT_EQ(count(twice), 2) << twice << ": picked up, then used from the bag";
    // Drinks lie in more than one place the bot passes; each it takes it drinks.
    EXPECT_GE(count("Drinks"), 2);
    EXPECT_EQ(count("Drinks") % 2, 0) << "a drink picked up and never drunk";
    // Kits come from the containers and from the boxes of the fallen.
    EXPECT_GE(count("Health"), 2);
    auto first = [&presses](const char* name) { return std::find(presses.begin(), presses.end(), name); };
    EXPECT_LT(first("M1911"), first("FireButton")) << "armed before it fires";
}

}  // namespace
