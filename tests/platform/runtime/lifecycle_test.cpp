/*
 * Pins down when the engine calls a behaviour's lifecycle hooks, and what activation, destruction,
 * prefabs, searches and parenting do to objects. Recorder sends each hook through Note to the
 * vector that g_log points at; Start and Update add the frame number, so order and timing can be
 * compared in one list. The fixture sets g_log in SetUp and nulls it in TearDown, before the world
 * member is destroyed, so hooks run by that destruction record nothing. Frames pass only when a
 * test steps the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

class Recorder : public Behaviour {
public:
    std::string id = "r";
    void Awake() override { Note(id + ".Awake"); }
    void OnEnable() override { Note(id + ".OnEnable"); }
    void Start() override { Note(id + ".Start@" + std::to_string(Time::FrameCount())); }
    void Update() override { Note(id + ".Update@" + std::to_string(Time::FrameCount())); }
    void OnDisable() override { Note(id + ".OnDisable"); }
    void OnDestroy() override { Note(id + ".OnDestroy"); }
};

class Idle : public Behaviour {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
    engine::testing::World world;
};

TEST_F(LifecycleTest, AwakeAndEnableRunInsideSetActiveStartWaitsForTheNextStartPhase) {
    auto& go = GameObject::Create("thing");
    go.SetActive(false);
    auto& r = go.AddComponent<Recorder>();
    EXPECT_TRUE(log.empty()) << "an inactive object is not created yet";

    go.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    EXPECT_FALSE(r.Started());

    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start@1", "r.Update@1"}));

    // Switching off and on repeats OnEnable but not Awake, which is why the counts below differ.
    go.SetActive(false);
    go.SetActive(true);
    world.Step();
    EXPECT_EQ(log.back(), "r.Update@2");
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.Awake"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r.OnEnable"), 2);
}

class ActivatesOther : public Behaviour {
public:
    Ref<GameObject> other;
    void Update() override {
        // The ActiveSelf check makes this fire once; an empty Ref is skipped.
        if (other && !other->ActiveSelf()) other->SetActive(true);
    }
};

TEST_F(LifecycleTest, ObjectActivatedDuringUpdateStartsNextFrame) {
    auto& target = GameObject::Create("target");
    target.SetActive(false);
    // The target is still inactive, so the id is in place before Awake can log it.
    target.AddComponent<Recorder>().id = "t";
    world.Spawn<ActivatesOther>().other = &target;

    // The target wakes inside frame 1's Update, too late for that frame's Start phase, so its
    // Start and first Update both carry frame 2.
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"t.Awake", "t.OnEnable", "t.Start@2", "t.Update@2"}));
}

TEST_F(LifecycleTest, ChildrenFollowTheParentsActivation) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform);
    child.AddComponent<Recorder>().id = "c";
    parent.SetActive(false);
    // ActiveSelf is the object's own flag, which the parent leaves alone; ActiveInHierarchy also
    // needs the parent to be active.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(log.back(), "c.OnDisable");
    parent.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_EQ(log.back(), "c.OnEnable");
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotEnabled) {
    auto& go = GameObject::Create("x");
    go.SetActive(false);
    auto& r = go.AddComponent<Recorder>();
    r.SetEnabled(false);
    go.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake"}));
    // A whole frame passes without an entry: Start waits for the behaviour to be enabled, not just
    // for the object to be active, so it later shows frame 2.
    world.Step();
    EXPECT_EQ(log.size(), 1u);
    r.SetEnabled(true);
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start@2", "r.Update@2"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadNone) {
    auto& r = world.Spawn<Recorder>();
    Ref<Recorder> ref(&r);
    Ref<GameObject> obj(&r.gameObject);
    world.Step();
    Destroy(r.gameObject);
    EXPECT_TRUE(ref) << "still alive until the frame ends";
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    EXPECT_EQ(log.back(), "r.OnDestroy");
    // The entry before last: a destroyed behaviour that was still enabled is disabled first.
    EXPECT_EQ(*(log.end() - 2), "r.OnDisable");
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledSeconds) {
    auto& go = GameObject::Create("later");
    Ref<GameObject> ref(&go);
    Destroy(go, 0.5f);
    // 0.4 s of the 0.5 s delay pass here. The 2 s at scale 0 add nothing, and the last 0.2 s bring
    // the total to 0.6 s, past the delay.
    world.StepSeconds(0.4f);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0);
    world.StepSeconds(2.0f);
    EXPECT_TRUE(ref) << "frozen time does not bring the destroy nearer";
    Time::SetTimeScale(1);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, OnlyOverridersJoinPerFrameLists) {
    // Idle overrides no hook, so a hundred of them leave the Update count at 1, not 101. Recorder
    // has no LateUpdate, so that list stays empty.
    for (int i = 0; i < 100; ++i) world.Spawn<Idle>();
    world.Spawn<Recorder>();
    world.Step();
    EXPECT_EQ(world.Engine().HookCount(Hook::Update), 1u);
    EXPECT_EQ(world.Engine().HookCount(Hook::LateUpdate), 0u);
}

TEST_F(LifecycleTest, PrefabTreeWakesOnlyOnceBuilt) {
    Prefab prefab{"crate", []() -> GameObject& {
                      auto& root = GameObject::Create("crate");
                      root.AddComponent<Recorder>().id = "root";
                      // Root already carries a Recorder here, so an empty log proves that its
                      // Awake is held back until Instantiate has the finished tree.
                      EXPECT_TRUE(g_log->empty()) << "nothing wakes while the tree is still being built";
                      auto& lid = GameObject::Create("lid", &root.transform);
                      lid.AddComponent<Recorder>().id = "lid";
                      return root;
                  }};
    auto& go = Instantiate(prefab, {1, 2, 3}, Quaternion::Identity());
    EXPECT_EQ(log, (std::vector<std::string>{"root.Awake", "root.OnEnable", "lid.Awake", "lid.OnEnable"}));
    EXPECT_EQ(go.transform.Position(), (Vector3{1, 2, 3}));
    // The lid has no offset of its own, so it sits exactly where the root was placed.
    EXPECT_EQ(go.transform.Find("lid")->Position(), (Vector3{1, 2, 3}));
}

TEST_F(LifecycleTest, FindFirstSeesActiveObjectsAndReFindsAfterDestroy) {
    auto& a = world.SpawnNamed<Recorder>("a");
    auto& b = world.SpawnNamed<Recorder>("b");
    EXPECT_EQ(FindFirst<Recorder>(), &a);
    a.gameObject.SetActive(false);
    EXPECT_EQ(FindFirst<Recorder>(), &b);
    // Passing true includes inactive objects, and a comes first again because it was spawned
    // before b.
    EXPECT_EQ(FindFirst<Recorder>(true), &a);
    Destroy(b.gameObject);
    world.Step();
    EXPECT_EQ(FindFirst<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    a.gameObject.SetActive(true);
    EXPECT_EQ(GameObject::Find("a"), &a.gameObject);
}

TEST_F(LifecycleTest, WorldPoseFollowsTheHierarchy) {
    auto& parent = GameObject::Create("p");
    parent.transform.SetPosition({10, 0, 0});
    parent.transform.SetRotation(Quaternion::Euler(0, 90, 0));
    auto& child = GameObject::Create("c");
    child.transform.SetPosition({10, 0, 5});
    // keepWorld=true fixes the world pose and recomputes the local one. The child lies 5 along
    // world +Z from the parent; with the parent turned 90 degrees about Y, that direction is its
    // local -X, hence local x = -5.
    child.transform.SetParent(&parent.transform, true);
    EXPECT_NEAR(child.transform.Position().z, 5, 1e-4);
    EXPECT_NEAR(child.transform.LocalPosition().x, -5, 1e-4)
        << "local +Z of the parent points along world +X";
    parent.transform.SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform.Position().x, 0, 1e-4);
    EXPECT_NEAR(child.transform.Position().z, 5, 1e-4);
    // Without a parent the unchanged local position (-5, 0, 0) is read as the world position.
    child.transform.SetParent(nullptr, false);
    EXPECT_NEAR(child.transform.Position().x, -5, 1e-4) << "keepWorld=false keeps the local values";
}

}  // namespace
