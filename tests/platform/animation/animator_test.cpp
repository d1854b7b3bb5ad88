/*
 * Exercises the animator: parameters, conditions, triggers, layers, events, fades, state callbacks
 * and the handling of bad input. Most tests build the small controller from Body, attach it with
 * Spawn, change parameters or ask for a fade, and then step the world, since states move on in the
 * animator's update and not in the setter calls. The expected numbers rest on frames of 1/60 s, so
 * a 0.5 s state lasts 30 of them. State callbacks write to a list owned by the fixture and reached
 * through a global pointer, which is set for the length of one test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// State behaviours are created by the animator and cannot be handed the fixture, so they find its
// list here. Null between tests, when notes are dropped.
std::vector<std::string>* g_notes = nullptr;

// Notes every enter and exit of the state it sits on.
class NoteState : public StateBehaviour {
public:
    explicit NoteState(std::string id) : id_(std::move(id)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
        if (g_notes) g_notes->push_back("enter " + id_ + " " + info.name + "@" + std::to_string(layer));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int layer) override {
        if (g_notes) g_notes->push_back("exit " + id_ + " " + info.name + "@" + std::to_string(layer));
    }

private:
    std::string id_;
};

// A component of the animator's object that handles its key-press events.
class KeyPresses : public Behaviour {
public:
    int presses = 0;
    void Awake() override {
        // Needs the Animator on the object first, so this component is added after it. Binding to
        // the component, not to a bare function, lets the animator notice when it has been
        // destroyed.
        GetComponent<Animator>()->SetEventHandler("KeyPress", *this, &KeyPresses::Press);
    }
    void Press() { ++presses; }
};

// A soldier-like body: a looping idle, a jump on a trigger that returns on its own, a run
// while a bool holds, and an upper-body layer that starts switched off.
std::shared_ptr<AnimatorController> Body() {
    auto c = std::make_shared<AnimatorController>("Body");
    c->AddParameter("Jump", AnimatorParameterType::Trigger)
        .AddParameter("Run", AnimatorParameterType::Bool)
        .AddParameter("MoveState", AnimatorParameterType::Int, 1)
        .AddParameter("Speed", AnimatorParameterType::Float, 0.25f);
    auto& base = c->AddLayer("Base Layer");
    // The references to idle, jump and run are used after more states are added, so AddState must
    // hand out references that stay valid as the layer grows.
    auto& idle = base.AddState("Idle", 2.0f).SetLoop(true).AddBehaviour<NoteState>("idle");
    auto& jump = base.AddState("Jump", 0.5f).AddBehaviour<NoteState>("jump");
    auto& run = base.AddState("Run", 1.0f).SetLoop(true);
    // No transition leads in or out: it is reached by a cross-fade and then stays.
    base.AddState("Die", 1.0f).AddBehaviour<NoteState>("die");
    idle.AddTransition("Jump").If("Jump").SetDuration(0);
    idle.AddTransition("Run").If("Run").SetDuration(0);
    // No condition, just an exit time of 1, the whole length: the jump ends by itself after 0.5 s.
    jump.AddTransition("Idle").SetExitTime(1.0f).SetDuration(0);
    run.AddTransition("Idle").IfNot("Run").SetDuration(0);
    auto& upper = c->AddLayer("Upper Body", 0.0f);
    // With the layer at weight 0, this event stays silent until a test raises the weight.
    upper.AddState("Aim", 1.0f).SetLoop(true).AddEvent(0.5f, "KeyPress");
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { g_notes = &notes; }
    // Runs before the members are destroyed, so callbacks during the world's teardown write
    // nothing.
    void TearDown() override { g_notes = nullptr; }

    // Attaches the controller after the component exists. Passing the same pointer twice makes two
    // animators share one description.
    Animator& Spawn(std::shared_ptr<AnimatorController> controller) {
        auto& go = GameObject::Create("Soldier");
        auto& animator = go.AddComponent<Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }
    static std::string Current(const Animator& a, int layer = 0) {
        return a.GetCurrentAnimatorStateInfo(layer).name;
    }

    std::vector<std::string> notes;
    engine::testing::World world;
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepTheirValues) {
    auto& a = Spawn(Body());
    EXPECT_EQ(a.GetInteger("MoveState"), 1);
    EXPECT_EQ(a.GetFloat("Speed"), 0.25f);
    EXPECT_FALSE(a.GetBool("Run"));
    a.SetInteger("MoveState", 3);
    a.SetFloat("Speed", 2.5f);
    a.SetBool("Run", true);
    EXPECT_EQ(a.GetInteger("MoveState"), 3);
    EXPECT_EQ(a.GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(a.GetBool("Run"));

    // A type that does not fit is ignored and reported once.
    a.SetFloat("MoveState", 9.0f);
    a.SetFloat("MoveState", 9.0f);
    EXPECT_EQ(a.GetInteger("MoveState"), 3);
    // Two wrong calls, one message: the report is made once per name, so a mistake repeated in
    // each frame does not flood the log.
    EXPECT_EQ(Log::Count("'MoveState' is of type integer, not float"), 1);
}

TEST_F(AnimatorTest, DampedFloatEasesTowardItsTarget) {
    auto& a = Spawn(Body());
    a.SetFloat("Speed", 0.0f);
    std::vector<float> seen;
    for (int i = 0; i < 60; ++i) {
        // No world step is needed: the easing uses the delta passed in. Sixty calls make one
        // second, ten times the damp time, enough to come within 0.001 of the target.
        a.SetFloat("Speed", 1.0f, 0.1f, 1.0f / 60.0f);
        seen.push_back(a.GetFloat("Speed"));
    }
    EXPECT_GT(seen.front(), 0.0f);
    EXPECT_LT(seen.front(), 0.2f) << "one step moves only part of the way";
    // Sorted values mean that it neither overshoots nor steps back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_NEAR(seen.back(), 1.0f, 1e-3f);
    a.SetFloat("Speed", 0.5f, 0.0f, 1.0f / 60.0f);
    EXPECT_EQ(a.GetFloat("Speed"), 0.5f) << "no damp time sets it at once";
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTestsIt) {
    auto& a = Spawn(Body());
    world.Step();
    EXPECT_EQ(Current(a), "Idle");

    a.SetTrigger("Jump");
    // A trigger can be read like a bool, which shows whether it is still waiting.
    EXPECT_TRUE(a.GetBool("Jump"));
    world.Step();
    EXPECT_EQ(Current(a), "Jump");
    EXPECT_FALSE(a.GetBool("Jump")) << "taking the transition used the trigger up";

    // Nothing in Jump tests the trigger: it waits, set, until Idle takes it again.
    a.SetTrigger("Jump");
    // Thirty frames end the jump. The update that returns to Idle does not also take the waiting
    // trigger; the next one does.
    world.StepSeconds(0.5f);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_TRUE(a.GetBool("Jump"));
    world.Step();
    EXPECT_EQ(Current(a), "Jump");
    EXPECT_FALSE(a.GetBool("Jump"));

    world.StepSeconds(0.6f);
    EXPECT_EQ(Current(a), "Idle");
    a.SetTrigger("Jump");
    // Withdrawn before any update sees it, so the jump never starts.
    a.ResetTrigger("Jump");
    world.Step(5);
    EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimatorTest, ConditionsOnEachParameterKindDriveTheirTransitions) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Cover", AnimatorParameterType::Bool)
        .AddParameter("MoveState", AnimatorParameterType::Int)
        .AddParameter("Blend", AnimatorParameterType::Float);
    auto& base = c->AddLayer("Base");
    auto& start = base.AddState("Start").SetLoop(true);
    base.AddState("Covered").AddTransition("Start").IfNot("Cover").SetDuration(0);
    base.AddState("Walk").AddTransition("Start").IfNotEqual("MoveState", 2).SetDuration(0);
    base.AddState("Fast").AddTransition("Start").IfLess("Blend", 0.5f).SetDuration(0);
    // One state per parameter kind, each with a condition to enter and its opposite to leave. Just
    // one entry condition holds at a time, so the order of these transitions does not matter.
    start.AddTransition("Covered").If("Cover").SetDuration(0);
    start.AddTransition("Walk").IfEquals("MoveState", 2).SetDuration(0);
    start.AddTransition("Fast").IfGreater("Blend", 0.5f).SetDuration(0);
    auto& a = Spawn(c);

    struct Case {
        const char* name;
        // `set` makes the entry condition true, `clear` makes the way back true and leaves the
        // parameter harmless for the next case.
        std::function<void(Animator&)> set, clear;
        const char* state;
    };
    const std::vector<Case> cases = {
        {"bool", [](Animator& x) { x.SetBool("Cover", true); },
         [](Animator& x) { x.SetBool("Cover", false); }, "Covered"},
        {"int", [](Animator& x) { x.SetInteger("MoveState", 2); },
         [](Animator& x) { x.SetInteger("MoveState", 0); }, "Walk"},
        {"float", [](Animator& x) { x.SetFloat("Blend", 0.75f); },
         [](Animator& x) { x.SetFloat("Blend", 0.0f); }, "Fast"},
    };
    world.Step();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Both comparisons are strict: at exactly 0.5, Start does not go to Fast.
        a.SetFloat("Blend", 0.5f);  // on the threshold: neither greater nor less
        world.Step();
        EXPECT_EQ(Current(a), "Start");
        k.set(a);
        world.Step();
        EXPECT_EQ(Current(a), k.state);
        k.clear(a);
        world.Step();
        EXPECT_EQ(Current(a), "Start");
    }
}

TEST_F(AnimatorTest, ExitTimeReturnsAOneShotStateWhenItsLengthIsPlayed) {
    auto& a = Spawn(Body());
    world.Step();
    a.SetTrigger("Jump");
    world.Step();
    ASSERT_EQ(Current(a), "Jump");
    world.Step(29);  // 0.5 s state: 29 frames in it, one to go
    EXPECT_EQ(Current(a), "Jump");
    // The frame that entered the state added no time to it, so 29 further frames of the 30 give
    // 29/30.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 29.0f / 30.0f, 1e-4f);
    world.Step();
    EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimatorTest, LayersHaveWeightsByIndexAndNames) {
    auto& a = Spawn(Body());
    ASSERT_EQ(a.LayerCount(), 2);
    int upper = a.GetLayerIndex("Upper Body");
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(a.GetLayerName(upper), "Upper Body");
    EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
    EXPECT_EQ(a.GetLayerWeight(upper), 0.0f);
    a.SetLayerWeight(upper, 0.4f);
    EXPECT_EQ(a.GetLayerWeight(upper), 0.4f);
    // Weights are clamped to the range 0 to 1, so 3 becomes 1 and -1 becomes 0.
    a.SetLayerWeight(upper, 3.0f);
    EXPECT_EQ(a.GetLayerWeight(upper), 1.0f);
    a.SetLayerWeight(upper, -1.0f);
    EXPECT_EQ(a.GetLayerWeight(upper), 0.0f);
    // A weight of 0 does not leave the layer without a state.
    EXPECT_EQ(Current(a, upper), "Aim") << "each layer plays its own states";
}

TEST_F(AnimatorTest, EventsOfALayerFireOnlyWhileItWeighsSomething) {
    auto& a = Spawn(Body());
    auto& keys = a.gameObject.AddComponent<KeyPresses>();
    world.StepSeconds(2.0f);
    EXPECT_EQ(keys.presses, 0) << "the upper-body layer weighs 0";
    a.SetLayerWeight(1, 1.0f);
    world.StepSeconds(2.0f);
    // Two seconds are two cycles of the one-second state, with one event in each. Cycles passed at
    // weight 0 are not made up for.
    EXPECT_EQ(keys.presses, 2);
}

TEST_F(AnimatorTest, AnimationEventCallsItsHandlerAtItsTimeInEveryCycle) {
    auto c = std::make_shared<AnimatorController>();
    auto& press = c->AddLayer("Base").AddState("startBombPlant", 1.0f).SetLoop(true);
    press.AddEvent(0.5f, "KeyPress").AddEvent(0.25f, "Early");
    auto& a = Spawn(c);
    auto& keys = a.gameObject.AddComponent<KeyPresses>();
    std::vector<std::string> order;
    // Records the frame number, so the check below can prove the exact frame and not just the
    // count.
    a.SetEventHandler("Early", [&] { order.push_back("early@" + std::to_string(Time::FrameCount())); });

    world.Step(29);
    EXPECT_EQ(keys.presses, 0);
    world.Step();
    EXPECT_EQ(keys.presses, 1) << "at half of the one-second state";
    world.Step(60);
    EXPECT_EQ(keys.presses, 2);
    // 0.25 s is frame 15, and one cycle of 60 frames later comes frame 75.
    EXPECT_EQ(order, (std::vector<std::string>{"early@15", "early@75"}));

    a.speed = 2;  // the animator's own speed: a second of the state in half a second
    // Already halfway through a cycle, 30 frames at double speed play one whole second, passing
    // the early event and the key press once each.
    world.Step(30);
    EXPECT_EQ(keys.presses, 3);
    EXPECT_EQ(order.size(), 3u);

    // A destroyed handler is skipped, not called; the other one goes on.
    Destroy(keys);
    world.Step(30);
    EXPECT_EQ(order.size(), 4u);
    // A handler that was set and then destroyed is not reported as missing; that message is for
    // events that never had one.
    EXPECT_FALSE(Log::Contains("no handler for animation event 'KeyPress'"));
}

TEST_F(AnimatorTest, CrossFadeInFixedTimeFadesToTheNamedState) {
    auto& a = Spawn(Body());
    world.Step(10);
    a.CrossFadeInFixedTime("Die", 0.1f);
    EXPECT_EQ(Current(a), "Idle") << "the fade starts at the next update";
    // 0.1 s is six frames. During the fade the old state still counts as the current one and the
    // target as the next; they change over when it ends.
    world.Step();
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Die"));
    world.Step(5);
    EXPECT_FALSE(a.IsInTransition(0));
    auto info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Die"));
    // A state answers to its bare name and to its name with the layer in front, but not with
    // another layer's.
    EXPECT_TRUE(info.IsName("Base Layer.Die"));
    EXPECT_FALSE(info.IsName("Upper Body.Die"));
    // Six frames of fade are 0.1 s of the one-second Die, so the new state's clock starts with the
    // fade and not after it.
    EXPECT_NEAR(info.normalizedTime, 0.1f, 1e-4f) << "the new state played during the fade";
    EXPECT_EQ(a.GetNextAnimatorStateInfo(0).name, "");
}

TEST_F(AnimatorTest, RepeatedCrossFadesNeitherRestartNorDoubleTheFade) {
    auto& a = Spawn(Body());
    world.Step();
    notes.clear();
    for (int i = 0; i < 5; ++i) {
        // Asking again for the state already being faded to has no effect, so game code may ask in
        // each frame while the fade runs.
        a.CrossFadeInFixedTime("Die", 0.1f);  // asked again every frame of the fade
        world.Step();
    }
    // Eight frames in all, enough for one fade of six. Had the fifth request restarted it, the
    // fade would still be running here.
    world.Step(3);
    EXPECT_EQ(notes, (std::vector<std::string>{"enter die Die@0", "exit idle Idle@0"}));
    EXPECT_FALSE(a.IsInTransition(0));

    a.CrossFadeInFixedTime("Die", 0.0f);  // into the current state: starts it over
    world.Step();
    // Even when a state replaces itself, the new enter is heard before the old exit.
    EXPECT_EQ(notes, (std::vector<std::string>{"enter die Die@0", "exit idle Idle@0", "enter die Die@0",
                                               "exit die Die@0"}));
    // The restarted state already plays in the update that restarts it, hence one frame and not 0.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f / 60.0f, 1e-5f);
}

TEST_F(AnimatorTest, CrossFadeDurationIsAFractionOfTheCurrentStatesLength) {
    auto& a = Spawn(Body());  // Idle lasts 2 s: a fade of 0.25 takes half a second
    world.Step();
    a.CrossFade("Run", 0.25f);
    // A quarter of Idle's 2 s is 0.5 s, or 30 frames: 29 leave the fade one frame short.
    // CrossFadeInFixedTime would read the same number as seconds.
    world.Step(29);
    EXPECT_TRUE(a.IsInTransition(0));
    world.Step();
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_EQ(Current(a), "Run");
}

TEST_F(AnimatorTest, StateBehavioursHearEnterAsAFadeBeginsAndExitAsItEnds) {
    auto& a = Spawn(Body());
    world.Step();
    EXPECT_EQ(notes, (std::vector<std::string>{"enter idle Idle@0"}));

    a.SetTrigger("Jump");  // an instant transition: both in the same update
    world.Step();
    // Enter comes before exit even when both fall in one update, so a behaviour must not expect
    // the old state to have cleaned up first.
    EXPECT_EQ(notes,
              (std::vector<std::string>{"enter idle Idle@0", "enter jump Jump@0", "exit idle Idle@0"}));

    notes.clear();
    a.CrossFadeInFixedTime("Die", 0.1f);
    world.Step();
    EXPECT_EQ(notes, (std::vector<std::string>{"enter die Die@0"}));
    // Seven frames in all, past the six of the fade but far short of the jump's own 30, so the
    // exit comes from the fade.
    world.Step(6);
    EXPECT_EQ(notes, (std::vector<std::string>{"enter die Die@0", "exit jump Jump@0"}));
    EXPECT_NE(a.GetBehaviour<NoteState>(), nullptr);
}

TEST_F(AnimatorTest, EveryAnimatorHasItsOwnStateBehaviours) {
    auto body = Body();
    auto& first = Spawn(body);
    auto& second = Spawn(body);
    // The controller is shared, but each animator makes its own behaviour objects, so data kept in
    // one does not leak to another soldier.
    EXPECT_NE(first.GetBehaviour<NoteState>(), second.GetBehaviour<NoteState>());
    world.Step();
    // One enter of Idle from each animator.
    EXPECT_EQ(notes.size(), 2u);
}

TEST_F(AnimatorTest, ScaledTimeDrivesItSoTimeScaleZeroFreezesIt) {
    auto& a = Spawn(Body());
    world.Step(30);
    float before = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
    Time::SetTimeScale(0);
    world.Step(30);
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    Time::SetTimeScale(1);
    world.Step(30);
    // 60 frames counted and the 30 frozen ones did not.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);  // 1 s of a 2 s idle
}

TEST_F(AnimatorTest, ReenablingStartsOverUnlessTheStateIsKept) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "reset");
        auto& a = Spawn(Body());
        a.keepStateOnDisable = keep;
        world.Step();
        a.CrossFadeInFixedTime("Die", 0);
        a.SetInteger("MoveState", 4);
        world.Step();
        // Die and 4 both differ from the start values, so a reset and a kept state cannot be
        // mistaken for each other.
        ASSERT_EQ(Current(a), "Die");
        a.gameObject.SetActive(false);
        a.gameObject.SetActive(true);
        world.Step();
        EXPECT_EQ(Current(a), keep ? "Die" : "Idle");
        // Parameters share the state's fate: without keepStateOnDisable they fall back to their
        // defaults, and MoveState returns to 1.
        EXPECT_EQ(a.GetInteger("MoveState"), keep ? 4 : 1);
    }
}

TEST_F(AnimatorTest, UnknownNamesAreHarmlessAndLoggedOncePerName) {
    auto& a = Spawn(Body());
    // This animator has a handler for the key press, so the missing-handler message at the end
    // comes from `other`.
    a.gameObject.AddComponent<KeyPresses>();
    auto& other = Spawn(Body());
    for (int i = 0; i < 3; ++i) {
        a.SetFloat("Sped", 1.0f);
        a.SetTrigger("Jmp");
        EXPECT_FALSE(a.GetBool("Jmp"));
        a.CrossFadeInFixedTime("PickItm", 0.1f);
        // Writing the weight, reading it and asking for the state of a missing layer share one
        // message, so three rounds of three calls log it once.
        a.SetLayerWeight(5, 1.0f);
        EXPECT_EQ(a.GetLayerWeight(5), 0.0f);
        EXPECT_EQ(a.GetLayerIndex("Arms"), -1);
        EXPECT_EQ(a.GetCurrentAnimatorStateInfo(5).name, "");
    }
    // An event with no handler, heard every cycle.
    other.SetLayerWeight(1, 1.0f);
    // Three cycles of Aim, so the event finds no handler three times.
    world.StepSeconds(3.0f);
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(Log::Count("'Sped'"), 1);
    EXPECT_EQ(Log::Count("'Jmp'"), 1);
    EXPECT_EQ(Log::Count("'PickItm'"), 1);
    EXPECT_EQ(Log::Count("no layer 5"), 1);
    EXPECT_EQ(Log::Count("'Arms'"), 1);
    EXPECT_EQ(Log::Count("no handler for animation event 'KeyPress'"), 1);
}

TEST_F(AnimatorTest, BrokenDescriptionsAreReportedAndNeverTaken) {
    auto c = std::make_shared<AnimatorController>();
    auto& base = c->AddLayer("Base");
    base.AddState("Idle", 0.0f).SetLoop(true).AddTransition("Nowhere");
    base.AddState("Other").AddTransition("Idle").If("Missing");
    base.SetDefaultState("Absent");
    c->AddLayer("Empty", 1.0f);
    // Faults within a single call, such as the length or the default state, are reported while the
    // description is being built.
    EXPECT_TRUE(Log::Contains("a length must be positive"));
    EXPECT_TRUE(Log::Contains("no state 'Absent' to start in"));
    auto& a = Spawn(c);
    // Names used by transitions are checked when the controller is attached, since a transition
    // may name a state or parameter that is added later.
    EXPECT_TRUE(Log::Contains("no state 'Nowhere'"));
    EXPECT_TRUE(Log::Contains("no parameter 'Missing'"));
    world.StepSeconds(1.0f);
    // The bad default is dropped and the layer starts in its first state. The unknown target is
    // not followed even though that transition has no condition.
    EXPECT_EQ(Current(a), "Idle");
    EXPECT_EQ(Current(a, 1), "");
    // Asks the empty layer for a state of the base layer. Names are looked up within the given
    // layer, so the base layer does not move.
    a.CrossFadeInFixedTime("Other", 0, 1);
    world.Step();
    EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimatorTest, ACallbackMayReplaceTheControllerWhileItPlays) {
    auto& a = Spawn(Body());
    a.SetLayerWeight(1, 1.0f);
    int swaps = 0;
    a.SetEventHandler("KeyPress", [&] {
        ++swaps;
        // The animator held the last outside pointer to the old controller, so this swap can free
        // it in the middle of the update that is playing its states. The animator must keep what
        // it is using alive until the update is over.
        a.SetController(Body());
    });
    world.StepSeconds(0.5f);
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(a.GetLayerWeight(1), 0.0f) << "the new controller starts afresh";
    a.SetLayerWeight(1, 1.0f);
    world.StepSeconds(1.0f);
    // The handler was not set again, so handlers belong to the animator and survive a swap. The
    // second swap puts the weight back to 0, which keeps the rest of this second silent.
    EXPECT_EQ(swaps, 2);
    EXPECT_EQ(Current(a), "Idle");
}

TEST_F(AnimatorTest, WithoutAControllerEverythingIsHarmless) {
    auto& a = GameObject::Create("Bare").AddComponent<Animator>();
    a.SetBool("Run", true);
    a.CrossFade("Die", 0.1f);
    // With no controller there are no parameters to look up, so reads give the zero value.
    EXPECT_EQ(a.GetInteger("MoveState"), 0);
    EXPECT_FALSE(a.IsInTransition(0));
    // The update has to cope with having no layers at all.
    world.Step(3);
    EXPECT_EQ(a.LayerCount(), 0);
}

}  // namespace
