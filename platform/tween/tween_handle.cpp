/*
 * Lets the starter of a tween adjust, query or kill it through its id alone. Each call looks the
 * tween up again in the current runner; if it is not found, the setters change nothing and still
 * return the handle, so a chain of calls runs to its end.
 */
#include "platform/tween/tween_handle.h"

#include <string>

#include "platform/runtime/log.h"
#include "platform/tween/tween_runner.h"

namespace engine {
namespace {
// Null when there is no runner or it doesn't know the id. The pointer is used within one call and
// not stored in the handle.
detail::TweenData* Find(std::uint64_t id) {
    detail::TweenRunner* runner = detail::TweenRunner::Get(false);
    return runner ? runner->Find(id) : nullptr;
}
}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = Find(id_)) {
        if (IsKnownEase(ease)) {
            t->ease = ease;
        } else {
            Log::Warning("Tween: unknown ease " + std::to_string(static_cast<int>(ease)) + ", using linear");
            // Overwrites a curve set earlier, so an unknown value doesn't leave the previous one
            // in place.
            t->ease = Ease::Linear;
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* t = Find(id_)) {
        if (!(seconds >= 0.0f)) Log::Warning("Tween: a delay must not be negative; starting at once");
        // The comparison is false for NaN as well, so NaN becomes no delay.
        t->delay = seconds >= 0.0f ? seconds : 0.0f;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoopPingPong(int count) {
    return SetLoopType(LoopType::PingPong, count);
}

TweenHandle& TweenHandle::SetLoopType(LoopType type, int count) {
    if (auto* t = Find(id_)) {
        if (type != LoopType::None && type != LoopType::PingPong) {
            Log::Warning("Tween: unknown loop type " + std::to_string(static_cast<int>(type)) +
                         ", playing once");
            type = LoopType::None;
        }
        t->loop = type;
        t->loopCount = count;
    }
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto* t = Find(id_)) t->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle& TweenHandle::SetOnComplete(std::function<void()> onComplete) {
    if (auto* t = Find(id_)) t->onComplete = std::move(onComplete);
    return *this;
}

bool TweenHandle::IsActive() const {
    auto* t = Find(id_);
    // An owned tween whose owner has become null counts as stopped even while the runner still
    // finds it.
    return t && (!t->owned || t->owner);
}

void TweenHandle::Kill() {
    if (auto* runner = detail::TweenRunner::Get(false)) runner->Kill(id_);
}

}  // namespace engine
