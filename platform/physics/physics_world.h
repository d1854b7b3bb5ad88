#pragma once
// The physics of one engine World: the Bullet world with its colliders and bodies, the
// layer collision matrix, and the trigger and collision contacts it reports each step.
//
// It is made on first use (a collider or body enabled, a layer rule set) and installs its
// step as the World's physics simulation. That installed function owns it, so it goes
// away with the World, after the World's objects have left it.
//
// Each fixed step: attach what was enabled, move static, kinematic and trigger colliders
// to their Transforms, step Bullet, write dynamic bodies back to their Transforms, then
// deliver trigger enter/exit and collision enter, ordered by the colliders' creation.
//
// Contacts count only where one side moves: a trigger needs a Rigidbody (kinematic or
// not) or a CharacterController on either side, two solid colliders need a dynamic body.
// A contact enters when the shapes overlap and exits once they are apart. A collider
// that is disabled, deactivated or destroyed while touching ends its trigger contacts at
// once: the other side gets OnTriggerExit; its own object's behaviours get it too, but
// only if that object is still active and not being destroyed.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/runtime/object.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btPersistentManifold;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Behaviour;
class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    // The current World's physics, made and installed when there is none yet.
    static PhysicsWorld& Get();
    // The current World's physics, or null before anything needed it.
    static PhysicsWorld* Find();

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                      QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                       QueryTriggerInteraction triggers);
    std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                         int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Layers outside 0..31 read as layer 0.
    bool LayersCollide(int layerA, int layerB) const;
    void SyncTransforms();

    // The Bullet world itself, for benchmarks that compare against the library.
    btDiscreteDynamicsWorld& BulletWorld() { return *world_; }

    // --- for the physics components ---
    void AddCollider(Collider& collider);
    // deliver: end the collider's trigger contacts with exit callbacks (not from a destructor).
    void RemoveCollider(Collider& collider, bool deliver);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Puts into Bullet what was enabled or changed its make-up since the last flush.
    void Flush();

    // A controller's view of the world: solid colliders its layer collides with, outside
    // its own object tree and body.
    struct ControllerHit {
        Vector3 point;
        Vector3 normal;
        float distance = 0;
    };
    // Rebuilds the controller's capsule now if its size changed; false when it has none.
    bool PrepareController(Collider& controller);
    std::optional<ControllerHit> SweepController(const Collider& controller, Vector3 center,
                                                 Vector3 direction, float distance);
    std::optional<ControllerHit> RayForController(const Collider& controller, Vector3 origin,
                                                  Vector3 direction, float distance);
    // The capsule centre moved out of whatever it overlaps.
    Vector3 Depenetrate(Collider& controller, Vector3 center);
    // Moves the collider's own Bullet object to its Transform now.
    void PlaceNow(Collider& collider);

private:
    struct Contact {
        std::uint64_t first = 0, second = 0;  // instance ids, first < second
        bool trigger = false;
        Collider* a = nullptr;  // the collider with the first id
        Collider* b = nullptr;
        const btPersistentManifold* manifold = nullptr;  // only while detecting
        bool operator<(const Contact& o) const {
            if (first != o.first) return first < o.first;
            if (second != o.second) return second < o.second;
            return trigger < o.trigger;
        }
        bool SameAs(const Contact& o) const {
            return first == o.first && second == o.second && trigger == o.trigger;
        }
    };
    struct Delivery {
        enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        Ref<Collider> a, b;
        // Objects whose behaviours hear it, per side: the collider's and its body's.
        std::array<Ref<GameObject>, 2> targetsA, targetsB;
        Collision forA, forB;
    };

    PhysicsWorld();
    void Step(float dt);
    void Sync(float dt);
    void SyncCollider(Collider& c);
    void SyncBody(Rigidbody& b, float dt);
    void ReadBack();
    void DetectContacts();
    Delivery MakeDelivery(Delivery::Kind kind, Collider& a, Collider& b) const;
    Collision Describe(const btPersistentManifold& m, Collider& receiver, Collider& other) const;
    void EndContacts(Collider& c, bool deliver);
    void Drain();
    void Deliver(Delivery& d);

    void MarkPending(Collider& c);
    void MarkDirty(Rigidbody& b);
    void Attach(Collider& c);
    void Detach(Collider& c);
    void AddOwn(Collider& c);
    void PlaceOwn(Collider& c, bool force);
    void CreateBody(Rigidbody& b);
    void RefreshBody(Rigidbody& b);
    void ReleaseShape(Rigidbody& b);
    void ApplySettings(Rigidbody& b, float dt, bool force);
    void AddBodyToWorld(Rigidbody& b);
    Rigidbody* FindBody(const Collider& c) const;
    Vector3 VelocityOf(const Collider& c) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::array<std::uint32_t, 32> collides_;  // bit j of row i: layers i and j collide
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> pendingColliders_;
    std::vector<Rigidbody*> pendingBodies_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Contact> contacts_, detected_;  // sorted
    // Queued in order and drained from nextDelivery_; kept, with the listeners' list, so that a
    // steady stream of contacts allocates nothing.
    std::vector<Delivery> deliveries_;
    std::size_t nextDelivery_ = 0;
    std::vector<Ref<Behaviour>> listeners_;
    bool draining_ = false;
    float lastStep_ = 0.02f;
};

}  // namespace engine
