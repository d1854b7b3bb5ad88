#pragma once
// A small "Gameplay" level for HUD tests: the level controller, a player with its input
// component, the ads manager with its loading screen, and the real HUD from the content
// builder. Stub "MainMenu" and "Gameplay" scenes let the end screens leave the level.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/assets.h"
#include "content/gameplay_hud.h"
#include "content/prefabs.h"
#include "core/game_controller.h"
#include "core/game_data.h"
#include "hud/gameplay_ui_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "services/ads_manager.h"

namespace hudtest {

// Counts the calls of a no-argument event.
class Probe : public engine::Behaviour {
public:
    int calls = 0;
    void Hit() { ++calls; }
};

inline int TraceCount(const char* event, const std::string& fragment = "") {
    int n = 0;
    for (const auto& line : engine::Trace::RecordedEvents(event))
        if (fragment.empty() || line.find(fragment) != std::string::npos) ++n;
    return n;
}

// The position of the first (or last) recorded line of `event` holding `fragment`, or -1.
inline int TraceIndex(const char* event, const std::string& fragment, bool last = false) {
    const auto& lines = engine::Trace::Recorded();
    std::string key = std::string("\"event\":\"") + event + "\"";
    int found = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(key) == std::string::npos || lines[i].find(fragment) == std::string::npos) continue;
        found = static_cast<int>(i);
        if (!last) break;
    }
    return found;
}

class HudScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::sdk::AdNetwork::Instance().Reset();
        engine::SceneManager::Register("Boot", 0, [](engine::Scene&) {});
        engine::SceneManager::Register("MainMenu", 1, [](engine::Scene&) {});
        engine::SceneManager::Register("Gameplay", 2, [](engine::Scene&) {});
        engine::SceneManager::Load("Gameplay");
        ads = &world.SpawnNamed<AdsManager>("AdsManager");
        ads->Loading = korvane::content::prefabs::LoadingScreen();

        profile.mainMenuDetails.SoundOnIcon = korvane::content::Assets::Sprite("icon_sound_on");
        profile.mainMenuDetails.SoundOffIcon = korvane::content::Assets::Sprite("icon_sound_off");
        levelData._data.bombDefusingIcon = korvane::content::Assets::Sprite("icon_defuse");

        controller = &world.SpawnNamed<Korvane::GameController>("GameController");
        controller->gameData = &levelData;
        controller->menuManager = &profile;
        input = &world.SpawnNamed<Korvane::Player::InputControl>("Player");
        controller->inputControl = input;
        // The input reads the stick only for a player that is there; its vitals stay off here.
        input->gameObject.AddComponent<Korvane::Player::FPSPlayer>().SetEnabled(false);
        hudObject = &korvane::content::BuildGameplayHud(*controller, profile);
        hud = hudObject->GetComponent<Korvane::GamePlay::GameplayUIController>();
        world.Step(2);
    }
    void TearDown() override { engine::sdk::AdNetwork::Instance().Reset(); }

    // A control of the HUD by its object name.
    template <class T = engine::Button>
    T& Find(const std::string& name) {
        engine::GameObject* go = nullptr;
        std::function<engine::GameObject*(engine::Transform&)> walk =
            [&](engine::Transform& t) -> engine::GameObject* {
            if (t.gameObject.name == name) return &t.gameObject;
            for (int i = 0; i < t.ChildCount(); ++i)
                if (auto* found = walk(*t.GetChild(i))) return found;
            return nullptr;
        };
        go = walk(hudObject->transform);
        EXPECT_NE(go, nullptr) << name;
        T* component = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << name;
        return *component;
    }
    engine::GameObject& Object(const std::string& name) { return Find<engine::Transform>(name).gameObject; }

    engine::testing::World world;
    MainMenuManager profile;
    Korvane::Controller::GameData levelData;
    AdsManager* ads = nullptr;
    Korvane::GameController* controller = nullptr;
    Korvane::Player::InputControl* input = nullptr;
    engine::GameObject* hudObject = nullptr;
    Korvane::GamePlay::GameplayUIController* hud = nullptr;
};

}  // namespace hudtest
