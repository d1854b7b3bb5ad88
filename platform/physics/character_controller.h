#pragma once
// The walker's upright capsule, moved by Move with move-and-slide against solid colliders:
// it climbs steps up to stepOffset, treats slopes steeper than slopeLimit as walls and
// keeps skinWidth away from what it touches. Triggers and rays see it like a collider.

#include "platform/physics/collider.h"

namespace engine {

// Where the last Move touched something; Move returns these bits.
struct CollisionFlags {
    static constexpr int None = 0;
    static constexpr int Sides = 1;
    static constexpr int Above = 2;
    static constexpr int Below = 4;
};

class CharacterController : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;

    int Move(Vector3 motion);
    bool IsGrounded() const { return (flags_ & CollisionFlags::Below) != 0; }
    int Flags() const { return flags_; }
    // What the last Move achieved, per second of frame time.
    Vector3 Velocity() const { return velocity_; }

private:
    struct Pass;
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Vector3 Center() const override { return center; }
    ShapeParams Params() const override { return {center.x, center.y, center.z, radius, height, 0, 0, 0}; }
    bool IsController() const override { return true; }

    Pass Run(PhysicsWorld& world, Vector3 c, Vector3 motion, float lift, float foot) const;
    Vector3 Slide(PhysicsWorld& world, Vector3 c, Vector3 motion, float foot, int& flags) const;
    bool Walkable(Vector3 normal) const;
    bool LandingWalkable(PhysicsWorld& world, Vector3 point, Vector3 normal) const;
    float Skin() const;

    int flags_ = CollisionFlags::None;
    Vector3 velocity_;
};

}  // namespace engine
