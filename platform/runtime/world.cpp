/*
 * Runs the engine frame and carries objects from creation through waking, starting and
 * destruction. A single World sits behind g_current, and SceneManager, BuildScope, Instantiate and
 * Destroy all forward to it. Changes to activity, parent, enabled state or components end in
 * Reconcile, which compares each behaviour's flags with its object's state and fires the callbacks
 * that are due. Callbacks can change the world while it is being walked, so loops re-check Ref
 * handles, take sizes up front or leave holes to close later. Destruction is queued and carried
 * out by FlushDestroys, at the end of a frame or when a scene is cleared.
 */
#include "platform/runtime/world.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"

namespace engine {

namespace {
World* g_current = nullptr;
}  // namespace

// Creates two scenes that live as long as the world. Loading a scene clears and refills the active
// one, so a Scene pointer stays valid across loads, while the persistent one is left alone until
// shutdown.
World::World() {
    if (g_current) {
        std::fputs("engine: only one World may exist at a time\n", stderr);
        std::abort();
    }
    g_current = this;
    Time::Driver::Reset();
    scenes_.push_back(std::make_unique<Scene>());
    active_ = scenes_.back().get();
    active_->name_ = "";
    active_->loaded_ = true;
    scenes_.push_back(std::make_unique<Scene>());
    persistent_ = scenes_.back().get();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->loaded_ = true;
}

// Clears the scenes while g_current is still set, because OnDisable and OnDestroy callbacks may
// reach World::Current(). The extra flush handles objects that those callbacks queued.
World::~World() {
    shuttingDown_ = true;
    ClearScene(*active_);
    ClearScene(*persistent_);
    FlushDestroys();
    scheduler_.Clear();
    objects_.clear();
    g_current = nullptr;
}

World& World::Current() {
    if (!g_current) {
        std::fputs("engine: no World exists\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool World::Exists() {
    return g_current != nullptr;
}

// --- frame ---

void World::Step(float unscaledDt) {
    Time::Driver::BeginFrame(unscaledDt);
    // Loads advance first, so the behaviours of a scene activated here can get their Start and
    // first Update within this same frame.
    AdvanceLoads();
    RunServices(ServicePhase::FrameStart);
    RunFixedSteps();
    RunStarts();
    RunServices(ServicePhase::BeforeUpdate);
    hookLists_[int(Hook::Update)].ForEach([](Behaviour* b) { b->Update(); });
    scheduler_.RunFrameWaits();
    RunInvokes();
    hookLists_[int(Hook::LateUpdate)].ForEach([](Behaviour* b) { b->LateUpdate(); });
    RunServices(ServicePhase::AfterLateUpdate);
    RunServices(ServicePhase::Render);
    scheduler_.RunEndOfFrame();
    RunServices(ServicePhase::FrameEnd);

    double now = Time::ScaledTime();
    // Expired timers are moved to the destroy queue just before the flush, so the object goes in
    // the frame its time runs out. Entries whose target has already died are dropped as well.
    if (!delayedDestroys_.empty()) {
        for (auto& d : delayedDestroys_)
            if (d.due <= now && d.target) DestroyLater(*d.target, 0.0f);
        std::erase_if(delayedDestroys_, [now](const DelayedDestroy& d) { return d.due <= now || !d.target; });
    }
    FlushDestroys();
}

void World::StepSeconds(float seconds, float frameDt) {
    // Rounds to the nearest whole number of frames and runs at least one. For example, 0.1 seconds
    // at 0.03 per frame gives 3 frames, or 0.09 seconds.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / frameDt)));
    for (int i = 0; i < frames; ++i) Step(frameDt);
}

void World::RunFixedSteps() {
    // Turns variable frame time into fixed steps and carries the remainder over. With a step of
    // 0.02 and a frame of 0.05, two steps run and 0.01 waits for the next frame.
    float step = Time::FixedDeltaTime();
    fixedAccumulator_ += Time::DeltaTime();
    // Bound the catch-up so a long frame cannot spiral.
    int guard = 0;
    // The small tolerance keeps a step from slipping to the next frame when rounding leaves the
    // accumulator a hair short.
    while (fixedAccumulator_ + 1e-9 >= step && guard++ < 64) {
        fixedAccumulator_ -= step;
        fixedTime_ += step;
        Time::Driver::BeginFixedStep(fixedTime_);
        hookLists_[int(Hook::FixedUpdate)].ForEach([](Behaviour* b) { b->FixedUpdate(); });
        if (physics_) physics_(step);
        Time::Driver::EndFixedStep();
    }
    // Once 64 steps have run, the remaining backlog is dropped instead of being carried into the
    // next frame.
    if (guard >= 64) fixedAccumulator_ = 0;
}

// Calls Start on the behaviours that were waiting when the pass began. The count is taken first,
// so one enabled during a Start call is appended past n and waits for the next frame.
void World::RunStarts() {
    std::size_t n = pendingStarts_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = pendingStarts_[i];
        // DeactivateBehaviour blanks an entry instead of erasing it, which keeps the indices of
        // this loop valid when a Start disables a behaviour further along.
        if (!b) continue;
        pendingStarts_[i] = nullptr;
        // The flags and hook lists are settled before Start runs, so a Start that disables its own
        // behaviour finds it registered and can take it out again.
        b->startPending_ = false;
        b->started_ = true;
        for (int h = 0; h < int(Hook::Count); ++h)
            if (b->hooks_ & (1 << h)) hookLists_[h].Add(b, b->hookIndex_[h]);
        b->Start();
    }
    // Removes the processed front part, then the holes left among the newcomers.
    pendingStarts_.erase(pendingStarts_.begin(), pendingStarts_.begin() + static_cast<std::ptrdiff_t>(n));
    std::erase(pendingStarts_, nullptr);
}

void World::RunServices(ServicePhase phase) {
    // Counts nested passes. While it is above zero, services are merely flagged as removed,
    // because erasing them would shift the indices of a running loop.
    ++servicesRunning_;
    // A service added during this pass is beyond n and is first considered by the next RunServices
    // call. One added at FrameStart for the Render phase therefore still runs this frame.
    std::size_t n = services_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Service* s = services_[i].get();
        if (s->phase == phase && !s->removed) s->fn();
    }
    if (--servicesRunning_ == 0)
        std::erase_if(services_, [](const std::unique_ptr<Service>& s) { return s->removed; });
}

int World::AddService(ServicePhase phase, std::function<void()> fn) {
    int id = nextServiceId_++;
    services_.push_back(std::make_unique<Service>(Service{id, phase, std::move(fn)}));
    return id;
}

// The flag takes effect at once, even for a service later in the current pass. An unknown id does
// nothing.
void World::RemoveService(int id) {
    for (auto& s : services_)
        if (s->id == id) s->removed = true;
    if (servicesRunning_ == 0)
        std::erase_if(services_, [](const std::unique_ptr<Service>& s) { return s->removed; });
}

void World::SetPhysicsSimulation(std::function<void(float)> simulate) {
    physics_ = std::move(simulate);
}

void World::SetApplicationPaused(bool paused) {
    VisitLoaded([paused](GameObject& go) {
        // Returning true means carry on with the walk, here without calling anything on an
        // inactive object.
        if (!go.ActiveInHierarchy()) return true;
        for (const auto& c : go.Components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->enabledState_)
                b->OnApplicationPause(paused);
        return true;
    });
}

// --- timed calls ---

void World::ScheduleInvoke(Behaviour& b, std::string name, std::function<void()> fn, float delay,
                           float rate) {
    // The due time is in scaled time and a negative delay counts as zero. The sequence number
    // breaks ties, so calls due at the same moment run in the order they were scheduled.
    invokes_.push_back({Ref<Behaviour>(&b), std::move(name),
                        std::make_shared<const std::function<void()>>(std::move(fn)),
                        Time::ScaledTime() + std::max(0.0f, delay), rate, ++invokeSeq_});
}

void World::CancelInvokes(Behaviour& b, const std::string* name) {
    // Marks entries without erasing them, since a running call may cancel others while RunInvokes
    // is going through the list. A null name cancels everything for the behaviour.
    for (auto& e : invokes_)
        if (e.target == &b && (!name || e.name == *name)) e.cancelled = true;
}

bool World::HasInvoke(const Behaviour& b, const std::string* name) const {
    // RunInvokes marks a one-shot entry as cancelled before calling it, so from inside its own
    // call that entry no longer counts.
    for (const auto& e : invokes_)
        if (!e.cancelled && e.target.Get() == &b && (!name || e.name == *name)) return true;
    return false;
}

void World::RunInvokes() {
    if (invokes_.empty()) return;
    double now = Time::ScaledTime();
    // Calls scheduled during the pass get a higher number and wait, so a call that reschedules
    // itself with no delay cannot loop forever.
    std::uint64_t seqLimit = invokeSeq_;
    // The list is searched again after every call, because the call may have added or cancelled
    // entries.
    for (;;) {
        // The earliest due call scheduled before this pass began.
        int best = -1;
        for (std::size_t i = 0; i < invokes_.size(); ++i) {
            const auto& e = invokes_[i];
            if (e.cancelled || e.seq > seqLimit || e.due > now) continue;
            if (best < 0 || e.due < invokes_[best].due ||
                (e.due == invokes_[best].due && e.seq < invokes_[best].seq))
                best = static_cast<int>(i);
        }
        if (best < 0) break;
        auto& e = invokes_[static_cast<std::size_t>(best)];
        if (!e.target) {
            e.cancelled = true;
            continue;
        }
        // Holds the function and finishes all changes to the entry before the call, because
        // scheduling from inside it can reallocate the list and leave e dangling.
        auto fn = e.fn;
        if (e.rate > 0) {
            // The next due time builds on the last one, not on now, so the rhythm does not drift.
            // With rate 0.1, due 1.0 and now 1.35, the call runs once and becomes due at 1.1;
            // later passes catch up one call at a time.
            e.due += e.rate;
            e.seq = ++invokeSeq_;  // the next repeat waits for a later pass
        } else {
            e.cancelled = true;
        }
        (*fn)();
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled || !e.target; });
}

// --- objects ---

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(GameObject::Token{}, std::move(name));
    GameObject& go = *owned;
    objects_.push_back(std::move(owned));
    // Inside a build scope the object stays unbuilt, and Reconcile wakes nothing on it until
    // EndBuild.
    go.built_ = buildDepth_ == 0;
    if (buildDepth_ > 0) builtObjects_.push_back(&go);
    if (parent) {
        go.transformStorage_.parent_ = parent;
        parent->children_.push_back(&go.transformStorage_);
        SetSceneRecursive(go, parent->gameObject.scene_);
    } else {
        AddRoot(go, *active_);
    }
    ReconcileTree(go);
    return go;
}

// Also moves the whole tree below go to the scene, so every object in a tree shares the scene of
// its root.
void World::AddRoot(GameObject& go, Scene& scene) {
    scene.roots_.push_back(&go);
    SetSceneRecursive(go, &scene);
}

void World::RemoveRoot(GameObject& go) {
    if (!go.scene_) return;
    auto& roots = go.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
}

void World::SetSceneRecursive(GameObject& go, Scene* scene) {
    go.scene_ = scene;
    for (Transform* c : go.transformStorage_.children_) SetSceneRecursive(c->gameObject, scene);
}

void World::OnParentChanged(GameObject& go, Transform* oldParent) {
    // Expects the transform to hold its new parent already. RemoveRoot must run while scene_ still
    // names the old scene, since that is where it looks for the entry.
    Transform* parent = go.transformStorage_.parent_;
    if (!oldParent) RemoveRoot(go);
    if (parent)
        SetSceneRecursive(go, parent->gameObject.scene_);
    else
        AddRoot(go, go.scene_ ? *go.scene_ : *active_);
    ReconcileTree(go);
}

void World::OnActiveChanged(GameObject& go) {
    ReconcileTree(go);
}

void World::OnEnabledChanged(Behaviour& b) {
    // The enabled flag of a behaviour does not affect child objects, so there is no need to walk
    // the tree.
    Reconcile(b.gameObject);
}

void World::OnComponentAdded(GameObject& go, Behaviour* b) {
    if (b) Reconcile(go);
}

void World::ReconcileTree(GameObject& go) {
    Transform* parent = go.transformStorage_.parent_;
    // The parent's value must be up to date here, which is why the recursion goes from the top
    // down. An object with activeSelf_ set under an inactive parent comes out inactive.
    go.activeInHierarchy_ = go.activeSelf_ && (!parent || parent->gameObject.activeInHierarchy_);
    Ref<GameObject> self(&go);
    Reconcile(go);
    if (!self) return;
    // Children may be added or moved by the callbacks; walk a copy and re-check each.
    std::vector<Ref<GameObject>> children;
    children.reserve(go.transformStorage_.children_.size());
    for (Transform* c : go.transformStorage_.children_) children.emplace_back(&c->gameObject);
    for (auto& c : children)
        if (c && c->transformStorage_.parent_ == &go.transformStorage_) ReconcileTree(*c);
}

// Brings every behaviour on the object in line with its flags. It may be re-entered from the
// callbacks it fires, so each flag is set before its callback runs. The loop uses an index because
// a callback may add components and reallocate the vector.
void World::Reconcile(GameObject& go) {
    Ref<GameObject> self(&go);
    for (std::size_t i = 0; self && i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (!b || b->IsDestroyPending()) continue;
        Ref<Behaviour> alive(b);
        bool live = go.activeInHierarchy_ && go.built_;
        if (live) {
            // Awake depends on the object being live, not on the behaviour being enabled, so a
            // disabled behaviour still gets it. The flag is set first so that a nested Reconcile
            // does not call it twice.
            if (!b->awoken_) {
                b->awoken_ = true;
                b->Awake();
                if (!self || !alive) continue;
                // Awake may have deactivated the object, so the earlier answer can be stale.
                live = go.activeInHierarchy_ && go.built_;
            }
            if (live && b->enabled_ && !b->enabledState_)
                ActivateBehaviour(*b);
            else if (b->enabledState_ && (!live || !b->enabled_))
                DeactivateBehaviour(*b, !live);
        } else if (b->enabledState_) {
            DeactivateBehaviour(*b, true);
        } else if (!go.activeInHierarchy_) {
            // Disabling a behaviour leaves its routines running, whereas an inactive object stops
            // them. This catches routines of a behaviour that was already disabled when the object
            // went inactive.
            scheduler_.StopAllOf(*b);
        }
    }
}

// A behaviour that wants Start joins the hook lists when Start is called, so no update reaches it
// earlier. One that has already started rejoins at once, at the end of each list.
void World::ActivateBehaviour(Behaviour& b) {
    b.enabledState_ = true;
    if (b.started_) {
        for (int h = 0; h < int(Hook::Count); ++h)
            if (b.hooks_ & (1 << h)) hookLists_[h].Add(&b, b.hookIndex_[h]);
    } else if (b.wantsStart_) {
        if (!b.startPending_) {
            b.startPending_ = true;
            pendingStarts_.push_back(&b);
        }
    } else {
        // Nothing to start: it joins its lists at once.
        b.started_ = true;
        for (int h = 0; h < int(Hook::Count); ++h)
            if (b.hooks_ & (1 << h)) hookLists_[h].Add(&b, b.hookIndex_[h]);
    }
    b.OnEnable();
}

void World::DeactivateBehaviour(Behaviour& b, bool objectInactive) {
    b.enabledState_ = false;
    // Every list is tried whatever hooks_ says, so Remove has to accept an index that is not in
    // use.
    for (int h = 0; h < int(Hook::Count); ++h) hookLists_[h].Remove(b.hookIndex_[h]);
    // started_ is still false in this case, so enabling the behaviour again queues its Start anew.
    if (b.startPending_) {
        b.startPending_ = false;
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), &b, static_cast<Behaviour*>(nullptr));
    }
    if (objectInactive) scheduler_.StopAllOf(b);
    b.OnDisable();
}

// --- building ---

void World::BeginBuild() {
    ++buildDepth_;
}

void World::EndBuild() {
    // Scopes nest, and the outermost one does the waking. An Instantiate inside a scene builder
    // therefore leaves its objects asleep until the scene is complete.
    if (--buildDepth_ > 0) return;
    std::vector<Ref<GameObject>> built;
    built.reserve(builtObjects_.size());
    // The list is moved into weak handles and emptied before any callback runs, since a callback
    // may destroy these objects or open a build scope of its own.
    for (GameObject* go : builtObjects_) built.emplace_back(go);
    builtObjects_.clear();
    // All objects are marked before the first one wakes, so that when ReconcileTree goes down from
    // a parent its children are live too.
    for (auto& go : built)
        if (go) go->built_ = true;
    // Wake each new tree from its top, parents before children, in creation order.
    for (auto& go : built) {
        if (!go) continue;
        Transform* parent = go->transformStorage_.parent_;
        // An object is a top if its parent is not part of this build. For a new root R with child
        // C, R is woken and reaches C by recursion; an R placed under an existing object is still
        // a top.
        bool top = !parent;
        if (parent) {
            top = true;
            for (auto& other : built)
                if (other.Get() == &parent->gameObject) {
                    top = false;
                    break;
                }
        }
        if (top) ReconcileTree(*go);
    }
}

// --- destroy ---

void World::DestroyLater(Object& obj, float delay) {
    // A timed request does not mark the object as pending, so it keeps working normally and can
    // still be destroyed sooner by another request.
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<Object>(&obj), Time::ScaledTime() + delay});
        return;
    }
    // A repeated request is ignored, so an object is queued once.
    if (obj.destroyPending_) return;
    obj.destroyPending_ = true;
    destroyQueue_.emplace_back(&obj);
}

void World::FlushDestroys() {
    // OnDestroy may queue more objects, and each round handles those queued in the round before.
    // The limit stops callbacks that keep creating and destroying; whatever is left stays queued
    // for the next flush.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : queue) {
            Object* o = r.Get();
            // The object may already have gone along with a parent earlier in this queue.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return go->dead_; });
    }
}

void World::DestroyNow(GameObject& root) {
    // Collect the tree, parents first.
    std::vector<GameObject*> tree{&root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (Transform* c : tree[i]->transformStorage_.children_) tree.push_back(&c->gameObject);
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());

    // The whole tree is disabled before the first OnDestroy, so none of those callbacks finds a
    // part of the tree still enabled and yet to be shut down.
    for (auto& go : refs) {
        if (!go) continue;
        go->destroyPending_ = true;
        for (std::size_t i = 0; go && i < go->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
            if (!b) continue;
            if (b->enabledState_)
                DeactivateBehaviour(*b, true);
            else
                scheduler_.StopAllOf(*b);
        }
    }
    for (auto& go : refs) {
        if (!go) continue;
        for (std::size_t i = 0; go && i < go->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
            // A behaviour that never had Awake gets no OnDestroy, and clearing the flag first
            // prevents a second call.
            if (b && b->awoken_) {
                b->awoken_ = false;
                b->OnDestroy();
            }
        }
    }
    // Unlink and mark: the storage pass frees them.
    if (root.transformStorage_.parent_) {
        auto& siblings = root.transformStorage_.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transformStorage_),
                       siblings.end());
        root.transformStorage_.parent_ = nullptr;
    } else {
        RemoveRoot(root);
    }
    // Objects are freed only by the storage pass, so the raw pointers are still good.
    for (GameObject* go : tree) {
        if (go->dead_) continue;
        for (auto& c : go->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                for (int h = 0; h < int(Hook::Count); ++h) hookLists_[h].Remove(b->hookIndex_[h]);
                scheduler_.StopAllOf(*b);
            }
            // Clearing the control target makes every Ref read as null from here on, although the
            // memory remains until FlushDestroys erases the dead objects.
            c->control_->target = nullptr;
        }
        // The transform is stored in the game object itself and not in components_, so its handle
        // is cleared separately.
        go->transformStorage_.control_->target = nullptr;
        go->control_->target = nullptr;
        go->dead_ = true;
    }
}

void World::DestroyComponentNow(Component& c) {
    GameObject& go = c.gameObject;
    if (go.dead_) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        Ref<Behaviour> alive(b);
        if (b->enabledState_) DeactivateBehaviour(*b, true);
        scheduler_.StopAllOf(*b);
        if (alive && b->awoken_) {
            b->awoken_ = false;
            b->OnDestroy();
        }
        if (!alive) return;
        // The hook lists hold raw pointers to the behaviour and its index, so it must be out of
        // them before the erase below frees it.
        for (int h = 0; h < int(Hook::Count); ++h) hookLists_[h].Remove(b->hookIndex_[h]);
    }
    auto& list = go.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::ClearScene(Scene& scene) {
    auto roots = scene.roots_;
    // Queuing all roots and flushing at once means that the old objects have had OnDestroy before
    // LoadNow builds new ones.
    for (GameObject* go : roots) DestroyLater(*go, 0.0f);
    FlushDestroys();
}

void World::DontDestroyOnLoad(GameObject& go) {
    GameObject* root = &go.transformStorage_.Root()->gameObject;
    if (root != &go)
        Log::Warning("DontDestroyOnLoad: '" + go.name + "' is not a root; its root is kept instead");
    if (root->scene_ == persistent_) return;
    // Must come before AddRoot, which overwrites the scene_ that RemoveRoot searches.
    RemoveRoot(*root);
    AddRoot(*root, *persistent_);
}

// Visits parents before children, the active scene first and then the persistent one, including
// inactive objects. A false from visit ends the whole walk, not just the current branch.
void World::VisitLoaded(const std::function<bool(GameObject&)>& visit) {
    std::function<bool(GameObject&)> walk = [&](GameObject& go) {
        if (go.dead_) return true;
        if (!visit(go)) return false;
        for (Transform* c : go.transformStorage_.children_)
            if (!walk(c->gameObject)) return false;
        return true;
    };
    for (Scene* s : {active_, persistent_})
        for (GameObject* go : s->roots_)
            if (!walk(*go)) return;
}

// --- scenes ---

void World::RegisterScene(std::string name, int buildIndex, SceneBuilder build) {
    // Drops entries that share either key, so both lookups stay unambiguous. Registering A at
    // index 2 removes both an A at index 1 and a B at index 2. Pointers from FindScene do not
    // survive this call.
    std::erase_if(registry_,
                  [&](const SceneEntry& e) { return e.name == name || e.buildIndex == buildIndex; });
    registry_.push_back({std::move(name), buildIndex, std::move(build)});
}

const World::SceneEntry* World::FindScene(std::string_view name) const {
    for (const auto& e : registry_)
        if (e.name == name) return &e;
    return nullptr;
}

const World::SceneEntry* World::FindScene(int buildIndex) const {
    for (const auto& e : registry_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

std::shared_ptr<AsyncLoad> World::LoadAsync(const SceneEntry& entry) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneName_ = entry.name;
    // The index is kept rather than a pointer to the entry, because the registry may change before
    // activation.
    load->buildIndex_ = entry.buildIndex;
    loads_.push_back(load);
    return load;
}

void World::AdvanceLoads() {
    if (loads_.empty()) return;
    // One load advances at a time, so a load that is held back from activating also holds up those
    // behind it.
    auto load = loads_.front();
    // The exact comparison works because the same literal is assigned below. With loadFrames at
    // 10, progress grows by 0.09 per frame, reaches 0.9 on the tenth and activates on the eleventh
    // at the earliest.
    if (load->progress_ == 0.9f && load->allowActivation_) {
        // Taken off the list before loading, as callbacks during the load may request further
        // loads and change the list.
        loads_.erase(loads_.begin());
        if (const SceneEntry* entry = FindScene(load->buildIndex_)) LoadNow(*entry);
        load->progress_ = 1.0f;
        load->done_ = true;
        return;
    }
    if (load->framesLoaded_ < loadFrames) {
        ++load->framesLoaded_;
        load->progress_ = load->framesLoaded_ >= loadFrames ? 0.9f
                                                            : 0.9f * static_cast<float>(load->framesLoaded_) /
                                                                  static_cast<float>(loadFrames);
    } else {
        load->progress_ = 0.9f;
    }
}

void World::LoadNow(const SceneEntry& entry) {
    ClearScene(*active_);
    active_->name_ = entry.name;
    active_->buildIndex_ = entry.buildIndex;
    active_->loaded_ = true;
    {
        // The inner block ends the build scope before the event below, so unless an outer scope is
        // open, listeners see objects that have already had Awake.
        BuildScope scope;
        if (entry.build) entry.build(*active_);
    }
    Trace::Emit("scene_loaded", {{"scene", entry.name}, {"index", entry.buildIndex}});
    SceneManager::sceneLoaded.Invoke(active_);
}

// --- free functions and the scene manager ---

Event<Scene*> SceneManager::sceneLoaded;

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder build) {
    World::Current().RegisterScene(std::move(name), buildIndex, std::move(build));
}
bool SceneManager::IsRegistered(std::string_view name) {
    return World::Current().FindScene(name) != nullptr;
}
int SceneManager::BuildIndexOf(std::string_view name) {
    auto* e = World::Current().FindScene(name);
    return e ? e->buildIndex : -1;
}
std::string SceneManager::NameOfBuildIndex(int buildIndex) {
    auto* e = World::Current().FindScene(buildIndex);
    return e ? e->name : std::string();
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(std::string_view name) {
    auto* e = World::Current().FindScene(name);
    if (!e) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    return World::Current().LoadAsync(*e);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(int buildIndex) {
    auto* e = World::Current().FindScene(buildIndex);
    if (!e) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: not registered");
        return nullptr;
    }
    return World::Current().LoadAsync(*e);
}

// Loads at once, inside the call: the old scene's objects are destroyed before this returns,
// including the caller's own if it belongs to that scene.
bool SceneManager::Load(std::string_view name) {
    auto* e = World::Current().FindScene(name);
    if (!e) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
        return false;
    }
    World::Current().LoadNow(*e);
    return true;
}

bool SceneManager::Load(int buildIndex) {
    auto* e = World::Current().FindScene(buildIndex);
    if (!e) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded: not registered");
        return false;
    }
    World::Current().LoadNow(*e);
    return true;
}

Scene& SceneManager::ActiveScene() {
    return World::Current().ActiveScene();
}
int SceneManager::ActiveBuildIndex() {
    return World::Current().ActiveScene().BuildIndex();
}
void SceneManager::DontDestroyOnLoad(GameObject& object) {
    World::Current().DontDestroyOnLoad(object);
}
void SceneManager::SetLoadFrames(int frames) {
    // At least one frame, as AdvanceLoads divides by this number. Loads already under way use the
    // new value too.
    World::Current().loadFrames = std::max(1, frames);
}

BuildScope::BuildScope() {
    World::Current().BeginBuild();
}
BuildScope::~BuildScope() {
    World::Current().EndBuild();
}

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    // Keeps the object asleep until it has its parent and place, so Awake sees the final position.
    // The scope closes on return, so the caller receives an awake object unless an outer scope is
    // open or the object is inactive.
    BuildScope scope;
    GameObject& go = prefab.build ? prefab.build() : GameObject::Create(prefab.name);
    if (parent) go.transform.SetParent(parent, false);
    go.transform.SetPosition(position);
    go.transform.SetRotation(rotation);
    return go;
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    BuildScope scope;
    GameObject& go = prefab.build ? prefab.build() : GameObject::Create(prefab.name);
    if (parent) go.transform.SetParent(parent, false);
    return go;
}

void Destroy(GameObject& object, float delay) {
    World::Current().DestroyLater(object, delay);
}
void Destroy(Component& component, float delay) {
    // The transform is part of the game object's own storage, so it cannot be removed on its own.
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("Destroying the transform is not allowed; destroy the game object instead");
        return;
    }
    World::Current().DestroyLater(component, delay);
}

namespace detail {
void VisitLoadedObjects(const std::function<bool(GameObject&)>& visit) {
    World::Current().VisitLoaded(visit);
}
}  // namespace detail

}  // namespace engine
