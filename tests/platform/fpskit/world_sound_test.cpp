/*
 * Plays a clip at a point through WorldSound and follows the object made for it, from the hook
 * call to its removal after the clip ends. The fixture's World moves time on.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/fpskit/world_sound.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

class WorldSoundTest : public ::testing::Test {
protected:
    // The hook is static and the tests' lambdas capture locals by reference, so one left set would
    // reach into a finished test.
    void TearDown() override { fps::WorldSound::onTempAudioSpawned = nullptr; }
    engine::testing::World world;
};

TEST_F(WorldSoundTest, PlaysFromItsOwnObjectAtThePointAndRemovesItAfterTheClip) {
    std::vector<GameObject*> adopted;
    fps::WorldSound::onTempAudioSpawned = [&](GameObject& go) { adopted.push_back(&go); };
    auto clip = AudioClip::Create("Impact", 0.5f);

    GameObject* go = fps::WorldSound::PlayClipAt(clip, {3, 1, -2}, 0.7f);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(adopted, (std::vector<GameObject*>{go})) << "the game's hook sees the new object";
    EXPECT_EQ(go->transform.Position(), (Vector3{3, 1, -2}));
    auto* source = go->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip, clip);
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);

    Ref<GameObject> handle = go;
    // The clip lasts 0.5 s, so the object must survive 0.4 s and be gone by 0.7 s. The Ref turns
    // false on destruction, while the raw pointer would dangle.
    world.StepSeconds(0.4f);
    EXPECT_TRUE(handle);
    world.StepSeconds(0.3f);
    EXPECT_FALSE(handle);
}

TEST_F(WorldSoundTest, NoClipPlaysNothing) {
    int calls = 0;
    fps::WorldSound::onTempAudioSpawned = [&](GameObject&) { ++calls; };
    EXPECT_EQ(fps::WorldSound::PlayClipAt(nullptr, {}), nullptr);
    EXPECT_EQ(calls, 0);
}

}  // namespace
