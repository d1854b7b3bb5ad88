#pragma once
// A small level for the sky-dive tests: the level controller, the screen fader, a flat ground
// and the real dive from content/, with a stand-in for the player it hands over to.

#include <gtest/gtest.h>

#include <memory>

#include "content/sky_dive.h"
#include "content/ui_builder.h"
#include "core/game_controller.h"
#include "core/screen_fader.h"
#include "platform/physics/box_collider.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "skydiver/airplane_controller.h"
#include "skydiver/sky_diver.h"
#include "skydiver/sky_diver_ui.h"

namespace dive_test {

class DiveScene : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::testing::World>();
        engine::Log::Clear();
    }
    void TearDown() override { world.reset(); }

    void Build(const korvane::content::DiveRoute& route = {}) {
        engine::BuildScope scope;
        controller = &engine::GameObject::Create("GameController").AddComponent<Korvane::GameController>();
        auto& canvas = korvane::content::ui::Canvas("Overlay", 10);
        auto& fade = korvane::content::ui::Stretch(canvas.transform, "ScreenFader");
        auto& shade = fade.AddComponent<engine::Image>();
        shade.color = engine::Color::Clear();
        shade.raycastTarget = false;  // as in the game: the fade never takes the HUD's presses
        fade.AddComponent<Korvane::Controller::ScreenFader>();
        auto& ground = engine::GameObject::Create("Ground");
        ground.transform.SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {400, 1, 400};
        player = &engine::GameObject::Create("Player");
        korvane::content::BuildSkyDive(*controller, *player, route);
    }
    Korvane::SkyDiver::SkyDiver& Diver() { return *Korvane::SkyDiver::SkyDiver::Instance(); }
    Korvane::SkyDiver::AirplaneController& Airplane() { return *Diver().airplaneControls; }
    // Past the lobby's countdown and fade: the diver rides the airplane.
    void Board() {
        ASSERT_TRUE(world->StepUntil(
            [&] { return Diver().currentState == Korvane::SkyDiver::SkyDiver::States::Stop; }, 60 * 30));
    }

    std::unique_ptr<engine::testing::World> world;
    Korvane::GameController* controller = nullptr;
    engine::GameObject* player = nullptr;
};

}  // namespace dive_test
