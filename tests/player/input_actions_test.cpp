/*
 * Follows the player's input from a key or button call to what the walker, the body's animator and
 * the sound sources make of it. The tests use the whole player scene, since most effects appear
 * only after the world has stepped. Animations are therefore checked twice: shortly after the call
 * for the state entered, and later for the way back.
 */
#include <gtest/gtest.h>

#include "tests/player/player_scene.h"

#include "core/sound_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/fpskit/player_body.h"
#include "platform/input/input.h"
#include "platform/joystick/vjoy_keyboard.h"
#include "platform/runtime/log.h"
#include "player/aniamtion_state_behavior.h"

using namespace player_test;

namespace {

class InputActions : public PlayerScene {
protected:
    engine::Animator& Body() { return *player->GetComponentInChildren<engine::fps::PlayerBody>()->animator; }
    // During a blend the new state is still the next one and the old one still current. Looking at
    // both lets a test ask at any point of the transition, but a state being left also counts as
    // playing.
    bool Playing(const char* state) {
        return Body().GetCurrentAnimatorStateInfo(0).IsName(state) ||
               Body().GetNextAnimatorStateInfo(0).IsName(state);
    }
};

TEST_F(InputActions, TheStickMovesThePlayerAndIsHeldWhileRestarting) {
    // This component turns keys into stick movement, so the test can steer with W and D.
    auto& keys = engine::GameObject::Create("Keys").AddComponent<engine::VJoyKeyboard>();
    (void)keys;
    const float startZ = player->transform.Position().z;
    engine::Input::SetKey(engine::KeyCode::W, true);
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(input->moveY, 1);
    EXPECT_EQ(input->moveX, 0);
    EXPECT_GT(player->transform.Position().z, startZ + 0.5f) << "the walker takes the stick";
    engine::Input::SetKey(engine::KeyCode::W, false);

    // Fire is held and time slowed beforehand, so that the restart has something to clear and
    // reset.
    input->Fire(true);
    engine::Time::SetTimeScale(0.5f);
    player->RestartMap();
    EXPECT_TRUE(player->restarting);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(player->levelLoadFadeObj->ActiveSelf()) << "the level fades out to reload";
    // The time scale is back at once, but the held fire is dropped only while the world steps.
    world.Step();
    EXPECT_FALSE(input->fireHold) << "a restarting player cannot fire";
    engine::Input::SetKey(engine::KeyCode::D, true);
    world.StepSeconds(0.5f);
    EXPECT_EQ(input->moveX, 0) << "nor steer";
    engine::Input::SetKey(engine::KeyCode::D, false);
}

TEST_F(InputActions, TheRunIsAnAutomaticForwardRunOfTheWalker) {
    const float startZ = player->transform.Position().z;
    input->Sprint();
    // No key is pressed, so the distance covered comes from the run alone.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(walker->Sprinting());
    EXPECT_GT(player->transform.Position().z, startZ + 2.0f);
    input->Sprint();
    world.Step(2);
    EXPECT_FALSE(walker->Sprinting());
}

TEST_F(InputActions, TheDeathPoseHoldsUntilTheRevive) {
    input->PlayerDie(true);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(Body().GetBool("KS"));
    EXPECT_TRUE(Playing("Die"));
    // Far longer than the action animations below need to return, which shows that the flag holds
    // the pose and not the clip's length.
    world.StepSeconds(3);
    EXPECT_TRUE(Playing("Die")) << "while KS holds";
    input->PlayerDie(false);
    world.StepSeconds(0.5f);
    EXPECT_FALSE(Body().GetBool("KS"));
    EXPECT_FALSE(Playing("Die"));
}

TEST_F(InputActions, ActionAnimationsPlayTheirStates) {
    // Pairs each call with the animator state it must lead to. The states run one after another on
    // the same body, so each has to return to Locomotion before the next starts.
    const std::pair<void (Korvane::Player::InputControl::*)(), const char*> cases[] = {
        {&Korvane::Player::InputControl::PickAnimation, "PickItem"},
        {&Korvane::Player::InputControl::OpenAnimation, "OpenDoor"},
        {&Korvane::Player::InputControl::OpenKickAnimation, "KickDoor"},
        {&Korvane::Player::InputControl::DrinkAnimation, "DrinkWater"},
    };
    for (const auto& c : cases) {
        auto* control = input;
        (control->*c.first)();
        world.StepSeconds(0.2f);
        EXPECT_TRUE(Playing(c.second)) << c.second;
        // Time for the action to finish and blend back by itself.
        world.StepSeconds(2.5f);
        EXPECT_TRUE(Playing("Locomotion")) << "back after " << c.second;
    }
}

TEST_F(InputActions, TheDrinkStateTellsTheHandWhenItStartsAndEnds) {
    engine::Log::Clear();
    // Picking runs first as a control: were the behaviour on other states too, the log count would
    // already have moved.
    input->PickAnimation();
    world.StepSeconds(1.5f);
    EXPECT_EQ(engine::Log::Count("I am here"), 0) << "only the drink state has the behaviour";
    input->DrinkAnimation();
    world.StepSeconds(0.3f);
    EXPECT_EQ(engine::Log::Count("I am here"), 1);
    // 2.5 s after the call the state has been left, which adds the second line.
    world.StepSeconds(2.2f);
    EXPECT_EQ(engine::Log::Count("I am here"), 2) << "again when it is left";

    // Called directly, without an animator state of that name, to test the name check alone.
    Korvane::Player::AniamtionStateBehavior other("Eat");
    other.OnStateEnter(Body(), {}, 0);
    EXPECT_EQ(engine::Log::Count("I am here"), 2) << "only \"Drink\" acts";
}

TEST_F(InputActions, TheVictoryIsPlayedOnTheCoverLayer) {
    // Set beforehand so that the victory has a running body to stop.
    Body().SetBool("Run", true);
    input->VictoryAnimation();
    EXPECT_FLOAT_EQ(Body().GetLayerWeight(3), 1);
    EXPECT_FALSE(Body().GetBool("Run"));
    EXPECT_FALSE(Body().GetBool("Cover"));
    // The weight and flags change within the call; the state itself needs steps to blend in.
    world.StepSeconds(0.3f);
    EXPECT_TRUE(Body().GetCurrentAnimatorStateInfo(3).IsName("Victory") ||
                Body().GetNextAnimatorStateInfo(3).IsName("Victory"));
}

TEST_F(InputActions, ChangeGameTypeSwitchesTheCameraAndBackAgain) {
    auto* camera = player->CameraControlComponent.Get();
    ASSERT_NE(camera, nullptr);
    bool start = camera->thirdPerson;
    input->ChangeGameType();
    EXPECT_NE(camera->thirdPerson, start);
    // The camera switches within the call, but the look copies its mode only on a step.
    world.Step();
    EXPECT_EQ(player->MouseLookComponent->thirdPerson, camera->thirdPerson) << "the look follows the camera";
    input->ChangeGameType();
    EXPECT_EQ(camera->thirdPerson, start);
}

TEST_F(InputActions, SoundsTakeTheSoundVolume) {
    auto* sound = Korvane::Controller::SoundController::Instance();
    ASSERT_NE(sound, nullptr);
    sound->soundVolume = 0.25f;
    // The volume reaches the sources while the world runs, not at the assignment, so the wait
    // leaves time for it.
    world.StepSeconds(2.1f);
    for (auto* source : player->GetComponents<engine::AudioSource>()) EXPECT_FLOAT_EQ(source->volume, 0.25f);
}

}  // namespace
