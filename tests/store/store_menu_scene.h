#pragma once
// The real "MainMenu" scene over the authored profile and inventory records, with the ads
// manager of the start-up scene, in a test world whose clock each test may move. A restart
// keeps the data directory, as a player's device would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/assets.h"
#include "content/inventory_records.h"
#include "content/main_menu_scene.h"
#include "content/prefabs.h"
#include "content/profile_reader.h"
#include "menu/main_menu_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/world.h"
#include "platform/sdk/ad_network.h"
#include "platform/storage/prefs.h"
#include "platform/storage/saves.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "services/ads_manager.h"

namespace store_test {

// 2026-01-01 12:00 UTC, the test world's clock.
inline constexpr std::int64_t kStartSeconds = 1767268800;
inline constexpr std::int64_t kHour = 3600;
inline constexpr std::int64_t kDay = 24 * kHour;

// Sets the wall clock to `seconds` after the start, in a zone `offsetHours` east of UTC.
inline void SetClock(std::int64_t seconds, std::int64_t offsetHours = 0) {
    engine::Clock::SetSource([seconds] { return (kStartSeconds + seconds) * 1000000; }, offsetHours * kHour);
}

class StoreMenu : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korvane-store-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dataDir_ = tmpl;
        Restart();
    }
    void TearDown() override {
        world.reset();
        korvane::content::Assets::Unload();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // A new run of the game over the same saves, at the clock last set.
    void Restart() {
        world.reset();
        world = std::make_unique<engine::testing::World>();
        engine::Paths::SetDataDirectory(dataDir_);
        engine::Prefs::Reopen();
        engine::Saves::Reopen();
        // A player who answered the consent and privacy prompts long ago: they cover nothing.
        engine::Prefs::SetString("ConsentReceived", "true");
        engine::Prefs::SetFloat("PolicyAgreed", 1);
        engine::Clock::SetSource([s = clock_] { return s; }, offset_);
        auto& net = engine::sdk::AdNetwork::Instance();
        net.Reset();
        engine::sdk::AdConfig config;
        config.playSeconds = 0.5f;
        net.SetConfig(config);
        std::string error;
        ASSERT_TRUE(korvane::content::Assets::Load(korvane::content::Assets::DefaultFolder(), error))
            << error;
        korvane::content::ProfileReader::LoadSaved(korvane::content::Assets::Profile());
        // A player who took the welcome gift long ago: its panel covers nothing.
        auto& claimed = korvane::content::Assets::Profile().claimedRewards;
        if (std::find(claimed.begin(), claimed.end(), "StartCashAwarded") == claimed.end())
            claimed.push_back("StartCashAwarded");
        korvane::content::LoadSavedInventory(korvane::content::Assets::Inventory());
        // As in the game, the records reach the save database at the end of each frame.
        engine::World::Current().AddService(engine::ServicePhase::FrameEnd, [] {
            korvane::content::SaveInventoryIfChanged(korvane::content::Assets::Inventory());
        });
        engine::GameObject::Create("AdsManager").AddComponent<AdsManager>().DialogBox =
            korvane::content::prefabs::PopupBox();
        engine::SceneManager::Register("MainMenu", 1, [](engine::Scene& scene) {
            korvane::content::MenuAssets assets;
            assets.inventory = &korvane::content::Assets::Inventory();
            korvane::content::BuildMainMenuScene(scene, korvane::content::Assets::Profile(), assets);
        });
        engine::SceneManager::Register("Gameplay", 2, [](engine::Scene&) {});
    }

    // Moves the clock and remembers it for the next run.
    void Clock(std::int64_t seconds, std::int64_t offsetHours = 0) {
        SetClock(seconds, offsetHours);
        clock_ = (kStartSeconds + seconds) * 1000000;
        offset_ = offsetHours * kHour;
    }

    MainMenuController& OpenMenu() {
        EXPECT_TRUE(engine::SceneManager::Load("MainMenu"));
        world->Step();
        MainMenuController* menu = MainMenuController::Instance();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    static engine::GameObject* Find(const std::string& name) { return engine::GameObject::Find(name); }
    static bool Shown(const std::string& name) { return Find(name) != nullptr; }
    static engine::Button* ButtonOf(const std::string& name) {
        auto* go = Find(name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    static bool Ready(const std::string& name) {
        auto* b = ButtonOf(name);
        return b && b->interactable;
    }
    static bool Click(const std::string& name) {
        auto* b = ButtonOf(name);
        return b && engine::Ui::Click(*b);
    }
    static std::string TextOf(const std::string& name) {
        auto* go = Find(name);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string();
    }

    static MainMenuManager& Profile() { return korvane::content::Assets::Profile(); }
    static int Cash() { return Profile().GetTotalCashCount(); }
    // The cash the save database holds, as a restarted game would read it.
    static int SavedCash() {
        MainMenuManager reread = Profile();
        reread.mainMenuDetails.totalCash = -1;
        korvane::content::ProfileReader::LoadSaved(reread);
        return reread.GetTotalCashCount();
    }

    std::unique_ptr<engine::testing::World> world;

private:
    std::string dataDir_;
    std::int64_t clock_ = kStartSeconds * 1000000;
    std::int64_t offset_ = 0;
};

}  // namespace store_test
