/*
 * Checks a full-screen colour fade in both directions: a flash that clears over time, and a cover
 * that ends by reloading the scene. The flash tests read the image colour at chosen moments. The
 * reload tests register a scene whose builder counts its runs, so a second build proves the reload
 * and an unchanged count proves its cancellation.
 */
#include <gtest/gtest.h>

#include "platform/fpskit/screen_fade.h"
#include "platform/runtime/scene.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

fps::ScreenFade& MakeFade(const char* name = "Pain fade") {
    auto& go = GameObject::Create(name);
    go.AddComponent<Image>();
    return go.AddComponent<fps::ScreenFade>();
}

TEST(ScreenFade, FadeInShowsTheColourAtOnceAndClearsItOverTheTime) {
    engine::testing::World world;
    auto& fade = MakeFade();
    fade.gameObject.SetActive(false);
    const Color pain{0.8f, 0, 0, 0.6f};

    fade.FadeIn(pain, 0.75f);
    EXPECT_TRUE(fade.gameObject.ActiveSelf()) << "a hidden fade shows itself";
    EXPECT_EQ(fade.image->color, pain);
    // Half of the 0.75 s has passed, so alpha has dropped from 0.6 to about 0.3 while red stays at
    // 0.8.
    world.StepSeconds(0.375f);
    EXPECT_NEAR(fade.image->color.a, 0.3f, 0.02f);
    EXPECT_FLOAT_EQ(fade.image->color.r, 0.8f);

    fade.FadeIn(pain, 0.75f);
    EXPECT_FLOAT_EQ(fade.image->color.a, 0.6f) << "a new flash starts over";
    world.StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(fade.image->color.a, 0);
}

// The level scene with its level fade, loaded.
class LevelFade : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder replaces the fade pointer on each build, so after a reload it refers to the
        // new scene's fade.
        SceneManager::Register("Gameplay", 2, [this](Scene&) {
            ++builds;
            fade = &MakeFade("Level fade");
        });
        ASSERT_TRUE(SceneManager::Load("Gameplay"));
        ASSERT_EQ(builds, 1);
    }
    engine::testing::World world;
    int builds = 0;
    fps::ScreenFade* fade = nullptr;
};

TEST_F(LevelFade, FadeAndReloadCoversTheViewThenReloadsTheActiveScene) {
    fade->FadeAndReload(Color::Black(), 1.2f);
    EXPECT_FLOAT_EQ(fade->image->color.a, 0) << "it starts clear";
    world.StepSeconds(0.6f);
    EXPECT_NEAR(fade->image->color.a, 0.5f, 0.02f);
    EXPECT_EQ(builds, 1);
    ASSERT_TRUE(world.StepUntil([&] { return builds == 2; }, 120));
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 2);
}

TEST_F(LevelFade, StoppingItsRoutinesCancelsTheReload) {
    fade->FadeAndReload(Color::Black(), 1.2f);
    world.StepSeconds(0.5f);
    fade->StopAllCoroutines();
    // Well past the 1.2 s fade, so a reload that was still pending would have raised the count.
    world.StepSeconds(2);
    EXPECT_EQ(builds, 1);
}

}  // namespace
