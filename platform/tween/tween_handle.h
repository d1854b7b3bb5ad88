#pragma once
// A running tween as its starter sees it: set it up fluently right after starting it, ask
// whether it still runs, or kill it. It holds only an id, so it may outlive its tween:
// every call on a finished or killed tween does nothing.

#include <cstdint>
#include <functional>

#include "platform/tween/ease.h"

namespace engine {

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t id) : id_(id) {}

    TweenHandle& SetEase(Ease ease);
    // Seconds to wait before the tween begins; its start value is read when it begins.
    TweenHandle& SetDelay(float seconds);
    // Goes to the end and back `count` times, ending where it began; 0 or less loops for ever.
    TweenHandle& SetLoopPingPong(int count = -1);
    TweenHandle& SetLoopType(LoopType type, int count = -1);
    // Unscaled time: the tween goes on while the game is frozen at time scale 0.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    // Called once, after the end value is set; never for a killed tween or a destroyed target.
    TweenHandle& SetOnComplete(std::function<void()> onComplete);

    std::uint64_t Id() const { return id_; }
    bool IsActive() const;
    void Kill();

private:
    std::uint64_t id_ = 0;
};

}  // namespace engine
