#pragma once
// The base of every collider: a shape on an object, solid or a trigger, on the object's
// layer, following its Transform. A collider on an object with a Rigidbody is that body's
// shape; one on a child of a body moves with the body's object.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/runtime/game_object.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger = false;

    // The body this collider moves with while it is in the physics world, or null.
    Rigidbody* AttachedRigidbody() const { return body_; }

protected:
    Collider();  // out of line: the Bullet members are complete only there

    using ShapeParams = std::array<float, 8>;

    // The shape at this world scale, centred on its own origin; null when the collider's
    // data cannot make one (the reason is logged).
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;
    virtual Vector3 Center() const = 0;
    // Everything the shape is made from; a change rebuilds it before the next step.
    virtual ShapeParams Params() const = 0;
    // A controller's capsule stays upright whatever its object's rotation.
    virtual bool IsController() const { return false; }

private:
    friend class PhysicsWorld;
    void OnEnable() override;
    void OnDisable() override;

    // None: not in the Bullet world (no shape, or waiting for its body to place it).
    // Own: its own collision object. Primary: the shape of the body on its object.
    enum class Role : std::uint8_t { None, Own, Primary };

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    Rigidbody* body_ = nullptr;
    Role role_ = Role::None;
    bool registered_ = false;
    bool pending_ = false;  // waits for the world's next flush to be (re)attached
    bool trigger_ = false;  // isTrigger as the Bullet object was built
    bool warnedLayer_ = false;
    ShapeParams builtParams_{};
    Vector3 builtScale_;
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    int index_ = -1;  // in the world's collider list
};

}  // namespace engine
