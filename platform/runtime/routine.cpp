/*
 * Connects Routine coroutines and their awaitables to the current world's scheduler. Awaiting a
 * child passes the parent's slot down and runs the child at once; when the child ends, control
 * goes straight back to the parent. The timed, frame and condition awaitables only queue the
 * handle, and the scheduler resumes it later.
 */
#include "platform/runtime/routine.h"

#include "platform/runtime/log.h"
#include "platform/runtime/world.h"

namespace engine {

namespace {
// The handle must belong to a Routine, since the address is reinterpreted without a check.
Routine::promise_type& PromiseOf(std::coroutine_handle<> h) {
    return Routine::Handle::from_address(h.address()).promise();
}
detail::Scheduler& Sched() {
    return World::Current().Scheduler();
}
}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    p.finished = true;
    if (p.parent) {
        // The slot must point at the parent again, or the scheduler would next resume the finished
        // child.
        if (p.slot) Sched().Slot(p.slot).current = p.parent;
        return p.parent;
    }
    // Only the root of a chain gets here. Its frame is still in use, so it is just marked, and
    // Scheduler::Resume releases the slot once control returns.
    if (p.slot) Sched().Slot(p.slot).finished = true;
    return std::noop_coroutine();
}

// Rethrows to learn the type. The routine then reaches its final suspend, so an awaiting parent
// carries on as if the child had ended normally.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
    auto& parent = PromiseOf(awaiting);
    auto& child = handle_.promise();
    child.slot = parent.slot;
    child.parent = awaiting;
    // Later waits come from the child, so the slot must resume it and not the parent.
    if (parent.slot) Sched().Slot(parent.slot).current = handle_;
    return handle_;
}

bool RoutineHandle::Running() const {
    // A handle may outlive the world, and then nothing is running.
    return World::Exists() && World::Current().Scheduler().Running(*this);
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    Sched().WaitFrame(h);
}
void Seconds::await_suspend(std::coroutine_handle<> h) const {
    Sched().WaitSeconds(h, seconds, true);
}
void UnscaledSeconds::await_suspend(std::coroutine_handle<> h) const {
    Sched().WaitSeconds(h, seconds, false);
}
void EndOfFrame::await_suspend(std::coroutine_handle<> h) const {
    Sched().WaitEndOfFrame(h);
}

namespace detail {
void SuspendUntil(std::coroutine_handle<> h, bool (*test)(void*), void* context) {
    Sched().WaitCondition(h, test, context);
}

std::uint32_t SlotOf(std::coroutine_handle<> h) {
    return PromiseOf(h).slot;
}
void BindSlot(std::coroutine_handle<> h, std::uint32_t slot) {
    PromiseOf(h).slot = slot;
}
}  // namespace detail

}  // namespace engine
