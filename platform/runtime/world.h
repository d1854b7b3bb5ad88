#pragma once
// The engine instance: owns every object and scene and runs the frame.
//
// Frame order: scene activation due → frame services → physics steps (each: physics-step
// hooks, simulation, trigger callbacks) → starts due → updates → routines waiting for a
// frame, seconds or a condition → timed calls → late updates → render → end-of-frame
// routines → deferred destroys.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/scene.h"

namespace engine {

namespace detail {

struct RoutineSlot {
    std::coroutine_handle<> root;     // owns the chain
    std::coroutine_handle<> current;  // innermost routine, the one to resume
    Behaviour* owner = nullptr;
    std::uint32_t generation = 0;
    bool active = false;
    bool running = false;  // inside resume right now
    bool stopRequested = false;
    bool finished = false;
};

struct TimedWait {
    double wake;
    std::uint64_t seq;
    std::uint32_t slot;
    std::uint32_t generation;
    std::int64_t frame;  // the frame it was registered in
    bool operator>(const TimedWait& o) const { return wake != o.wake ? wake > o.wake : seq > o.seq; }
};

struct FrameWait {
    std::uint32_t slot;
    std::uint32_t generation;
    std::int64_t frame;  // the frame it was registered in
};

struct ConditionWait {
    std::uint32_t slot;
    std::uint32_t generation;
    std::int64_t frame;
    bool (*test)(void*);
    void* context;
};

class Scheduler {
public:
    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    bool Running(RoutineHandle handle) const;
    void StopAllOf(Behaviour& owner);

    // Called by awaitables while the routine in `current` suspends.
    void WaitFrame(std::coroutine_handle<> h);
    void WaitSeconds(std::coroutine_handle<> h, float seconds, bool scaled);
    void WaitEndOfFrame(std::coroutine_handle<> h);
    void WaitCondition(std::coroutine_handle<> h, bool (*test)(void*), void* context);

    void RunFrameWaits();  // next-frame, seconds, unscaled seconds, conditions
    void RunEndOfFrame();
    std::size_t ActiveCount() const { return activeCount_; }
    void Clear();

    // The slot of the routine that is running now (for awaitables).
    std::uint32_t CurrentSlot() const { return runningStack_.empty() ? 0 : runningStack_.back(); }
    RoutineSlot& Slot(std::uint32_t i) { return slots_[i]; }

private:
    void Resume(std::uint32_t slot);
    void Release(std::uint32_t slot);
    void RunTimed(std::vector<TimedWait>& heap, double now);
    bool Matches(std::uint32_t slot, std::uint32_t generation) const {
        return slot < slots_.size() && slots_[slot].active && slots_[slot].generation == generation &&
               !slots_[slot].stopRequested;
    }

    std::vector<RoutineSlot> slots_{1};  // slot 0 is never used
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> runningStack_;
    // Lists are swapped with their processing twin each frame, so a steady frame
    // allocates nothing.
    std::vector<FrameWait> frameWaits_, endWaits_, processing_;
    std::vector<ConditionWait> conditions_, conditionsProcessing_;
    std::vector<TimedWait> scaledHeap_, unscaledHeap_, deferred_;
    std::uint64_t seq_ = 0;
    std::size_t activeCount_ = 0;
};

// Ordered list of behaviours with one per-frame hook; removal leaves a hole that is
// closed after the pass, so the order is the order of enabling.
class HookList {
public:
    void Add(Behaviour* b, int& index);
    void Remove(int& index);
    template <class F>
    void ForEach(F&& f) {
        ++iterating_;
        std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Behaviour* b = items_[i]) f(b);
        --iterating_;
        Compact();
    }
    std::size_t Size() const { return items_.size() - holes_; }

private:
    void Compact();
    std::vector<Behaviour*> items_;
    std::vector<int*> indices_;
    std::size_t holes_ = 0;
    int iterating_ = 0;
};

}  // namespace detail

enum class ServicePhase { FrameStart, BeforeUpdate, AfterLateUpdate, Render, FrameEnd };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool Exists();

    // Runs one frame of `unscaledDt` seconds.
    void Step(float unscaledDt);
    // Steps fixed frames until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float frameDt);
    void SetApplicationPaused(bool paused);

    // Physics installs itself here; called once per fixed step between the physics-step
    // hooks and the trigger callbacks it delivers itself.
    void SetPhysicsSimulation(std::function<void(float)> simulate);
    // Per-frame work of engine services (input, web, SDK doubles, rendering).
    int AddService(ServicePhase phase, std::function<void()> fn);
    void RemoveService(int id);

    detail::Scheduler& Scheduler() { return scheduler_; }
    std::size_t ObjectCount() const { return objects_.size(); }
    std::size_t HookCount(Hook h) const { return hookLists_[static_cast<int>(h)].Size(); }

    // --- internals used by objects, scenes and components ---
    GameObject& CreateObject(std::string name, Transform* parent);
    void OnActiveChanged(GameObject& go);
    void OnEnabledChanged(Behaviour& b);
    void OnComponentAdded(GameObject& go, Behaviour* b);
    void OnParentChanged(GameObject& go, Transform* oldParent);
    void DestroyLater(Object& obj, float delay);
    void DontDestroyOnLoad(GameObject& go);
    void BeginBuild();
    void EndBuild();
    bool Building() const { return buildDepth_ > 0; }
    void ScheduleInvoke(Behaviour& b, std::string name, std::function<void()> fn, float delay, float rate);
    void CancelInvokes(Behaviour& b, const std::string* name);
    bool HasInvoke(const Behaviour& b, const std::string* name) const;
    void VisitLoaded(const std::function<bool(GameObject&)>& visit);

    // Scenes.
    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder build;
    };
    void RegisterScene(std::string name, int buildIndex, SceneBuilder build);
    const SceneEntry* FindScene(std::string_view name) const;
    const SceneEntry* FindScene(int buildIndex) const;
    std::shared_ptr<AsyncLoad> LoadAsync(const SceneEntry& entry);
    void LoadNow(const SceneEntry& entry);
    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    int loadFrames = 10;

private:
    void Reconcile(GameObject& go);
    void ReconcileTree(GameObject& go);
    void ActivateBehaviour(Behaviour& b);
    void DeactivateBehaviour(Behaviour& b, bool objectInactive);
    void RunStarts();
    void RunFixedSteps();
    void RunInvokes();
    void RunServices(ServicePhase phase);
    void AdvanceLoads();
    void FlushDestroys();
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void RemoveRoot(GameObject& go);
    void AddRoot(GameObject& go, Scene& scene);
    void ClearScene(Scene& scene);
    void SetSceneRecursive(GameObject& go, Scene* scene);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // active and persistent
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    std::vector<SceneEntry> registry_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;

    detail::HookList hookLists_[static_cast<int>(Hook::Count)];
    std::vector<Behaviour*> pendingStarts_;
    detail::Scheduler scheduler_;

    struct InvokeEntry {
        Ref<Behaviour> target;
        std::string name;
        // Shared so a call can hold it while it runs (it may schedule more and move the list)
        // without copying the function, which would allocate on every repeat.
        std::shared_ptr<const std::function<void()>> fn;
        double due;
        float rate;
        std::uint64_t seq;
        bool cancelled = false;
    };
    std::vector<InvokeEntry> invokes_;
    std::uint64_t invokeSeq_ = 0;

    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<Object>> destroyQueue_;

    int buildDepth_ = 0;
    std::vector<GameObject*> builtObjects_;

    std::function<void(float)> physics_;
    double fixedAccumulator_ = 0;
    double fixedTime_ = 0;
    struct Service {
        int id;
        ServicePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    // Boxed so that a service may add or remove services while it runs.
    std::vector<std::unique_ptr<Service>> services_;
    int servicesRunning_ = 0;
    int nextServiceId_ = 1;
    bool shuttingDown_ = false;
};

}  // namespace engine
