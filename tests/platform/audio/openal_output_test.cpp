/*
 * Plays sources into OpenAL's loopback device and measures the rendered stereo samples, so that
 * direction, distance and silence can be checked without hearing them. Each measurement builds a
 * world with the loopback output installed, adds a listener and a looping source, steps frames so
 * the voice reaches the output, and compares the loudness of both ears. Tests that need the
 * loopback device are skipped where OpenAL has none. The remaining tests cover start-up without a
 * sound device and the generated clip samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/openal_output.h"
#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

struct Loudness {
    double left = 0, right = 0;
};

// Takes interleaved samples, left then right, and returns the root of the summed squares for each
// ear: {3, 0, 4, 0} gives left 5 and right 0. The sum isn't divided by the sample count, so only
// buffers of equal length can be compared.
Loudness Measure(const std::vector<std::int16_t>& stereo) {
    Loudness l;
    // The bound skips an unpaired last sample and makes an empty buffer measure as 0 in both ears.
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        l.left += double(stereo[i]) * stereo[i];
        l.right += double(stereo[i + 1]) * stereo[i + 1];
    }
    return {std::sqrt(l.left), std::sqrt(l.right)};
}

// A world whose sound goes to OpenAL's loopback device, so the mix can be read back.
struct LoopbackWorld {
    LoopbackWorld() {
        auto made = OpenAlOutput::OpenLoopback(44100);
        if (!made) return;
        // The pointer is taken before ownership moves to the audio system, because `made` is empty
        // afterwards.
        output = made.get();
        Audio::SetOutput(std::move(made));
    }
    // The listener at the origin, turned by `yaw` degrees about the vertical.
    void Listener(float yaw) {
        auto& go = GameObject::Create("Camera");
        go.transform.SetRotation(Quaternion::AngleAxis(yaw, Vector3::Up()));
        go.AddComponent<AudioListener>();
    }
    AudioSource& Source(Vector3 at, float blend, const char* clip = "alarm") {
        auto& go = GameObject::Create("Speaker");
        go.transform.SetPosition(at);
        auto& s = go.AddComponent<AudioSource>();
        s.clip = AudioClip::Create(clip, 2.0f);
        s.spatialBlend = blend;
        // Looping keeps the voice alive through several measurements, however many frames and
        // samples they use up.
        s.loop = true;
        return s;
    }
    Loudness Listen() {
        world.Step(2);  // a voice reaches the output at the next frame start
        // OpenAL fades a stopped source out over its next samples instead of clicking.
        output->RenderSamples(1024);
        // The same amount is rendered on each call, which is what makes two results comparable.
        return Measure(output->RenderSamples(4410));
    }

    engine::testing::World world;
    // Not owned. It stays null when there is no loopback device, and tests must check that before
    // they use it.
    OpenAlOutput* output = nullptr;
};

// GTEST_SKIP returns from the enclosing function, so this belongs in the test body itself and,
// inside a loop, ends the whole test.
#define REQUIRE_LOOPBACK(w) \
    if (!(w).output) GTEST_SKIP() << "this OpenAL has no loopback device"

TEST(OpenAlOutput, ASourceIsHeardOnItsSideOfTheListener) {
    struct Case {
        const char* what;
        float yaw;
        Vector3 at;
        bool louderRight;
    };
    // Unturned, the listener faces +z with +x on its right. A yaw of 180 makes it face -z, which
    // puts +x on its left; a yaw of 90 makes it face +x, with -z on its right.
    const Case cases[] = {
        {"to the right", 0, {4, 0, 0}, true},
        {"to the left", 0, {-4, 0, 0}, false},
        {"ahead and to the right", 0, {3, 0, 6}, true},
        {"turned round, +x is on the left", 180, {4, 0, 0}, false},
        {"turned a quarter left, -z is on the left", -90, {0, 0, -4}, false},
        {"turned a quarter right, -z is on the right", 90, {0, 0, -4}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps the looping speaker and the camera of the previous case
        // out of the mix.
        LoopbackWorld w;
        REQUIRE_LOOPBACK(w);
        w.Listener(c.yaw);
        w.Source(c.at, 1).Play();
        Loudness l = w.Listen();
        ASSERT_GT(l.left + l.right, 1000) << "silence";
        if (c.louderRight)
            EXPECT_GT(l.right, l.left * 1.5);
        else
            EXPECT_GT(l.left, l.right * 1.5);
    }
}

TEST(OpenAlOutput, FallOffWithDistanceButNotFor2DSources) {
    // Returns -1 when there is no loopback device, a value no real loudness can take, as both
    // parts are square roots. The lambda returns a number, so it can't skip the test itself.
    auto loudness = [](Vector3 at, float blend) {
        LoopbackWorld w;
        if (!w.output) return -1.0;
        w.Listener(0);
        w.Source(at, blend).Play();
        Loudness l = w.Listen();
        return l.left + l.right;
    };
    double near3d = loudness({0, 0, 2}, 1);
    if (near3d < 0) GTEST_SKIP() << "this OpenAL has no loopback device";
    // Twenty times the distance must leave less than a quarter of the loudness.
    double far3d = loudness({0, 0, 40}, 1);
    EXPECT_GT(near3d, far3d * 4);
    // A 2D source sounds the same wherever its object is, and in both ears alike.
    double near2d = loudness({0, 0, 2}, 0);
    double far2d = loudness({30, 0, 40}, 0);
    EXPECT_NEAR(near2d, far2d, near2d * 0.05);
    LoopbackWorld w;
    w.Listener(0);
    // At 50 units to the right a positioned source would favour the right ear. With a blend of 0
    // both ears must agree within 5 percent.
    w.Source({50, 0, 0}, 0).Play();
    Loudness l = w.Listen();
    EXPECT_NEAR(l.left, l.right, l.left * 0.05);
}

TEST(OpenAlOutput, StoppedAndPausedVoicesGoQuietAndFreeTheirSources) {
    LoopbackWorld w;
    REQUIRE_LOOPBACK(w);
    w.Listener(0);
    auto& a = w.Source({1, 0, 0}, 1);
    auto& b = w.Source({-1, 0, 0}, 1, "siren");
    a.Play();
    b.Play();
    // Taken with both sources sounding, as the yardstick for the silence limit below.
    Loudness playing = w.Listen();
    // What is left is OpenAL's dither.
    const double quiet = (playing.left + playing.right) * 0.005;
    EXPECT_EQ(w.output->SourceCount(), 2u);
    a.Stop();
    b.Pause();
    Loudness l = w.Listen();
    // A paused voice gives up its OpenAL source just as a stopped one does, so the count falls to
    // 0 and not to 1.
    EXPECT_EQ(w.output->SourceCount(), 0u);
    EXPECT_LT(l.left + l.right, quiet);
    // The listener's pause silences the game's sounds too.
    b.UnPause();
    // The source itself is no longer paused at this point, so silence can come only from the
    // listener.
    AudioListener::SetPaused(true);
    l = w.Listen();
    EXPECT_LT(l.left + l.right, quiet);
    AudioListener::SetPaused(false);
    l = w.Listen();
    // Only the second source is left to sound. The limit is 20 * 0.005, a tenth of the loudness
    // measured with both.
    EXPECT_GT(l.left + l.right, quiet * 20);
}

// In a process of its own, so that OpenAL starts with no driver it can use.
TEST(OpenAlOutputDeathTest, WithoutASoundDeviceTheGameRunsSilentSayingSoOnce) {
    // This style starts the test program anew for the child instead of continuing from a fork, so
    // the driver setting is in place before OpenAL first starts there. The parent's environment is
    // untouched.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: 0 if no output was made and the message was logged
    // exactly once, otherwise 1.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            engine::testing::World w;
            auto output = OpenAlOutput::OpenDevice();
            std::exit(!output && Log::Count("no sound device") == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ClipSynth, EachNameHasItsOwnRepeatableSound) {
    EXPECT_EQ(ClipSynth::KindOf("gameplay_music"), ClipSynth::Kind::Loop);
    EXPECT_EQ(ClipSynth::KindOf("MP5_Shot"), ClipSynth::Kind::Burst);
    EXPECT_EQ(ClipSynth::KindOf("next"), ClipSynth::Kind::Tone);
    auto jump = ClipSynth::Generate("jump", 0.8f);
    EXPECT_EQ(jump, ClipSynth::Generate("jump", 0.8f));
    EXPECT_NE(jump, ClipSynth::Generate("cover", 0.8f));
    // The size is length times sample rate with the fraction dropped, so the expected value is
    // computed the same way.
    EXPECT_EQ(jump.size(), std::size_t(0.8f * ClipSynth::kSampleRate));
    // Lengths the clip asset got wrong still give a short sound, and long ones are cut.
    const float odd[] = {0.0f, -1.0f, NAN, 1e9f};
    for (float length : odd) {
        auto s = ClipSynth::Generate("odd", length);
        EXPECT_GT(s.size(), 0u) << length;
        EXPECT_LE(s.size(), std::size_t(ClipSynth::kMaxSeconds * ClipSynth::kSampleRate)) << length;
    }
    auto burst = ClipSynth::Generate("MP5_Shot", 0.5f);
    long long peak = 0;
    // Magnitudes are compared, so a strong negative swing counts as much as a positive one.
    for (auto v : burst) peak = std::max<long long>(peak, std::abs(int(v)));
    EXPECT_GT(peak, 5000);
}

}  // namespace
