#include "platform/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/physics_world.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // Normally gone already (disabled before it is freed); never call back from here.
    if (registered_)
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this, true);
}

}  // namespace engine
