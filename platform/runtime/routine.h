#pragma once
// Routines: C++20 coroutines owned by the component that started them. A routine runs
// synchronously up to its first suspension and then waits for the next frame, seconds of
// scaled or unscaled time, the end of the frame, a condition polled once a frame, or
// another routine. Deactivating or destroying the owner's object stops it.
//
// A routine takes its arguments by value and is a member or free function, never a
// capturing lambda: the lambda's captures die before the routine resumes.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Behaviour;

namespace detail {
class Scheduler;
struct RoutineSlot;
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::uint32_t slot = 0;          // the scheduler slot that runs this chain
        std::coroutine_handle<> parent;  // the routine awaiting this one, if any
        bool finished = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child; the parent resumes when it finishes.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine; stays valid (and inert) after the routine ends.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool Running() const;
    bool operator==(const RoutineHandle&) const = default;
};

// --- Awaitables ---

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Seconds of scaled time; frozen while the time scale is 0. A wait of 0 or less still
// lasts until the next frame.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

struct UnscaledSeconds {
    float seconds;
    explicit UnscaledSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// After this frame has rendered; awaited during the end-of-frame phase it waits for the
// next frame's end.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

namespace detail {
void SuspendUntil(std::coroutine_handle<> h, bool (*test)(void*), void* context);
}

// A condition polled once a frame, from the next frame on. The predicate lives in the
// awaiting routine's frame, so it may capture that routine's locals by reference.
template <class F>
struct UntilAwaiter {
    F predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        detail::SuspendUntil(
            h, [](void* c) { return static_cast<bool>((*static_cast<F*>(c))()); }, &predicate);
    }
    void await_resume() const noexcept {}
};
template <class F>
UntilAwaiter<F> Until(F predicate) {
    return UntilAwaiter<F>{std::move(predicate)};
}
template <class F>
auto While(F predicate) {
    return Until([p = std::move(predicate)]() mutable { return !p(); });
}

// Anything with IsDone() (a web request, an asynchronous load) can be awaited this way.
template <class T>
auto WaitFor(T& operation) {
    return Until([&operation] { return operation.IsDone(); });
}

}  // namespace engine
