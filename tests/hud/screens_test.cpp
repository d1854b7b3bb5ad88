/*
 * Drives the pause, completed and failed screens and checks what they do to time, sound and scene
 * changes. A test clicks a control by its object name or calls a handler directly, steps the world
 * past the opening, then reads the global time scale, the screen's visibility and the recorded
 * trace lines. The stepping matters because a screen stops time only after its opening has run,
 * not when it is shown. PauseScreen and EndScreens are two names for one fixture and only group
 * the tests, while the last test builds a bare world without a HUD.
 */
#include <gtest/gtest.h>

#include "hud/game_completed.h"
#include "hud/game_failed.h"
#include "hud/paused.h"
#include "hud_scene.h"
#include "platform/audio/audio_listener.h"
#include "platform/input/screen.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace {

using hudtest::HudScene;
using hudtest::TraceCount;
using hudtest::TraceIndex;

using PauseScreen = HudScene;

TEST_F(PauseScreen, PausingFreezesTimeAfterTheOpeningAndResumeRestoresIt) {
    ASSERT_TRUE(engine::Ui::Click(Find("PauseButton")));
    EXPECT_TRUE(hud->_pause->IsShown());
    EXPECT_EQ(TraceCount("screen", "\"name\":\"Paused\""), 1);
    EXPECT_EQ(TraceCount("ad_moment", "OnGamePause"), 1);
    // The two waits bracket the freeze: at 0.2 seconds the opening still runs at scale 1, and by
    // 0.4 seconds the scale has dropped to 0.
    world.StepSeconds(0.2f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    world.StepSeconds(0.2f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    // Frozen: scaled time stands still while the UI still answers.
    double frozenAt = engine::Time::ScaledTime();
    // The world is stepped a full second at scale 0, so any drift in scaled time would show as a
    // difference from frozenAt.
    world.StepSeconds(1);
    EXPECT_EQ(engine::Time::ScaledTime(), frozenAt);
    ASSERT_TRUE(engine::Ui::Click(Find("PauseResumeButton")));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(hud->_pause->IsShown());
    world.StepSeconds(1);
    EXPECT_GT(engine::Time::ScaledTime(), frozenAt);
    EXPECT_EQ(TraceCount("button", "PauseResumeButton"), 1);
}

TEST_F(PauseScreen, AResumeWithinTheOpeningCannotFreezeTheLevelLater) {
    ASSERT_TRUE(engine::Ui::Click(Find("PauseButton")));
    world.StepSeconds(0.1f);
    ASSERT_TRUE(engine::Ui::Click(Find("PauseResumeButton")));
    // The resume came at 0.1 seconds, before the freeze was due. Waiting a whole second passes
    // that moment, so a freeze left pending by the first opening would show up as scale 0 here.
    world.StepSeconds(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // And a second pause after it still freezes.
    ASSERT_TRUE(engine::Ui::Click(Find("PauseButton")));
    world.StepSeconds(0.4f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(PauseScreen, TheScreenCoversTheHudControls) {
    ASSERT_TRUE(engine::Ui::Click(Find("PauseButton")));
    world.Step();
    // The press must be refused by the UI and must also leave fireHold unset, so that no shot is
    // held behind the screen.
    EXPECT_FALSE(engine::Ui::Press(Find("FireButton")));
    EXPECT_FALSE(input->fireHold);
    EXPECT_FALSE(engine::Ui::Click(Find("PauseButton"))) << "covered; no second pause";
    EXPECT_EQ(TraceCount("ad_moment", "OnGamePause"), 1);
}

TEST_F(PauseScreen, TogglingSoundTwiceRestoresTheListenerAndTheIcon) {
    ASSERT_TRUE(engine::Ui::Click(Find("PauseButton")));
    world.StepSeconds(0.4f);  // started, frozen
    auto& icon = Find<engine::Image>("SoundImage");
    // The starting state is read instead of assumed, so the two toggles are checked against it
    // whichever sound setting the profile begins with.
    bool paused = engine::AudioListener::Paused();
    auto sprite = icon.sprite;
    EXPECT_EQ(paused, profile.IsSoundOn()) << "the listener is paused while the profile says sound is on";
    EXPECT_EQ(sprite, profile.getSoundIcon(profile.IsSoundOn()));
    ASSERT_TRUE(engine::Ui::Click(Find("PauseSoundButton")));
    EXPECT_NE(engine::AudioListener::Paused(), paused);
    EXPECT_NE(icon.sprite, sprite);
    ASSERT_TRUE(engine::Ui::Click(Find("PauseSoundButton")));
    EXPECT_EQ(engine::AudioListener::Paused(), paused);
    EXPECT_EQ(icon.sprite, sprite);
    EXPECT_EQ(icon.GetRectTransform().sizeDelta, sprite->Size()) << "shown at its native size";
}

TEST_F(PauseScreen, TheListenerTakesTheProfilesSoundVolumeAndTheSliderItsSensitivity) {
    // The volume is set before the pause opens, because the listener is expected to take it from
    // the profile as the screen comes up. The slider goes the other way and writes into the
    // profile at once.
    profile.SetSoundVolume(0.25f);
    ASSERT_TRUE(engine::Ui::Click(Find("PauseButton")));
    world.Step();
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.25f);
    Find<engine::Slider>("PauseSensitivitySlider").SetValue(1.5f);
    EXPECT_FLOAT_EQ(profile.SensitivityValue(), 1.5f);
}

TEST_F(PauseScreen, HomeGoesToTheMenuByNameAfterItsMoment) {
    ASSERT_TRUE(engine::Ui::Click(Find("PauseButton")));
    world.StepSeconds(0.4f);
    ASSERT_TRUE(engine::Ui::Click(Find("PauseHomeButton")));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The scene does not change inside the click, so the world is stepped until index 1, the
    // fixture's MainMenu, is active, giving up after 200.
    ASSERT_TRUE(world.StepUntil([] { return engine::SceneManager::ActiveBuildIndex() == 1; }, 200));
    EXPECT_LT(TraceIndex("ad_moment", "OnHomeButton"), TraceIndex("scene_loaded", "\"scene\":\"MainMenu\""));
    // TraceIndex gives -1 for a missing line, and -1 is less than any real position. Without this
    // check the order test above would pass even if the ad moment was never recorded.
    EXPECT_NE(TraceIndex("ad_moment", "OnHomeButton"), -1);
}

using EndScreens = HudScene;

TEST_F(EndScreens, CompletedSlidesInFreezesAndReplayLoadsGameplayAfterItsMoment) {
    hud->OnGameCompleted();
    EXPECT_EQ(TraceCount("screen", "\"name\":\"GameCompleted\""), 1);
    EXPECT_EQ(TraceCount("ad_moment", "OnGameComplete"), 1);
    world.StepSeconds(0.4f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // The slide has to finish at the panel's anchor: an offset of (0, 0), within a small tolerance
    // for the float animation.
    auto& popUp = *hud->_gameCompleted->popUp;
    EXPECT_NEAR(popUp.AnchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(popUp.AnchoredPosition().y, 0.0f, 1e-3f);

    ASSERT_TRUE(engine::Ui::Click(Find("CompletedReplayButton")));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(hud->_gameCompleted->IsShown());
    int moment = TraceIndex("ad_moment", "OnReplayButton");
    // The fixture has already loaded Gameplay, so waiting for active index 2 would succeed at
    // once. Counting the loads instead makes the wait end only on a new one, and the later lookup
    // takes the last such line for the same reason.
    int before = TraceCount("scene_loaded", "\"index\":2");
    ASSERT_TRUE(world.StepUntil([&] { return TraceCount("scene_loaded", "\"index\":2") > before; }, 200));
    EXPECT_NE(moment, -1);
    EXPECT_LT(moment, TraceIndex("scene_loaded", "\"index\":2", /*last=*/true));
    EXPECT_EQ(engine::SceneManager::ActiveBuildIndex(), 2);
    EXPECT_EQ(TraceCount("ad_moment", "OnLoading"), 1) << "loading Gameplay asks for the loading ad";
}

TEST_F(EndScreens, FailedMovesItsPanelToTheMiddleAndHomeLoadsTheMenuAfterItsMoment) {
    hud->OnGameFailed();
    EXPECT_EQ(TraceCount("screen", "\"name\":\"GameFailed\""), 1);
    EXPECT_EQ(TraceCount("ad_moment", "OnGameFail"), 1);
    world.StepSeconds(0.4f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    auto& panel = hud->_gameFailed->transform.GetChild(0)->gameObject.transform;
    // The panel is compared in screen position, not as an anchor offset. The halves are integer
    // divisions, so a width of 1281 would give 640.
    EXPECT_NEAR(panel.Position().x, static_cast<float>(engine::Screen::Width() / 2), 1e-2f);
    EXPECT_NEAR(panel.Position().y, static_cast<float>(engine::Screen::Height() / 2), 1e-2f);

    ASSERT_TRUE(engine::Ui::Click(Find("FailedHomeButton")));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    ASSERT_TRUE(world.StepUntil([] { return engine::SceneManager::ActiveBuildIndex() == 1; }, 200));
    int moment = TraceIndex("ad_moment", "OnHomeButton");
    EXPECT_NE(moment, -1);
    EXPECT_LT(moment, TraceIndex("scene_loaded", "\"index\":1"));
    EXPECT_EQ(TraceCount("ad_moment", "OnLoading"), 0) << "the menu load asks for no loading ad";
}

TEST_F(EndScreens, TheLevelEndsOnceAndThePauseButtonThenDoesNothing) {
    hud->OnGameCompleted();
    hud->OnGameCompleted();
    hud->OnGameFailed();
    // With no fragment, TraceCount counts screen events of any name, so 1 shows that neither later
    // call opened anything. Those two refused calls are also the two log lines expected below.
    EXPECT_EQ(TraceCount("screen"), 1);
    EXPECT_EQ(TraceCount("ad_moment", "OnGameComplete"), 1);
    EXPECT_EQ(TraceCount("ad_moment", "OnGameFail"), 0);
    EXPECT_FALSE(hud->_gameFailed->IsShown());
    EXPECT_EQ(engine::Log::Count("the level has already ended"), 2);
    hud->OnPauseButtonClick();
    EXPECT_FALSE(hud->_pause->IsShown());
    EXPECT_EQ(TraceCount("ad_moment", "OnGamePause"), 0);
}

TEST_F(EndScreens, ALevelControllerThatEndedTheLevelKeepsThePauseShut) {
    // The end is reported to the level controller and not to the HUD, so the pause button must
    // respect the controller's state as well as the HUD's own.
    controller->OnGameFailed(Korvane::LevelFailReason::Death);
    hud->OnPauseButtonClick();
    EXPECT_FALSE(hud->_pause->IsShown());
}

TEST_F(EndScreens, AnEndWhilePausedClosesThePauseAndFreezesUnderTheEndScreen) {
    ASSERT_TRUE(engine::Ui::Click(Find("PauseButton")));
    // At 0.1 seconds the pause is still opening and time still runs. The failure must drop that
    // opening, and the freeze seen later comes with the end screen.
    world.StepSeconds(0.1f);
    hud->OnGameFailed();
    EXPECT_FALSE(hud->_pause->IsShown());
    EXPECT_TRUE(hud->_gameFailed->IsShown());
    world.StepSeconds(0.4f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(engine::Ui::Click(Find("FailedReplayButton")));
    // A second at scale 1 shows that neither the abandoned pause nor the closed end screen stops
    // time again.
    world.StepSeconds(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(EndScreensAlone, WithoutAnAdsManagerTheButtonsOnlyCloseTheScreen) {
    engine::testing::World world;
    auto& screen = world.SpawnNamed<Korvane::GamePlay::GameCompleted>("GameCompleted");
    world.Step();
    screen.Show();
    world.StepSeconds(0.4f);
    ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(engine::Log::Contains("no popUp panel"));
    EXPECT_TRUE(engine::Log::Contains("no home button"));
    // The handler is called directly because this screen has no home button to click. The missing
    // parts are logged, yet the screen still freezes on opening and restores time on closing.
    screen.OnHomeButtonClick();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(screen.IsShown());
    // The extra steps give a delayed ad moment or scene load the chance to appear before the
    // counts are taken.
    world.Step(20);
    EXPECT_EQ(engine::Trace::RecordedEvents("ad_moment").size(), 0u);
    EXPECT_EQ(engine::Trace::RecordedEvents("scene_loaded").size(), 0u);
}

}  // namespace
