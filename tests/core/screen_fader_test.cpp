/*
 * Steps a test world frame by frame and compares the image's alpha after each frame with the
 * moment the Switch handlers ran. The fixture puts an image and a fader on one object and
 * subscribes a waiter to Switch, which belongs to the ScreenFader class and not to one fader. Each
 * test starts a fade, records or skips frames, then reads what the waiter noted. The frame counts
 * in the tests rest on 60 frames a second and a fadeSpeed of 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/screen_fader.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"
#include "platform/ui/image.h"

using Korvane::Controller::ScreenFader;

namespace {

// Waits on Switch and notes when it was called and how dark the screen was then.
class Waiter : public engine::Behaviour {
public:
    engine::Image* image = nullptr;
    std::vector<std::int64_t> frames;
    std::vector<float> alphas;
    bool removeItself = false;
    void Dark() {
        frames.push_back(engine::Time::FrameCount());
        // -1 cannot be mistaken for a real alpha, so a missing image shows up in the results.
        alphas.push_back(image ? image->color.a : -1);
        // Unsubscribes from inside the call, so the event has to cope with its handler list
        // changing while it runs.
        if (removeItself) ScreenFader::Switch.Remove(this, &Waiter::Dark);
    }
};

class ScreenFaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& go = engine::GameObject::Create("Fader");
        // The image goes on before the fader, which is expected to find it on its own object; the
        // BareFader test shows that a missing one is reported as soon as the component is added.
        image = &go.AddComponent<engine::Image>();
        fader = &go.AddComponent<ScreenFader>();
        fader->fadeColor = engine::Color(0.1f, 0.2f, 0.3f, 1);
        waiter.image = image;
        waiter.removeItself = true;
        ScreenFader::Switch.Add(&waiter, &Waiter::Dark);
    }
    // Switch is static while the waiter belongs to this test's world, so the subscription is taken
    // off here. A waiter that has already removed itself makes this a second Remove.
    void TearDown() override { ScreenFader::Switch.Remove(&waiter, &Waiter::Dark); }

    // Steps frame by frame, keeping the image's alpha after each.
    std::vector<float> Record(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            world.Step();
            out.push_back(image->color.a);
        }
        return out;
    }

    // Declared before waiter, whose initialiser spawns from it; members are initialised in
    // declaration order.
    engine::testing::World world;
    engine::Image* image = nullptr;
    ScreenFader* fader = nullptr;
    Waiter& waiter = world.Spawn<Waiter>();
};

TEST_F(ScreenFaderTest, TakesTheImageOnItsOwnObjectAndIsTheInstance) {
    EXPECT_EQ(fader->fadeImage.Get(), image);
    EXPECT_EQ(ScreenFader::Instance(), fader);
    EXPECT_FLOAT_EQ(fader->fadeSpeed, 1);
}

TEST_F(ScreenFaderTest, FadeZeroDarkensOverFadeSpeedRunsTheHandlersAFrameAfterDarkAndClears) {
    // The image shares the fader's object, so this switches off both, and Fade has to activate the
    // object again.
    image->gameObject.SetActive(false);
    const std::int64_t start = engine::Time::FrameCount();
    fader->Fade(0);
    EXPECT_TRUE(image->gameObject.ActiveSelf());
    EXPECT_EQ(image->color, engine::Color(0.1f, 0.2f, 0.3f, 0)) << "the fade colour, transparent";
    std::vector<float> alpha = Record(180);

    // Darkening: one step of frame time / fadeSpeed per frame, for a second.
    EXPECT_NEAR(alpha[0], 1.0f / 60, 1e-4f);
    // Index 29 is the 30th frame: 30 / 60 = 0.5.
    EXPECT_NEAR(alpha[29], 0.5f, 1e-3f);
    ASSERT_EQ(waiter.frames.size(), 1u);
    // alpha[k] is the alpha after frame k + 1 of the fade.
    const int switched = static_cast<int>(waiter.frames[0] - start) - 1;
    EXPECT_GE(switched, 60);
    EXPECT_LE(switched, 62);
    for (int f = 1; f < switched; ++f) EXPECT_GE(alpha[f], alpha[f - 1]) << "frame " << f;
    // Dark on the frame before the handler runs, which changes nothing itself.
    EXPECT_GT(waiter.alphas[0], 0.98f);
    EXPECT_EQ(alpha[switched - 1], waiter.alphas[0]);
    // The frame of the handler call leaves the alpha alone; the exact 1.0 is set one frame later.
    EXPECT_EQ(alpha[switched], waiter.alphas[0]);
    EXPECT_EQ(alpha[switched + 1], 1.0f) << "fully dark before clearing";

    // Clearing over the next second, ending at a small alpha with the object left active.
    EXPECT_NEAR(alpha[switched + 31], 0.5f, 0.02f);
    // Full dark is at switched + 1, so this is 62 frames on, just past the 60 that clearing takes.
    EXPECT_LT(alpha[switched + 63], 0.02f);
    EXPECT_GE(alpha[switched + 63], 0.0f);
    EXPECT_EQ(alpha.back(), alpha[switched + 63]) << "the routine has ended";
    EXPECT_TRUE(image->gameObject.ActiveSelf());
}

TEST_F(ScreenFaderTest, TheDelayIsSplitAroundTheSwitch) {
    const std::int64_t start = engine::Time::FrameCount();
    fader->Fade(1.0f);
    EXPECT_FLOAT_EQ(fader->fadeDelay, 1.0f);
    std::vector<float> alpha = Record(240);
    ASSERT_EQ(waiter.frames.size(), 1u);
    const int switched = static_cast<int>(waiter.frames[0] - start) - 1;
    // A second of darkening, then half the delay.
    EXPECT_GE(switched, 60 + 30);
    EXPECT_LE(switched, 60 + 33);
    // The other half passes at the dark colour before clearing begins.
    int clearing = switched + 1;
    while (clearing < static_cast<int>(alpha.size()) && alpha[clearing] != 1.0f) ++clearing;
    // Half of the one-second delay is 30 frames; the two spare frames allow for the waits ending
    // on a frame boundary.
    EXPECT_GE(clearing, switched + 30);
    EXPECT_LE(clearing, switched + 32);
    for (int f = switched; f < clearing; ++f) EXPECT_GT(alpha[f], 0.98f) << "frame " << f;
    EXPECT_LT(alpha[clearing + 62], 0.02f);
}

TEST_F(ScreenFaderTest, FadeDuringAFadeStartsOverFromTransparent) {
    const std::int64_t start = engine::Time::FrameCount();
    fader->Fade(0);
    world.Step(30);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
    fader->Fade(0);
    EXPECT_EQ(image->color.a, 0.0f);
    // 75 frames after the first fade began but only 45 into the second, so a call by now could
    // only come from the first.
    world.Step(45);  // past the first fade's dark moment
    EXPECT_TRUE(waiter.frames.empty());
    world.Step(60);
    ASSERT_EQ(waiter.frames.size(), 1u) << "the first fade was stopped, not run alongside";
    EXPECT_GE(waiter.frames[0] - start, 30 + 60);
}

TEST_F(ScreenFaderTest, AHandlerLeftInPlaceRunsAgainAtTheNextFadeAndAddingTwiceRunsItOnce) {
    waiter.removeItself = false;
    // SetUp has already added this pair, so this is the duplicate that must not bring a second
    // call.
    ScreenFader::Switch.Add(&waiter, &Waiter::Dark);
    fader->Fade(0);
    // 2.5 seconds outlast the second of darkening and the second of clearing, so each fade has
    // ended before the next starts.
    world.StepSeconds(2.5f);
    EXPECT_EQ(waiter.frames.size(), 1u);
    fader->Fade(0);
    world.StepSeconds(2.5f);
    EXPECT_EQ(waiter.frames.size(), 2u);
    ScreenFader::Switch.Remove(&waiter, &Waiter::Dark);
    fader->Fade(0);
    world.StepSeconds(2.5f);
    EXPECT_EQ(waiter.frames.size(), 2u);
}

TEST_F(ScreenFaderTest, AFadeSpeedOfZeroOrBelowFadesAtOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float speed : {0.0f, -1.0f, nan}) {
        SCOPED_TRACE(speed);
        engine::Log::Clear();
        waiter.frames.clear();
        waiter.alphas.clear();
        // The waiter removed itself in the pass before, so it has to subscribe again for each
        // speed.
        ScreenFader::Switch.Add(&waiter, &Waiter::Dark);
        fader->fadeSpeed = speed;
        fader->Fade(0);
        std::vector<float> alpha = Record(10);
        ASSERT_EQ(waiter.frames.size(), 1u);
        EXPECT_EQ(waiter.alphas[0], 1.0f) << "dark when the handlers run";
        EXPECT_EQ(alpha.back(), 0.0f) << "and clear again, not left dark";
        // NaN != 0 is true, so a message is expected for -1 and NaN, while 0 is accepted silently.
        EXPECT_EQ(engine::Log::Contains("is not a positive number"), speed != 0);
    }
}

TEST_F(ScreenFaderTest, WithoutAnImageTheHandlersStillRun) {
    auto& bare = engine::GameObject::Create("BareFader").AddComponent<ScreenFader>();
    EXPECT_TRUE(engine::Log::Contains("'BareFader' has no fade image"));
    bare.Fade(0.1f);
    // The handlers are due after 1 + 0.1 / 2 = 1.05 seconds, inside this first wait.
    world.StepSeconds(1.2f);
    EXPECT_EQ(waiter.frames.size(), 1u);
    world.StepSeconds(1.2f);
    EXPECT_FALSE(bare.fadeImage);
}

}  // namespace
