#pragma once
// Tweens drive a value from a start to an end over a duration along an easing curve: an
// object's position, scale or rotation, or anything reachable through a setter (the UI's
// anchored positions). They advance once a frame before the updates, on scaled time unless
// told otherwise; a tween whose target object is destroyed stops without a word.
//
//   Tween::Move(panel, to, 0.25f).SetEase(Ease::EaseOutBack).SetOnComplete([this] { Shown(); });

#include <cstdint>
#include <functional>

#include "platform/runtime/game_object.h"
#include "platform/tween/tween_handle.h"

namespace engine {

class RectTransform;

class Tween {
public:
    // From where the object is when the tween begins.
    static TweenHandle Move(GameObject& target, Vector3 worldTo, float duration);
    static TweenHandle MoveLocal(GameObject& target, Vector3 localTo, float duration);
    static TweenHandle Scale(GameObject& target, Vector3 localScaleTo, float duration);
    // Turns by `degrees` about `localAxis` (in the object's own space) from its rotation
    // when the tween begins; a full turn or more is kept, not shortened.
    static TweenHandle RotateAroundLocal(GameObject& target, Vector3 localAxis, float degrees,
                                         float duration);
    // A UI rectangle's anchored position, from where it is when the tween begins.
    static TweenHandle MoveAnchored(RectTransform& target, Vector2 to, float duration);

    // A value handed to `setter` every frame. Without an owner the tween runs until it
    // ends or is killed; with one it also stops when the owner is destroyed, and
    // KillAll(owner) reaches it.
    static TweenHandle Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter);
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter);
    static TweenHandle Value(GameObject& owner, Vector3 from, Vector3 to, float duration,
                             std::function<void(Vector3)> setter);
    static TweenHandle Value(GameObject& owner, float from, float to, float duration,
                             std::function<void(float)> setter);
    // As above, but the start value is read from `current` when the tween begins.
    static TweenHandle Value(GameObject& owner, std::function<Vector3()> current, Vector3 to, float duration,
                             std::function<void(Vector3)> setter);

    static void Kill(std::uint64_t id);
    static void Kill(const TweenHandle& handle) { Kill(handle.Id()); }
    // Every tween whose target or owner is this object.
    static void KillAll(const GameObject& target);
    // Tweens still running in this world.
    static int ActiveCount();
};

}  // namespace engine
