/*
 * Runs routines in reusable slots and keeps the list of registered behaviours. Start binds a
 * routine to a slot and runs it to its first suspension; each wait queues the slot with its
 * generation and frame number, and the per-frame passes resume those that are due. Release raises
 * the generation, so waits and handles left from an ended routine no longer match and are dropped.
 * Resumed code can start or stop other routines, so slots and queues may change during any Resume.
 */
#include <algorithm>
#include <functional>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/runtime/world.h"

namespace engine::detail {

std::uint32_t SlotOf(std::coroutine_handle<> h);
void BindSlot(std::coroutine_handle<> h, std::uint32_t slot);

// On a refusal the routine parameter still owns the frame and destroys it on return. Otherwise the
// returned handle may already be dead, if the routine finished without suspending.
RoutineHandle Scheduler::Start(Behaviour& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.gameObject.ActiveInHierarchy() || owner.gameObject.IsDestroyPending()) {
        Log::Error("Coroutine couldn't be started because the game object '" + owner.gameObject.name +
                   "' is inactive");
        return {};
    }
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    auto h = routine.Release();
    RoutineSlot& s = slots_[slot];
    s.root = h;
    s.current = h;
    s.owner = &owner;
    // The generation rises here and again in Release: a handle made at 5 stops matching at 6, and
    // the next start uses 7. 0 is skipped because it marks an empty handle.
    if (++s.generation == 0) s.generation = 1;
    s.active = true;
    s.running = false;
    s.stopRequested = false;
    s.finished = false;
    BindSlot(h, slot);
    ++activeCount_;

    RoutineHandle handle{slot, s.generation};
    // Forget handles of routines that have ended, so the list stays short.
    auto& list = owner.routines_;
    if (list.size() >= 8) std::erase_if(list, [this](const RoutineHandle& r) { return !Running(r); });
    // Listed before the first run, so that a StopAllOf reached from inside the routine finds it.
    list.push_back(handle);
    Resume(slot);
    return handle;
}

bool Scheduler::Running(RoutineHandle handle) const {
    return handle.generation != 0 && Matches(handle.slot, handle.generation);
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!Running(handle)) return;
    RoutineSlot& s = slots_[handle.slot];
    if (s.running) {
        // It is on the stack right now: it is destroyed once it suspends.
        s.stopRequested = true;
        return;
    }
    Release(handle.slot);
}

void Scheduler::StopAllOf(Behaviour& owner) {
    // Moved out first, because destroying a frame can run code that changes the owner's list.
    auto list = std::move(owner.routines_);
    owner.routines_.clear();
    for (const auto& h : list) Stop(h);
}

// Resumes the innermost routine of the chain. Calls nest when a routine starts another, hence the
// stack.
void Scheduler::Resume(std::uint32_t slot) {
    {
        RoutineSlot& s = slots_[slot];
        s.running = true;
        runningStack_.push_back(slot);
        std::coroutine_handle<> h = s.current;
        h.resume();
    }
    runningStack_.pop_back();
    RoutineSlot& s = slots_[slot];  // the vector may have grown while it ran
    s.running = false;
    // The root is suspended by now, so its frame may be destroyed. A wait it queued before a stop
    // goes stale with the generation.
    if (s.finished || s.stopRequested) Release(slot);
}

// Destroying the root also destroys the children it is awaiting, as their Routine objects live in
// its frame. The slot is reset and freed first because destructors may re-enter the scheduler; s
// must not be used after that.
void Scheduler::Release(std::uint32_t slot) {
    RoutineSlot& s = slots_[slot];
    if (!s.active) return;
    s.active = false;
    if (++s.generation == 0) s.generation = 1;
    auto root = s.root;
    s.root = {};
    s.current = {};
    s.owner = nullptr;
    --activeCount_;
    freeSlots_.push_back(slot);
    // Destroying the frame may run destructors that stop other routines.
    if (root) root.destroy();
}

void Scheduler::WaitFrame(std::coroutine_handle<> h) {
    std::uint32_t slot = SlotOf(h);
    // Slot 0 means the routine was never bound by Start.
    if (!slot) return;
    frameWaits_.push_back({slot, slots_[slot].generation, Time::FrameCount()});
}

// At time 10.0 a wait of 0.5 is stored with wake 10.5, and a wait of -1 with 10.0.
void Scheduler::WaitSeconds(std::coroutine_handle<> h, float seconds, bool scaled) {
    std::uint32_t slot = SlotOf(h);
    if (!slot) return;
    double now = scaled ? Time::ScaledTime() : Time::UnscaledTime();
    auto& heap = scaled ? scaledHeap_ : unscaledHeap_;
    // A wait never ends in the frame it began, however short.
    heap.push_back(
        {now + std::max(0.0f, seconds), ++seq_, slot, slots_[slot].generation, Time::FrameCount()});
    // std::greater keeps the earliest wake at the front, where RunTimed looks.
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
}

void Scheduler::WaitEndOfFrame(std::coroutine_handle<> h) {
    std::uint32_t slot = SlotOf(h);
    if (!slot) return;
    endWaits_.push_back({slot, slots_[slot].generation, Time::FrameCount()});
}

void Scheduler::WaitCondition(std::coroutine_handle<> h, bool (*test)(void*), void* context) {
    std::uint32_t slot = SlotOf(h);
    if (!slot) return;
    conditions_.push_back({slot, slots_[slot].generation, Time::FrameCount(), test, context});
}

void Scheduler::RunTimed(std::vector<TimedWait>& heap, double now) {
    std::int64_t frame = Time::FrameCount();
    deferred_.clear();
    while (!heap.empty() && heap.front().wake <= now) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
        TimedWait w = heap.back();
        heap.pop_back();
        if (!Matches(w.slot, w.generation)) continue;
        if (w.frame >= frame) {
            // Set aside until the loop ends; pushed back now, it would be popped again at once,
            // without end.
            deferred_.push_back(w);
            continue;
        }
        Resume(w.slot);
    }
    for (const auto& w : deferred_) {
        heap.push_back(w);
        std::push_heap(heap.begin(), heap.end(), std::greater<>{});
    }
}

void Scheduler::RunFrameWaits() {
    std::int64_t frame = Time::FrameCount();

    // Swapped so that a resumed routine can queue its next wait without growing the vector being
    // walked. RunEndOfFrame shares processing_, so neither pass may run inside the other.
    processing_.swap(frameWaits_);
    for (const auto& w : processing_) {
        if (!Matches(w.slot, w.generation)) continue;
        // A wait made in frame 7 is kept by a pass in frame 7 and resumed in frame 8.
        if (w.frame >= frame) {
            frameWaits_.push_back(w);
            continue;
        }
        Resume(w.slot);
    }
    processing_.clear();

    RunTimed(scaledHeap_, Time::ScaledTime());
    RunTimed(unscaledHeap_, Time::UnscaledTime());

    conditionsProcessing_.swap(conditions_);
    for (const auto& c : conditionsProcessing_) {
        // Checked before the test, whose context lies in the routine's frame and is gone after
        // Release.
        if (!Matches(c.slot, c.generation)) continue;
        if (c.frame >= frame || !c.test(c.context)) {
            // The test itself may have stopped the routine; its wait is then dropped.
            if (Matches(c.slot, c.generation)) conditions_.push_back(c);
            continue;
        }
        Resume(c.slot);
    }
    conditionsProcessing_.clear();
}

void Scheduler::RunEndOfFrame() {
    // Routines that await the frame's end again land in the swapped-in list and run in the next
    // pass.
    processing_.swap(endWaits_);
    for (const auto& w : processing_)
        if (Matches(w.slot, w.generation)) Resume(w.slot);
    processing_.clear();
}

void Scheduler::Clear() {
    // Call with no routine on the stack, since Release destroys frames at once. The slots stay,
    // with raised generations, so old handles remain inert.
    for (std::uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].active) Release(i);
    frameWaits_.clear();
    endWaits_.clear();
    conditions_.clear();
    scaledHeap_.clear();
    unscaledHeap_.clear();
}

// --- HookList ---

void HookList::Add(Behaviour* b, int& index) {
    if (index >= 0) return;
    index = static_cast<int>(items_.size());
    items_.push_back(b);
    // The list writes through this address when it compacts, so index must not move while
    // registered.
    indices_.push_back(&index);
}

void HookList::Remove(int& index) {
    if (index < 0) return;
    auto i = static_cast<std::size_t>(index);
    // Leaves a hole so that the other positions hold during an iteration.
    items_[i] = nullptr;
    indices_[i] = nullptr;
    index = -1;
    ++holes_;
    // With 10 items, 5 holes are left alone and the sixth triggers compaction.
    if (!iterating_ && holes_ * 2 > items_.size()) Compact();
}

void HookList::Compact() {
    if (iterating_ || holes_ == 0) return;
    std::size_t w = 0;
    // Keeps the order and tells each owner its new place: in A, hole, B the index of B goes from 2
    // to 1.
    for (std::size_t r = 0; r < items_.size(); ++r) {
        if (!items_[r]) continue;
        items_[w] = items_[r];
        indices_[w] = indices_[r];
        *indices_[w] = static_cast<int>(w);
        ++w;
    }
    items_.resize(w);
    indices_.resize(w);
    holes_ = 0;
}

}  // namespace engine::detail
