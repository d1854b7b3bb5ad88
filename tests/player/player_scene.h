#pragma once
// The level the player tests run in: the "Gameplay" scene's level objects (controller, dialog
// boxes, fader, the map with the player at its start), the real HUD and the real player prefab, each added
// only when the scene does not already bring it, and the ads manager on the ad network's stand-in.

#include <gtest/gtest.h>

#include <string>

#include "content/assets.h"
#include "content/gameplay_hud.h"
#include "content/level_map.h"
#include "content/player_prefab.h"
#include "content/scenes.h"
#include "core/dialog.h"
#include "core/dialog_box.h"
#include "core/game_controller.h"
#include "core/ui_element.h"
#include "hud/gameplay_ui_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/fpskit/camera_control.h"
#include "platform/fpskit/walker.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "services/ads_manager.h"

namespace player_test {

inline void BuildLevel(engine::Scene& scene, engine::Vector3 spawn) {
    korvane::content::BuildGameplayLevel(scene);
    auto* controller = engine::FindFirst<Korvane::GameController>(true);
    if (!engine::FindFirst<Korvane::GamePlay::GameplayUIController>(true))
        korvane::content::BuildGameplayHud(*controller, korvane::content::Assets::Profile());
    if (!engine::FindFirst<Korvane::Player::FPSPlayer>(true))
        korvane::content::BuildPlayer(*controller, spawn);
}

// Recorded trace lines of `event` (that hold `fragment`, when given).
inline int Traced(const char* event, const std::string& fragment = "") {
    int n = 0;
    for (const auto& line : engine::Trace::RecordedEvents(event))
        if (fragment.empty() || line.find(fragment) != std::string::npos) ++n;
    return n;
}

// The rewarded video the network will show next, and how it ends.
inline void VideoWillEnd(engine::testing::World& world, engine::sdk::RewardOutcome outcome,
                         bool fill = true) {
    engine::sdk::AdConfig config;
    config.reward = outcome;
    config.rewardedFill = fill;
    config.playSeconds = 0.5f;
    engine::sdk::AdNetwork::Instance().SetConfig(config);
    world.Step(2);
}

class PlayerScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::sdk::AdNetwork::Instance().Reset();
        std::string error;
        if (!korvane::content::Assets::Loaded()) {
            ASSERT_TRUE(korvane::content::Assets::Load(korvane::content::Assets::DefaultFolder(), error))
                << error;
        }
        ads = &world.SpawnNamed<AdsManager>("AdsManager");
        world.Step(3);
        engine::SceneManager::Register("PlayerLevel", 2, [](engine::Scene& scene) {
            BuildLevel(scene, korvane::content::LevelMap::PlayerStart());
        });
        ASSERT_TRUE(engine::SceneManager::Load("PlayerLevel"));
        // The player's own tests: no soldier comes for the player.
        for (const char* group : {"Soldiers", "Waves"})
            if (auto* g = engine::GameObject::Find(group)) g->SetActive(false);
        controller = Korvane::GameController::Instance();
        ASSERT_NE(controller, nullptr);
        player = engine::FindFirst<Korvane::Player::FPSPlayer>();
        ASSERT_NE(player, nullptr);
        input = player->GetComponent<Korvane::Player::InputControl>();
        walker = player->GetComponent<engine::fps::Walker>();
        // Settle on the ground, past the level's fade-in.
        world.Step(3);
        hud = controller->uiController.Get();
        dialog = Korvane::Controller::Dialog::Instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override { engine::sdk::AdNetwork::Instance().Reset(); }

    void VideoWillEnd(engine::sdk::RewardOutcome outcome, bool fill = true) {
        player_test::VideoWillEnd(world, outcome, fill);
    }
    bool DeathDialogUp() const {
        auto* box = dialog->largePopUp.Get();
        return box && box->gameObject.ActiveInHierarchy() && box->headingText &&
               box->headingText->text == "Player Died";
    }
    // Presses a button of the death dialog as the player would.
    bool PressDialog(bool positive) {
        auto* box = dialog->largePopUp.Get();
        auto* button = positive ? box->positiveButton.Get() : box->negativeButton.Get();
        return button && engine::Ui::Click(*button);
    }
    engine::GameObject* Named(const char* name) const { return engine::GameObject::Find(name); }

    engine::testing::World world;
    AdsManager* ads = nullptr;
    Korvane::GameController* controller = nullptr;
    Korvane::Player::FPSPlayer* player = nullptr;
    Korvane::Player::InputControl* input = nullptr;
    engine::fps::Walker* walker = nullptr;
    Korvane::GamePlay::GameplayUIController* hud = nullptr;
    Korvane::Controller::Dialog* dialog = nullptr;
};

}  // namespace player_test
