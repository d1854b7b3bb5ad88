/*
 * Keeps a script-facing body in step with its Bullet counterpart. PhysicsWorld creates body_ and
 * sets registered_; the code here only announces the component on enable and withdraws it on
 * disable or destruction. Velocities are read from Bullet while body_ exists and from the stored
 * copies otherwise, so a value set early is not lost. Forces have no such store: they reach only a
 * body the simulation is moving.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/log.h"

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {
// False for NaN or infinity; callers then drop the value, so it never spreads into Bullet's state.
bool Usable(const Rigidbody& body, Vector3 v, const char* what) {
    if (bullet::Finite(v)) return true;
    Log::Error("Rigidbody on '" + body.gameObject.name + "': " + what + " is not a number");
    return false;
}
}  // namespace

Rigidbody::Rigidbody() = default;

// Find rather than Get: tearing down must not create a physics world just to leave it.
Rigidbody::~Rigidbody() {
    if (registered_)
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveBody(*this);
}

// A broadphase handle exists only while the body is in a Bullet world.
bool Rigidbody::Simulated() const {
    return body_ && body_->getBroadphaseHandle() && !builtKinematic_;
}

Vector3 Rigidbody::LinearFactor() const {
    return {(constraints & RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

// freezeRotation wins over the single axis bits.
Vector3 Rigidbody::AngularFactor() const {
    if (freezeRotation) return {};
    return {(constraints & RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            (constraints & RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

Vector3 Rigidbody::Velocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : storedVelocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!Usable(*this, velocity, "velocity")) return;
    // Bullet's factors scale forces, not a velocity set directly.
    storedVelocity_ = Vector3::Scale(velocity, LinearFactor());
    // Without a body the stored copy alone holds the value, and Velocity returns it.
    if (body_) body_->setLinearVelocity(ToBt(storedVelocity_));
}

Vector3 Rigidbody::AngularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : storedAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (!Usable(*this, velocity, "angular velocity")) return;
    storedAngularVelocity_ = Vector3::Scale(velocity, AngularFactor());
    if (body_) body_->setAngularVelocity(ToBt(storedAngularVelocity_));
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Usable(*this, force, "force")) return;
    if (!registered_) return;
    // A body enabled since the last flush may not be in Bullet yet; without this its force would
    // be dropped below.
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->Flush();
    if (!Simulated()) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: 2 m/s² on 5 kg is a force
            // of 10.
            body_->applyCentralForce(f * builtMass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses the axis factors, so frozen axes are masked by hand.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(transform.TransformDirection(force), mode);
}

}  // namespace engine
