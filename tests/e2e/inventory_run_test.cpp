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
    bool WalkUntil(const std::function<bool()>& until, int frames = 600) {
        engine::Input::SetKey(engine::KeyCode::UpArrow, true);
        bool reached = world->StepUntil(until, frames);
        engine::Input::SetKey(engine::KeyCode::UpArrow, false);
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
    // From wherever the canopy came down, to the start of the test ground's lane, facing along it.
    const engine::Vector3 lane = korvane::content::LevelMap::PlayerStart();
    player->transform.SetPositionAndRotation(lane + engine::Vector3{0, 1, 0}, engine::Quaternion::Identity());
    world->Step(3);

    // The box on the way ahead.
    ASSERT_TRUE(WalkUntil([] { return !PanelEntries().empty(); }));
    EXPECT_EQ(TakeAll(), (std::vector<std::string>{"Ak47", "Foods", "Drinks", "Health", "Pant"}));
    world->StepSeconds(1.2f);
    EXPECT_FALSE(Shown("SupplyBox")) << "the emptied box is gone";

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

    // The key, the locked door and the pool lie in the next lane.
    player->transform.SetPositionAndRotation(lane + engine::Vector3{40, 1, 0},
                                             engine::Quaternion::Identity());
    world->Step(3);
    ASSERT_TRUE(WalkUntil([] { return !PanelEntries().empty(); }));
    EXPECT_EQ(TakeAll(), (std::vector<std::string>{"LockKey", "Sneakers"}));
    EXPECT_TRUE(controller->gameData->HasKey());
    ASSERT_TRUE(WalkUntil([] { return Shown("GenericButton"); }));
    WalkUntil([] { return false; }, 60);  // a second against the closed leaf
    float beforeDoor = player->transform.Position().z;
    EXPECT_LT(beforeDoor, 10 - 0.2f) << "the closed door holds the player back";
    EXPECT_TRUE(Shown("GenericButton"));
    ASSERT_TRUE(Press("GenericButton"));
    world->StepSeconds(1.5f);
    ASSERT_TRUE(WalkUntil([] { return Shown("GameFailed"); }, 60 * 10));
    EXPECT_GT(player->transform.Position().z, beforeDoor + 4) << "through the open door";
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
    auto parsed = korvane::ParseOptions({"--headless", "--autoplay", "--seed", "11", "--max-seconds", "300",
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
    // It starts with the pistol and the shotgun its menu visit bought, and equips the better one.
    EXPECT_EQ(count("ShotGun"), 1) << "the weapon bought in the store, taken from the bag";
    for (const char* twice : {"Ak47", "Foods", "Drinks", "Health"})
        EXPECT_EQ(count(twice), 2) << twice << ": picked up, then used from the bag";
    EXPECT_EQ(count("Pant"), 1) << "picked up only";
    auto first = [&presses](const char* name) { return std::find(presses.begin(), presses.end(), name); };
    EXPECT_LT(first("ShotGun"), first("FireButton")) << "armed before it fires";
}

}  // namespace
