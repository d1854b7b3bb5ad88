#pragma once
// A body the simulation moves (or, when kinematic, that follows its Transform): mass,
// velocity, forces, drag, gravity and axis constraints. Its shape is the first solid
// collider on its object (or the first trigger when there is none); its other colliders,
// and those on child objects, move with it.

#include <memory>

#include "platform/runtime/game_object.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

// Bits of Rigidbody::constraints, the engine's standard values.
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 2;
    static constexpr int FreezePositionY = 4;
    static constexpr int FreezePositionZ = 8;
    static constexpr int FreezeRotationX = 16;
    static constexpr int FreezeRotationY = 32;
    static constexpr int FreezeRotationZ = 64;
    static constexpr int FreezePosition = 14;
    static constexpr int FreezeRotation = 112;
    static constexpr int FreezeAll = 126;
};

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // like Force, ignoring mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // like Impulse, ignoring mass
};

class Rigidbody : public Behaviour {
public:
    Rigidbody();  // out of line: the Bullet members are complete only there
    ~Rigidbody() override;

    // Picked up before each physics step.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    int constraints = RigidbodyConstraints::None;

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 velocity);
    // Ignored on a kinematic body or one that is not in the physics world.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);

private:
    friend class PhysicsWorld;
    void OnEnable() override;
    void OnDisable() override;
    Vector3 LinearFactor() const;
    Vector3 AngularFactor() const;
    bool Simulated() const;  // in the world and moved by the simulation

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> offsetShape_;  // the primary shape moved off the origin
    std::unique_ptr<btCollisionShape> emptyShape_;
    Collider* primary_ = nullptr;
    bool registered_ = false;
    bool pending_ = false;
    bool dirty_ = false;  // its shape must be chosen again
    bool warnedMass_ = false;
    // The settings as last given to Bullet.
    bool builtKinematic_ = false;
    float builtMass_ = -1;
    float builtDrag_ = -1, builtAngularDrag_ = -1, builtStep_ = -1;
    bool builtGravity_ = false;
    int builtConstraints_ = -1;
    // The pose last written to (or read from) the Transform, to notice a teleport.
    Vector3 writtenPosition_;
    Quaternion writtenRotation_;
    Vector3 storedVelocity_, storedAngularVelocity_;  // for when it is (back) in the world
    Vector3 stepStartVelocity_;                       // before the last step's solver, for collision reports
    int index_ = -1;
};

}  // namespace engine
