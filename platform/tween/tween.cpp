/*
 * Builds the description of each tween and hands it to the world's runner, which does the
 * stepping. Whatever is animated is reduced to a Vector3 that goes through a setter, with either a
 * fixed start value or a begin function that reads it later; floats and angles travel in x. Every
 * creation ends in Start, which checks the data and returns a handle, while the kill and count
 * calls go straight to the runner and do nothing when there is none.
 */
#include "platform/tween/tween.h"

#include <cmath>
#include <memory>

#include "platform/runtime/log.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

// The single gate for new tweens. A dropped tween yields a default handle with id 0, so a caller
// can go on chaining setup calls without testing for failure.
TweenHandle Start(detail::TweenData data) {
    detail::TweenRunner* runner = detail::TweenRunner::Get(true);
    if (!runner) {
        Log::Error("Tween: no world is running; the tween is dropped");
        return {};
    }
    if (!data.setter) {
        Log::Error("Tween: a value tween needs a setter; the tween is dropped");
        return {};
    }
    // Written as a negated comparison so that NaN is caught along with negative numbers; duration
    // < 0 would let NaN through.
    if (!(data.duration >= 0.0f)) {
        Log::Warning("Tween: a duration must not be negative; ending at once");
        data.duration = 0.0f;
    }
    return TweenHandle(runner->Add(std::move(data)));
}

// The owned flag is kept apart from the pointer so that a tween whose owner is gone (owned, but
// owner null) can be told from one that never had an owner; TweenHandle::IsActive relies on the
// difference.
detail::TweenData OnObject(GameObject& target, float duration) {
    detail::TweenData data;
    data.owner = &target;
    data.owned = true;
    data.duration = duration;
    return data;
}

// An empty setter must stay empty: wrapped in the lambda it would look callable, pass the check in
// Start, and throw std::bad_function_call on its first use.
std::function<void(Vector3)> FirstComponent(std::function<void(float)> setter) {
    if (!setter) return {};
    return [setter = std::move(setter)](Vector3 v) { setter(v.x); };
}

// From the transform's value when the tween begins. The accessors keep a raw pointer: the
// runner calls them only while the owning object lives.
TweenHandle OnTransform(GameObject& target, Vector3 to, float duration, Vector3 (Transform::*get)() const,
                        void (Transform::*set)(Vector3)) {
    Transform* t = &target.transform;
    auto data = OnObject(target, duration);
    data.begin = [t, get] { return (t->*get)(); };
    data.setter = [t, set](Vector3 v) { (t->*set)(v); };
    data.to = to;
    return Start(std::move(data));
}

}  // namespace

// The getter and setter passed on must belong to the same space, because the value read at the
// beginning is the start of the values written later. A local reading written as a world position
// would make a parented object jump.
TweenHandle Tween::Move(GameObject& target, Vector3 worldTo, float duration) {
    return OnTransform(target, worldTo, duration, &Transform::Position, &Transform::SetPosition);
}

TweenHandle Tween::MoveLocal(GameObject& target, Vector3 localTo, float duration) {
    return OnTransform(target, localTo, duration, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

TweenHandle Tween::Scale(GameObject& target, Vector3 localScaleTo, float duration) {
    return OnTransform(target, localScaleTo, duration, &Transform::LocalScale, &Transform::SetLocalScale);
}

TweenHandle Tween::RotateAroundLocal(GameObject& target, Vector3 localAxis, float degrees, float duration) {
    if (localAxis.SqrMagnitude() < Mathf::Epsilon) {
        Log::Warning("Tween: RotateAroundLocal on '" + target.name + "' has no axis; nothing turns");
        localAxis = Vector3::Up();
        degrees = 0.0f;
    }
    Transform* t = &target.transform;
    // The angle is tweened; the rotation it turns from is read when the tween begins.
    auto start = std::make_shared<Quaternion>();
    // The start rotation is shared because begin and setter are separate closures: one writes it,
    // the other reads it on each step. Captured by value, the setter would keep the default
    // rotation.
    auto data = OnObject(target, duration);
    data.begin = [t, start] {
        *start = t->LocalRotation();
        // The tweened value is the angle, so it starts at zero whatever the current rotation is.
        // Going from 0 to 720 passes 360 halfway on a linear curve and makes two full turns, which
        // blending between two end rotations would lose.
        return Vector3::Zero();
    };
    data.setter = [t, start, localAxis](Vector3 v) {
        // Computed from the stored start each time instead of adding to the current rotation, so
        // rounding errors don't pile up. The turn is on the right of the product, which applies it
        // about the object's own axis.
        t->SetLocalRotation(*start * Quaternion::AngleAxis(v.x, localAxis));
    };
    data.to = {degrees, 0, 0};
    return Start(std::move(data));
}

TweenHandle Tween::MoveAnchored(RectTransform& target, Vector2 to, float duration) {
    RectTransform* r = &target;
    auto data = OnObject(target.gameObject, duration);
    data.begin = [r] { return Vector3(r->AnchoredPosition()); };
    data.setter = [r](Vector3 v) { r->SetAnchoredPosition(static_cast<Vector2>(v)); };
    data.to = Vector3(to);
    return Start(std::move(data));
}

TweenHandle Tween::Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter) {
    detail::TweenData data;
    data.from = from;
    data.to = to;
    data.duration = duration;
    data.setter = std::move(setter);
    return Start(std::move(data));
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
    return Value(Vector3{from, 0, 0}, Vector3{to, 0, 0}, duration, FirstComponent(std::move(setter)));
}

TweenHandle Tween::Value(GameObject& owner, Vector3 from, Vector3 to, float duration,
                         std::function<void(Vector3)> setter) {
    auto data = OnObject(owner, duration);
    data.from = from;
    data.to = to;
    data.setter = std::move(setter);
    return Start(std::move(data));
}

TweenHandle Tween::Value(GameObject& owner, float from, float to, float duration,
                         std::function<void(float)> setter) {
    return Value(owner, Vector3{from, 0, 0}, Vector3{to, 0, 0}, duration, FirstComponent(std::move(setter)));
}

TweenHandle Tween::Value(GameObject& owner, std::function<Vector3()> current, Vector3 to, float duration,
                         std::function<void(Vector3)> setter) {
    // Only a warning, unlike a missing setter: begin stays empty and the tween is started anyway.
    if (!current)
        Log::Warning("Tween: a value tween on '" + owner.name + "' has no start reader; starting from zero");
    auto data = OnObject(owner, duration);
    data.begin = std::move(current);
    data.to = to;
    data.setter = std::move(setter);
    return Start(std::move(data));
}

void Tween::Kill(std::uint64_t id) {
    // Without a runner there are no tweens, so killing is a no-op and not an error.
    if (auto* runner = detail::TweenRunner::Get(false)) runner->Kill(id);
}

void Tween::KillAll(const GameObject& target) {
    if (auto* runner = detail::TweenRunner::Get(false)) runner->KillAll(target);
}

int Tween::ActiveCount() {
    auto* runner = detail::TweenRunner::Get(false);
    return runner ? runner->ActiveCount() : 0;
}

}  // namespace engine
