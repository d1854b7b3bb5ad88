/*
 * Drives audio sources and the listener through their public calls and reads the result back from
 * the list of playing sounds, the playback position and the log. The tests advance a world frame
 * by frame, 60 frames to the second, so expected positions follow from frame counts: 30 frames at
 * normal pitch are 0.5 s. Sources live on game objects of the current world, and the listener's
 * pause and volume are reached through static calls, so a world must exist before either is
 * touched. The last tests swap in a recording output and run two worlds in turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// One clip can be in the list several times, since one-shots overlap, so the tests count entries
// instead of looking for a single one. A clip that isn't playing gives 0.
int Count(const std::vector<PlayingSound>& playing, const std::string& clip) {
    return static_cast<int>(
        std::count_if(playing.begin(), playing.end(), [&](const PlayingSound& p) { return p.clip == clip; }));
}

class AudioTest : public ::testing::Test {
protected:
    // The component belongs to the new game object, so the reference must not be used once that
    // object has been destroyed.
    AudioSource& Source(const std::string& name) {
        return GameObject::Create(name).AddComponent<AudioSource>();
    }

    // Declared first, so it is built before the clips and destroyed after them.
    engine::testing::World world;
    // The lengths decide the frame counts below: this clip lasts 60 frames, the other 240, long
    // enough to still be playing when the one-shots have ended.
    std::shared_ptr<const AudioClip> shot = AudioClip::Create("Shot", 1.0f);
    std::shared_ptr<const AudioClip> music = AudioClip::Create("GamePlay", 4.0f);
};

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheMainClip) {
    auto& gun = Source("Gun");
    gun.clip = music;
    gun.Play();
    gun.PlayOneShot(shot);
    // The shots start at frames 0, 20 and 40 and last 60 frames each, so all three sound together
    // at frame 40.
    world.Step(20);
    gun.PlayOneShot(shot, 0.5f);
    world.Step(20);
    gun.PlayOneShot(shot);
    auto playing = Audio::Playing();
    EXPECT_EQ(Count(playing, "Shot"), 3);
    EXPECT_EQ(Count(playing, "GamePlay"), 1);
    for (const auto& p : playing) EXPECT_EQ(p.source, "Gun");
    // Index 0 is the main clip and 1 the first shot, which makes 2 the shot scaled by 0.5.
    EXPECT_EQ(playing[2].gain, 0.5f) << "in the order they started, at volume x scale";

    world.Step(20);  // the first shot has played its second
    EXPECT_EQ(Count(Audio::Playing(), "Shot"), 2);
    gun.Play();  // restarts the main clip only
    EXPECT_EQ(Count(Audio::Playing(), "Shot"), 2);
    EXPECT_EQ(gun.Time(), 0.0f);
    // This reaches frame 120. The remaining shots ended at frames 80 and 100, while the main clip,
    // restarted at frame 60, is one second into its four.
    world.Step(60);
    EXPECT_EQ(Count(Audio::Playing(), "Shot"), 0);
    EXPECT_TRUE(gun.IsPlaying());
}

TEST_F(AudioTest, TheEndOfTheClipStopsIsPlaying) {
    struct Case {
        const char* name;
        float pitch;
        // Equals 60 / pitch: 60 / 2 = 30 and 60 / 0.5 = 120.
        int frames;  // to the end of the one-second clip
    };
    for (const Case& c :
         {Case{"normal", 1.0f, 60}, Case{"double pitch", 2.0f, 30}, Case{"half pitch", 0.5f, 120}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a new source. Those of earlier cases have finished by then, so the check
        // for an empty list still holds.
        auto& s = Source("Speaker");
        s.clip = shot;
        s.pitch = c.pitch;
        s.Play();
        EXPECT_TRUE(s.IsPlaying());
        // One frame short of the end the position is one frame's advance, pitch / 60, below the
        // clip's length. At double pitch that is 29 * 2 / 60, about 0.967.
        world.Step(c.frames - 1);
        EXPECT_TRUE(s.IsPlaying());
        EXPECT_NEAR(s.Time(), 1.0f - c.pitch / 60.0f, 1e-4f);
        world.Step();
        EXPECT_FALSE(s.IsPlaying());
        EXPECT_EQ(s.Time(), 0.0f);
        EXPECT_TRUE(Audio::Playing().empty());
    }
}

TEST_F(AudioTest, ALoopingClipWrapsAndPlaysThroughATimeScaleOfZero) {
    auto& s = Source("Music");
    s.clip = shot;
    s.loop = true;
    s.Play();
    Time::SetTimeScale(0);
    // 90 frames are 1.5 s of a one-second clip, so the position wraps to 0.5. Playback that
    // followed game time would still be at 0 here.
    world.Step(90);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.Time(), 0.5f, 1e-4f);
    s.SetTime(0.25f);
    EXPECT_NEAR(s.Time(), 0.25f, 1e-6f);
    // A position past the end is not wrapped, even though the source loops: 7 becomes 1, not 0.
    s.SetTime(7.0f);
    EXPECT_NEAR(s.Time(), 1.0f, 1e-6f) << "clamped to the clip";
}

TEST_F(AudioTest, PausedListenerHoldsEverythingButSourcesThatIgnoreIt) {
    auto& game = Source("GameSounds");
    auto& menu = Source("MenuSounds");
    menu.ignoreListenerPause = true;
    game.clip = music;
    menu.clip = music;
    game.Play();
    menu.Play();
    world.Step(30);

    AudioListener::SetPaused(true);
    EXPECT_TRUE(AudioListener::Paused());
    // The menu source plays on to 30 + 60 = 90 frames, or 1.5 s, while the game source keeps its
    // 0.5 s and drops out of the playing list.
    world.Step(60);
    auto playing = Audio::Playing();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].source, "MenuSounds");
    EXPECT_NEAR(game.Time(), 0.5f, 1e-4f) << "held where it was";
    EXPECT_NEAR(menu.Time(), 1.5f, 1e-4f);
    EXPECT_TRUE(game.IsPlaying()) << "held by the listener, not stopped";

    AudioListener::SetPaused(false);
    // The game source resumes from 0.5 s, so 30 more frames bring it to 1.0 without a jump over
    // the paused second.
    world.Step(30);
    EXPECT_NEAR(game.Time(), 1.0f, 1e-4f);
    EXPECT_EQ(Audio::Playing().size(), 2u);
}

TEST_F(AudioTest, ListenerVolumeAndMuteScaleTheGain) {
    auto& s = Source("Music");
    s.clip = music;
    s.volume = 0.5f;
    s.Play();
    // The gain is source volume times listener volume, 0.5 * 0.5. No frame is stepped before the
    // check, so a change must show in the list at once.
    AudioListener::SetVolume(0.5f);
    EXPECT_EQ(Audio::Playing().at(0).gain, 0.25f);
    // Values above 1 are cut to 1, so the listener can't amplify.
    AudioListener::SetVolume(4.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    s.mute = true;
    // Muting zeroes the gain but leaves the voice in the list and its position moving.
    world.Step(60);
    auto playing = Audio::Playing();
    ASSERT_EQ(playing.size(), 1u) << "a muted source plays on";
    EXPECT_EQ(playing[0].gain, 0.0f);
    EXPECT_NEAR(s.Time(), 1.0f, 1e-4f);
}

TEST_F(AudioTest, PauseStopAndDisableActOnEverySoundOfTheSource) {
    auto& s = Source("Player");
    s.clip = music;
    s.Play();
    s.PlayOneShot(shot);
    world.Step(30);
    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(Audio::Playing().empty());
    world.Step(30);
    s.UnPause();
    // The 30 paused frames don't count: 30 + 29 = 59 frames have played. The one-shot is then one
    // frame from its end, so it is still listed beside the main clip.
    world.Step(29);
    EXPECT_NEAR(s.Time(), 59.0f / 60.0f, 1e-4f);
    EXPECT_EQ(Audio::Playing().size(), 2u);

    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(Audio::Playing().empty());

    s.Play();
    s.PlayOneShot(shot);
    s.gameObject.SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    // Reactivating must not bring the sounds back, unlike UnPause after Pause. The step gives any
    // leftover voice a chance to show up.
    s.gameObject.SetActive(true);
    world.Step();
    EXPECT_TRUE(Audio::Playing().empty()) << "deactivation stopped them for good";
}

TEST_F(AudioTest, PlayOnAwakePlaysTheClipWhenTheSourceIsEnabled) {
    auto& go = GameObject::Create("Ambience");
    // The object is inactive while the clip and the flag are set, so that enabling the source
    // finds both in place.
    go.SetActive(false);
    auto& s = go.AddComponent<AudioSource>();
    s.clip = music;
    s.playOnAwake = true;
    EXPECT_FALSE(s.IsPlaying());
    go.SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioTest, PlayClipAtPointLeavesATemporaryObjectThatCleansItselfUp) {
    std::size_t objectsBefore = world.Engine().ObjectCount();
    Audio::PlayClipAtPoint(shot, {3, 0, 4}, 0.8f);
    GameObject* temp = GameObject::Find("One shot audio");
    ASSERT_NE(temp, nullptr);
    // The raw pointer can't tell whether its object still exists. The reference turns false once
    // the object is gone, which the end of the test relies on.
    Ref<GameObject> ref(temp);
    EXPECT_EQ(temp->transform.Position(), Vector3(3, 0, 4));
    EXPECT_EQ(temp->GetComponent<AudioSource>()->spatialBlend, 1.0f);
    auto playing = Audio::Playing();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].source, "One shot audio");
    EXPECT_NEAR(playing[0].gain, 0.8f, 1e-6f);

    Time::SetTimeScale(0);  // a frozen game still lets the sound finish
    // The clip lasts 60 frames: the object must survive the 59th and be gone after the next.
    world.Step(59);
    EXPECT_TRUE(ref);
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.Engine().ObjectCount(), objectsBefore);
    EXPECT_TRUE(Audio::Playing().empty());
}

TEST_F(AudioTest, BadCallsAreLoggedAndPlayNothing) {
    auto& s = Source("Empty");
    s.Play();
    s.PlayOneShot(nullptr);
    EXPECT_EQ(Log::Count("Play without a clip"), 1);
    EXPECT_EQ(Log::Count("PlayOneShot without a clip"), 1);
    Audio::PlayClipAtPoint(nullptr, {});
    EXPECT_TRUE(Log::Contains("PlayClipAtPoint without a clip"));

    s.clip = shot;
    s.SetEnabled(false);
    s.Play();
    EXPECT_TRUE(Log::Contains("cannot Play while disabled"));
    EXPECT_FALSE(s.IsPlaying());

    s.SetEnabled(true);
    s.pitch = -1.0f;  // counts as 0: held, not reversed
    s.Play();
    // The source counts as playing although its position stays at 0, because a clip that never
    // advances never reaches its end.
    world.Step(3);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(s.Time(), 0.0f);

    // A negative length is logged and becomes 0, and the clip is still created, so it can be
    // assigned and played like another.
    auto broken = AudioClip::Create("Broken", -3.0f);
    EXPECT_EQ(broken->Length(), 0.0f);
    EXPECT_TRUE(Log::Contains("'Broken': a length must not be negative"));
    s.clip = broken;
    s.Play();
    world.Step();
    EXPECT_FALSE(s.IsPlaying()) << "an empty clip ends at once";
}

// Counts what reaches the sound device.
class CountingOutput : public AudioOutput {
public:
    // The output is handed over to the audio system, so it writes into a vector that the test
    // keeps and can read afterwards.
    explicit CountingOutput(std::vector<std::size_t>& frames) : frames_(frames) {}
    void Mix(const std::vector<AudioVoice>& voices, float) override { frames_.push_back(voices.size()); }

private:
    std::vector<std::size_t>& frames_;
};

TEST_F(AudioTest, AnOutputHearsTheSoundingVoicesEveryFrame) {
    std::vector<std::size_t> frames;
    Audio::SetOutput(std::make_unique<CountingOutput>(frames));
    auto& s = Source("Speaker");
    s.clip = shot;
    s.Play();
    s.PlayOneShot(shot);
    // Two frames carry the main clip and the one-shot. The paused frame must still reach the
    // output, with no voices, which gives the final 0.
    world.Step(2);
    s.Pause();
    world.Step();
    EXPECT_EQ(frames, (std::vector<std::size_t>{2, 2, 0}));
}

TEST(AudioWorlds, EachWorldStartsWithAnUnpausedFullVolumeListener) {
    {
        // The inner scope destroys this world before the second is built, so changed listener
        // settings would show there if they outlived their world.
        engine::testing::World first;
        AudioListener::SetPaused(true);
        AudioListener::SetVolume(0.2f);
    }
    engine::testing::World second;
    EXPECT_FALSE(AudioListener::Paused());
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

}  // namespace
