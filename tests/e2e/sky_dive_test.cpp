#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "e2e/game_session.h"
#include "platform/camera/follow_rig.h"
#include "platform/minimap/mini_map.h"
#include "player/fps_player.h"
#include "skydiver/airplane_controller.h"
#include "skydiver/sky_diver.h"

namespace {

using e2e::Count;
using Korvane::SkyDiver::SkyDiver;
using SkyDive = e2e::GameSession;

// The dive phases in the order the trace gave them.
std::vector<std::string> Phases() {
    std::vector<std::string> out;
    for (const auto& line : engine::Trace::RecordedEvents("dive")) {
        auto at = line.find("\"phase\":\"") + 9;
        out.push_back(line.substr(at, line.find('"', at) - at));
    }
    return out;
}

TEST_F(SkyDive, AParachuteLandingHandsOverToThePlayer) {
    Start();
    PlayFromMenu();
    auto* controller = Korvane::GameController::Instance();
    ASSERT_NE(controller, nullptr);
    auto* player = controller->fpsPlayer.Get();
    ASSERT_NE(player, nullptr) << "the player registers at load";
    ASSERT_NE(controller->uiController.Get(), nullptr) << "the HUD registers at load";
    ASSERT_NE(controller->miniMap.Get(), nullptr) << "the minimap registers at load";
    EXPECT_FALSE(player->gameObject.ActiveInHierarchy());
    EXPECT_FALSE(controller->uiController->gameObject.ActiveInHierarchy());

    LandOnFoot();
    EXPECT_EQ(Phases(), (std::vector<std::string>{"lobby", "airplane", "jump", "free_fall", "parachute", "landed"}));
    auto* diver = SkyDiver::Instance();
    ASSERT_NE(diver, nullptr);
    EXPECT_TRUE(player->gameObject.ActiveInHierarchy());
    EXPECT_TRUE(player->Started()) << "the player starts (and with it the mission counter) at the landing";
    EXPECT_LT(engine::Vector3::Distance(player->transform.Position(), diver->transform.Position()), 2.5f);
    EXPECT_EQ(engine::GameObject::Find("SkyDiveHUD"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("ChaseCamera"), nullptr) << "the chase camera gives way";
    const auto* tracked = controller->miniMap->Target();
    ASSERT_NE(tracked, nullptr);
    EXPECT_EQ(tracked->object.Get(), &player->gameObject);
    EXPECT_EQ(tracked->kind, 1);
    EXPECT_EQ(Count("level_failed"), 0);
}

}  // namespace
