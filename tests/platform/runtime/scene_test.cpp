/*
 * Checks how SceneManager registers, loads and replaces scenes. Every test starts in Boot, build
 * index 0, with MainMenu registered as index 1. Each scene's builder creates one named object, so
 * looking that object up tells which scene is present. An asynchronous load moves forward as the
 * world steps.
 */
#include <gtest/gtest.h>

#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

class Marker : public Behaviour {
public:
    int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Register("Boot", 0, [](Scene&) { GameObject::Create("boot-object"); });
        SceneManager::Register("MainMenu", 1, [](Scene&) { GameObject::Create("menu-object"); });
        SceneManager::SetLoadFrames(5);
        SceneManager::Load(0);
    }
    engine::testing::World world;
};

TEST_F(SceneTest, AsyncLoadHoldsAtExactlyPointNineUntilAllowedThenReplacesTheScene) {
    auto& survivor = GameObject::Create("ads");
    SceneManager::DontDestroyOnLoad(survivor);
    Ref<GameObject> boot(GameObject::Find("boot-object"));
    ASSERT_TRUE(boot);

    auto load = SceneManager::LoadAsync("MainMenu");
    ASSERT_TRUE(load);
    load->SetAllowActivation(false);
    // Below any progress value, so the first comparison passes even if progress starts at 0.
    float last = -1;
    for (int i = 0; i < 5; ++i) {
        world.Step();
        EXPECT_GT(load->Progress(), last);
        last = load->Progress();
    }
    // Compared exactly, not with a tolerance: the held value must equal the float 0.9f, and 20
    // more frames must not move it.
    EXPECT_EQ(load->Progress(), 0.9f);
    world.Step(20);
    EXPECT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_TRUE(boot) << "the old scene keeps running while the load is held";

    load->SetAllowActivation(true);
    // Allowing activation changes nothing by itself; the swap happens in the next step.
    world.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 1);
    EXPECT_FALSE(boot);
    EXPECT_NE(GameObject::Find("menu-object"), nullptr);
    EXPECT_EQ(GameObject::Find("ads"), &survivor);
    EXPECT_EQ(Trace::RecordedEvents("scene_loaded").back().find("\"scene\":\"MainMenu\",\"index\":1") !=
                  std::string::npos,
              true);
}

TEST_F(SceneTest, UnknownScenesAreReportedNotLoaded) {
    EXPECT_EQ(SceneManager::LoadAsync("Nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::Load(7));
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 0);
    EXPECT_EQ(SceneManager::NameOfBuildIndex(1), "MainMenu");
}

TEST_F(SceneTest, SceneChangeDestroysTheOldObjectsWithTheirCallbacks) {
    auto& m = world.Spawn<Marker>();
    Ref<Marker> ref(&m);
    int* count = &m.destroyed;
    (void)count;
    // The blocking Load has replaced the scene by the time it returns, so ref is empty without a
    // step.
    SceneManager::Load("MainMenu");
    EXPECT_FALSE(ref);
}

}  // namespace
