/*
 * Forwards scene queries and layer settings to the physics world, if there is one. Queries use
 * Find and answer as for an empty scene when it returns null, so asking a question never creates a
 * simulation. Changing the layer matrix is the exception, since the setting has to be stored
 * somewhere.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->Raycast(origin, direction, maxDistance, layerMask, triggers) : std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->RaycastAll(origin, direction, maxDistance, layerMask, triggers)
                 : std::vector<RaycastHit>{};
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                              float maxDistance, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers)
                 : std::nullopt;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Get attaches a new simulation to the current World, so there must be one before the call
    // below.
    if (!World::Exists()) {
        Log::Error("Physics.IgnoreLayerCollision needs a World");
        return;
    }
    // Get and not Find: layers may be set up before the first collider exists, and the setting
    // must be there when it arrives.
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (PhysicsWorld* world = PhysicsWorld::Find()) return world->GetIgnoreLayerCollision(layerA, layerB);
    return false;  // nothing was ever ignored
}

// Without a physics world there are no placed colliders to move, so the call does nothing.
void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SyncTransforms();
}

}  // namespace engine
