/*
 * Tests the button and stick logic of the input component on a minimal scene: a controller, a
 * player and a HUD with nothing but a sprint icon. Button calls change the hold flags at once, so
 * many checks need no step, while the stick values are refreshed when the world steps. Running,
 * aiming, crouching and lying prone share these flags, and much of what is checked is which one
 * clears another. The last test leaves out HUD and controller altogether.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/testing/test_world.h"
#include "platform/ui/image.h"
#include "player/fps_player.h"
#include "player/input_control.h"

namespace {

using Korvane::Player::InputControl;

class InputControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller = &world.SpawnNamed<Korvane::GameController>("GameController");
        input = &world.SpawnNamed<InputControl>("Player");
        // The input reads the stick only for a player that is there and not restarting.
        player = &input->gameObject.AddComponent<Korvane::Player::FPSPlayer>();
        hud = &world.SpawnNamed<Korvane::GamePlay::GameplayUIController>("HUD");
        auto& icon = engine::GameObject::Create("SprintIcon", &hud->transform).AddComponent<engine::Image>();
        // Hidden from the start, so that an icon found showing must have been switched on by a
        // run.
        icon.gameObject.SetActive(false);
        hud->sprintIcon = &icon;
        world.Step();
    }
    bool IconShown() const { return hud->sprintIcon->gameObject.ActiveSelf(); }

    // Holds the spawned objects; the pointers below only refer to them. Each test gets a fresh
    // fixture, so no flag carries over.
    engine::testing::World world;
    Korvane::GameController* controller = nullptr;
    InputControl* input = nullptr;
    Korvane::Player::FPSPlayer* player = nullptr;
    Korvane::GamePlay::GameplayUIController* hud = nullptr;
};

TEST_F(InputControlTest, SprintTogglesTheRunAndItsIconAndStartingItEndsAiming) {
    input->ZoomWeapon();
    ASSERT_TRUE(input->zoomHold);
    input->Sprint();
    EXPECT_TRUE(input->sprintHold);
    EXPECT_FALSE(input->zoomHold);
    EXPECT_TRUE(IconShown());
    // Aiming while running is allowed and keeps the run.
    input->ZoomWeapon();
    EXPECT_TRUE(input->zoomHold);
    EXPECT_TRUE(input->sprintHold);
    // The same call now stops the run, and the aim taken up during it must survive.
    input->Sprint();
    EXPECT_FALSE(input->sprintHold);
    EXPECT_TRUE(input->zoomHold) << "only starting a run ends aiming";
    EXPECT_FALSE(IconShown());
}

TEST_F(InputControlTest, CrouchAndProneEndARunAndHoldTheirFlag) {
    // Both buttons must behave alike, so each method is paired with the flag it holds and run
    // through the same steps.
    const std::pair<void (InputControl::*)(bool), bool InputControl::*> cases[] = {
        {&InputControl::Crouch, &InputControl::crouchHold},
        {&InputControl::Prone, &InputControl::proneHold},
    };
    for (auto [press, flag] : cases) {
        // A new run is needed for each case, as the press before has ended the last one.
        input->Sprint();
        ASSERT_TRUE(input->sprintHold);
        std::invoke(press, input, true);
        EXPECT_TRUE(input->*flag);
        EXPECT_FALSE(input->sprintHold);
        EXPECT_FALSE(IconShown());
        std::invoke(press, input, false);
        EXPECT_FALSE(input->*flag);
        EXPECT_FALSE(input->sprintHold) << "a release does not start a run";
    }
}

TEST_F(InputControlTest, TwoReloadPressesWithinASecondHoldTheReloadUntilASecondAfterTheSecond) {
    input->RelodWeapon();
    EXPECT_TRUE(input->reloadPress);
    world.StepSeconds(0.6f);
    input->RelodWeapon();
    world.StepSeconds(0.9f);  // 1.5 s after the first press
    EXPECT_TRUE(input->reloadPress);
    world.StepSeconds(0.15f);
    EXPECT_FALSE(input->reloadPress);
}

TEST_F(InputControlTest, ThirstFollowsTheForwardAxisDoubledWhileRunning) {
    struct Case {
        float moveY;
        bool sprint;
        float thirst;
        float value;
    };
    // The returned value has no sign while the stored one keeps it: -0.5 gives 0.5 but stores
    // -0.5. Running doubles both, so 1 becomes 2.
    const Case cases[] = {
        {0.5f, false, 0.5f, 0.5f}, {-0.5f, false, -0.5f, 0.5f}, {1, true, 2, 2}, {0, false, 0, 0}};
    for (const auto& c : cases) {
        input->sprintHold = c.sprint;
        // Written directly and read without a step, since a step would replace moveY with the
        // stick or the run.
        input->moveY = c.moveY;
        EXPECT_FLOAT_EQ(input->getThristValue(), c.value) << c.moveY;
        EXPECT_FLOAT_EQ(input->thirstValue, c.thirst) << c.moveY;
    }
}

TEST_F(InputControlTest, WhileRunningTheStickIsReplacedByAForwardRun) {
    input->Sprint();
    // No stick exists in this scene, so the 1 can only come from the run.
    world.Step();
    EXPECT_EQ(input->moveX, 0.0f);
    EXPECT_EQ(input->moveY, 1.0f);
    input->Sprint();
    world.Step();
    EXPECT_EQ(input->moveY, 0.0f) << "no stick in use";
}

TEST_F(InputControlTest, AnAlertEndsTheRunAndStopsTheStick) {
    input->Sprint();
    world.Step();
    // The forward value left by the run must be cleared in this call; no step follows to refresh
    // it.
    input->OnThirstAlert(true);
    EXPECT_FALSE(input->sprintHold);
    EXPECT_FALSE(IconShown());
    EXPECT_EQ(input->moveY, 0.0f);
}

TEST_F(InputControlTest, ChangeGameTypeTwiceReturnsToTheStartingMode) {
    auto start = controller->gameType;
    input->ChangeGameType();
    EXPECT_NE(controller->gameType, start);
    // The change is a toggle, so a second call must undo the first.
    input->ChangeGameType();
    EXPECT_EQ(controller->gameType, start);
}

TEST(InputControlAlone, ButtonsWorkWithoutAHudOrALevelController) {
    engine::testing::World world;
    auto& input = world.SpawnNamed<InputControl>("Player");
    world.Step();
    input.Sprint();
    input.Fire(true);
    // With no controller to hold the mode, the call has nothing to switch but must still return,
    // and the flags set before it must stay.
    input.ChangeGameType();
    EXPECT_TRUE(input.sprintHold);
    EXPECT_TRUE(input.fireHold);
}

}  // namespace
