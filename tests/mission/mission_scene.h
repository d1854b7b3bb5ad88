#pragma once
// The player's level with a mission handler of the test's own missions, its panel on the
// real HUD, and targets placed at chosen distances from the player.

#include <functional>
#include <string>

#include "tests/player/player_scene.h"

#include "content/mission_content.h"
#include "core/game_data.h"
#include "mission/bomb/planted_bomb_behaviour.h"
#include "mission/mission_handler.h"
#include "mission/mission_ui_detail.h"
#include "platform/runtime/log.h"

namespace mission_test {

using Korvane::Mission::MissionHandler;
using Korvane::Mission::MissionType;
using Korvane::Mission::MissionUIDetail;

class MissionScene : public player_test::PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        if (HasFatalFailure()) return;
        engine::Trace::Record(true);
        engine::Trace::ClearRecorded();
        controller->gameData = &levelData;
        levelData._mission.icons.resize(5);
    }
    void TearDown() override {
        engine::Trace::Record(false);
        PlayerScene::TearDown();
    }

    // An object `metres` ahead of the player along X.
    engine::GameObject& Target(const std::string& name, float metres) {
        auto& go = engine::GameObject::Create(name);
        go.transform.SetPosition(player->transform.Position() + engine::Vector3{metres, 0, 0});
        return go;
    }
    // The handler with the missions `fill` adds, its panel on the HUD, counting already.
    MissionHandler& Handler(const std::function<void(MissionHandler&)>& fill, bool count = true) {
        {
            engine::BuildScope scope;
            auto& go = engine::GameObject::Create("MissionHandler");
            handler = &go.AddComponent<MissionHandler>();
            fill(*handler);
            panel = &korvane::content::BuildMissionPanel(*hud);
            handler->missionDetail = panel;
        }
        world.Step();
        if (count) handler->StartCounter();
        return *handler;
    }
    bool BoxUp(const std::string& title) const {
        auto* box = dialog->largePopUp.Get();
        return box && box->gameObject.ActiveInHierarchy() && box->headingText &&
               box->headingText->text == title;
    }
    // Waits out the time between offers.
    void WaitForOffer() { world.StepSeconds(handler->nextMissionTime + 0.1f); }
    // Offers, accepts and runs the first mission.
    void Accept() {
        WaitForOffer();
        ASSERT_TRUE(dialog->largePopUp->gameObject.ActiveInHierarchy())
            << "no offer; " << player_test::Traced("mission_offered") << " offered, paused "
            << controller->IsPaused;
        ASSERT_TRUE(PressDialog(true));
        world.Step();
    }
    int Traced(const char* event, const std::string& fragment = "") const {
        return player_test::Traced(event, fragment);
    }
    static bool Logged(const std::string& text) {
        for (const auto& line : engine::Log::Lines())
            if (line.text == text) return true;
        return false;
    }

    Korvane::Controller::GameData levelData;
    MissionHandler* handler = nullptr;
    MissionUIDetail* panel = nullptr;
};

}  // namespace mission_test
