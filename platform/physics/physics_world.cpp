/*
 * Runs the Bullet simulation and keeps it matched to the engine's colliders and bodies. Additions
 * and rebuilds are queued as pending or dirty, and Flush applies them before a step or a query
 * reads the Bullet world. A step flushes, pushes Transforms into Bullet, simulates, copies dynamic
 * bodies back, compares the contacts with those of the step before and calls behaviours last. A
 * collider in the Bullet world is either a collision object of its own or the shape of the body on
 * its object, and the user pointer leads from the Bullet object back to the collider.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"

namespace engine {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

namespace {

// Does not own the world: the constructor sets it, the destructor clears it, and the step callback
// created in Get holds the owning pointer.
PhysicsWorld* g_physics = nullptr;

// Long enough for any level, short enough that a hit fraction still means millimetres.
constexpr float kMaxQueryDistance = 100000.0f;
const btVector3 kGravity(0, -9.81f, 0);

// Keeps the matrix index and the shift in LayerBit within 32 bits: layer 40 or -1 is handled as
// layer 0.
int LayerIndex(int layer) {
    return layer >= 0 && layer < 32 ? layer : 0;
}
std::uint32_t LayerBit(int layer) {
    return 1u << LayerIndex(layer);
}

// Null for a body without a shape, whose user pointer is cleared; the filters below drop such
// objects. The pointer must be stored as a Collider*, because the cast back from void* cannot
// adjust a pointer to another type.
Collider* ColliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}
const btCollisionObject* ObjectOf(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject);
}

// Compared bit for bit, so a value that is not a number does not read as a change each step.
bool SameParams(const std::array<float, 8>& a, const std::array<float, 8>& b) {
    // As bits, 0 and -0 differ, so a change of sign alone costs one rebuild.
    return std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

// The engine's drag takes v to v / (1 + drag * dt) each step; Bullet's damping d takes it
// to v * (1 - d)^dt.
float Damping(float drag, float dt) {
    // Solving (1 - d)^dt = 1 / (1 + drag * dt) for d gives the formula below. Drag 1 at a step of
    // 0.02 gives d = 1 - 1.02^-50, about 0.628, and Bullet then scales the velocity by 0.372^0.02,
    // about 1 / 1.02. The negated comparisons also turn away values that are not a number.
    if (!(drag > 0) || !(dt > 0) || !std::isfinite(drag)) return 0;
    return Mathf::Clamp01(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt));
}

// Decides which pairs the broadphase keeps: see the header for the rule.
class PairFilter final : public btOverlapFilterCallback {
public:
    // Bullet asks this when a pair starts to overlap and then keeps the pair. A change to what is
    // tested here therefore needs the object taken out of the world and added again, as
    // ApplySettings does for bodies.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const btCollisionObject* a = ObjectOf(p0);
        const btCollisionObject* b = ObjectOf(p1);
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        if (!ca || !cb || &ca->gameObject == &cb->gameObject) return false;
        // The null test matters: two colliders without a body would otherwise count as sharing one
        // and never meet.
        if (ca->AttachedRigidbody() && ca->AttachedRigidbody() == cb->AttachedRigidbody()) return false;
        // Two solids need a dynamic side, because nothing else can be pushed. With a trigger
        // involved a kinematic side is enough: a kinematic door meets a static trigger, while two
        // static colliders make no pair.
        bool dynamicSide = !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
        if (a->hasContactResponse() && b->hasContactResponse()) return dynamicSide;
        return dynamicSide || a->isKinematicObject() || b->isKinematicObject();
    }
};

// Meets only pairs whose layers collide, read each step so that layer and matrix changes
// apply at once; Bullet's own sweeps for fast bodies ask it too.
class LayerDispatcher final : public btCollisionDispatcher {
public:
    LayerDispatcher(btCollisionConfiguration* config, const PhysicsWorld& owner)
        : btCollisionDispatcher(config), owner_(owner) {
        // Bullet takes a plain function pointer, so Near is static and gets its object back by
        // casting the dispatcher it is handed.
        setNearCallback(&Near);
    }
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const Collider* ca = ColliderOf(a);
        const Collider* cb = ColliderOf(b);
        // Bullet's own test comes on top of the layer rule; it drops pairs in which both sides are
        // asleep.
        return ca && cb && owner_.LayersCollide(ca->gameObject.layer, cb->gameObject.layer) &&
               btCollisionDispatcher::needsCollision(a, b);
    }

private:
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                     const btDispatcherInfo& info) {
        auto& self = static_cast<LayerDispatcher&>(dispatcher);
        if (self.needsCollision(ObjectOf(pair.m_pProxy0), ObjectOf(pair.m_pProxy1))) {
            defaultNearCallback(pair, dispatcher, info);
            return;
        }
        // A pair no longer met keeps no old points that would still push or read as touching.
        if (pair.m_algorithm) {
            // The call below appends, so the scratch array is emptied first; as a member it keeps
            // its memory between pairs. The pair and its algorithm stay, so contacts can form
            // again once the layers collide again.
            self.manifolds_.resize(0);
            pair.m_algorithm->getAllContactManifolds(self.manifolds_);
            for (int i = 0; i < self.manifolds_.size(); ++i) self.manifolds_[i]->clearManifold();
        }
    }
    const PhysicsWorld& owner_;
    btManifoldArray manifolds_;
};

// A query's layer mask and trigger choice.
struct QueryFilter {
    std::uint32_t mask;
    bool ignoreTriggers;
    // Reads the collider's current layer and isTrigger, not the values its Bullet object was built
    // with, so a change shows in the next query without a rebuild.
    bool Accepts(const btBroadphaseProxy* proxy) const {
        const Collider* c = ColliderOf(ObjectOf(proxy));
        return c && (mask & LayerBit(c->gameObject.layer)) != 0 && !(ignoreTriggers && c->isTrigger);
    }
};

// AllLayers is -1, which becomes 0xffffffff here and so matches each of the 32 layers.
QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction triggers) {
    return {static_cast<std::uint32_t>(layerMask), triggers == QueryTriggerInteraction::Ignore};
}

// What a controller bumps into: solid colliders its layer collides with, outside its own
// object tree and body.
struct ControllerFilter {
    const Collider* self;
    const PhysicsWorld* world;
    // Triggers have no contact response, so a controller passes through them.
    bool Accepts(const btBroadphaseProxy* proxy) const {
        const btCollisionObject* o = ObjectOf(proxy);
        const Collider* c = ColliderOf(o);
        if (!c || c == self || !o->hasContactResponse() || c->transform.IsChildOf(self->transform))
            return false;
        // Without the first test, a controller that has no body would ignore the colliders that
        // have none, which includes the static level.
        if (self->AttachedRigidbody() && c->AttachedRigidbody() == self->AttachedRigidbody()) return false;
        return world->LayersCollide(self->gameObject.layer, c->gameObject.layer);
    }
};

template <class Filter>
struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, Filter f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    // Replaces Bullet's group and mask test, so the choice of what the ray can hit rests with the
    // filter.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    Filter filter;
};

// One entry per collider (a mesh reports every triangle the ray crosses), nearest kept.
struct AllRays final : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal;
    };
    explicit AllRays(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    // Returning the fraction unchanged keeps Bullet from shortening the ray to this hit, which
    // would lose the colliders behind it. A mesh crossed at 0.2 and 0.6 ends up as one entry at
    // 0.2, whichever triangle is reported first.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Bullet's hasHit looks at this member, so it is kept up to date although the results are
        // in hits.
        m_collisionObject = r.m_collisionObject;
        for (Hit& h : hits)
            if (h.object == r.m_collisionObject) {
                if (r.m_hitFraction < h.fraction) h = {r.m_collisionObject, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        hits.push_back({r.m_collisionObject, r.m_hitFraction, n});
        return m_closestHitFraction;
    }
    QueryFilter filter;
    std::vector<Hit> hits;
};

struct ClosestSphere final : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSphere(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A fraction of 0 would beat everything further on: a sphere that starts sunk into the
        // floor would report the floor and not the wall ahead.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    QueryFilter filter;
};

// Skips surfaces the controller is moving away from, so it never sticks to what it leaves.
struct ControllerSweep final : btCollisionWorld::ClosestConvexResultCallback {
    // The two points must differ, since the direction is their normalized difference;
    // SweepController returns early for distances up to 1e-6.
    ControllerSweep(const btVector3& from, const btVector3& to, ControllerFilter f)
        : ClosestConvexResultCallback(from, to), filter(f), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The normal points towards the capsule, so moving into a surface gives a negative
        // product. Walking along a flat floor gives 0 and the floor is skipped; moving straight
        // down onto it gives -1 and it counts.
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    ControllerFilter filter;
    btVector3 direction;
};

struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject* p, QueryFilter f) : probe(p), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    // Bullet may pass the probe as either side, so the other one is looked up. Points with a
    // positive distance are close but not touching. A collider is added once per touching point,
    // and OverlapSphere removes the repeats.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (cp.getDistance() <= 0)
            if (Collider* c = ColliderOf(other)) found.push_back(c);
        return 0;
    }
    const btCollisionObject* probe;
    QueryFilter filter;
    std::vector<Collider*> found;
};

// The deepest overlap of the controller's capsule and the way out of it.
struct ControllerOverlap final : btCollisionWorld::ContactResultCallback {
    ControllerOverlap(const btCollisionObject* s, ControllerFilter f) : self(s), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    // Distances are negative inside, so the deepest overlap is the smallest number. Bullet's
    // normal points from the second object to the first: it pushes the capsule out when the
    // capsule is first, and is turned round when it is second. A distance of -0.1 gives a push of
    // 0.1 along it.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = cp.getDistance();
        // Overlaps under 1e-4 are left alone, so that Depenetrate can finish instead of chasing
        // rounding errors.
        if (d >= -1e-4f || d >= deepest) return 0;
        deepest = d;
        push = (w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -d;
        return 0;
    }
    const btCollisionObject* self;
    ControllerFilter filter;
    btScalar deepest = 0;
    btVector3 push{0, 0, 0};
};

struct Ray {
    Vector3 origin, direction;
    float distance;
};

// Returns false when there is nothing to cast: with an error for values that are not numbers,
// silently for a zero direction or a distance that is not positive. The direction becomes unit
// length, so (0, 0, 2) with distance 10 reaches 10 units, not 20. An infinite distance is cut to
// the query limit, since Bullet needs a real end point.
bool PrepareRay(const char* what, Vector3 origin, Vector3 direction, float maxDistance, Ray& out) {
    if (!bullet::Finite(origin) || !bullet::Finite(direction) || std::isnan(maxDistance)) {
        Log::Error(std::string(what) + ": origin, direction or distance is not a number");
        return false;
    }
    float length = direction.Magnitude();
    if (length < 1e-6f || !(maxDistance > 0)) return false;
    out = {origin, direction / length, std::min(maxDistance, kMaxQueryDistance)};
    return true;
}

}  // namespace

// --- lifetime ---

PhysicsWorld& PhysicsWorld::Get() {
    // The constructor fills g_physics, so later calls return here until that world is destroyed.
    if (g_physics) return *g_physics;
    std::shared_ptr<PhysicsWorld> owned(new PhysicsWorld());
    // The lambda's copy of the pointer keeps the physics world alive for as long as the World
    // holds the callback; when the callback goes, so does the simulation.
    World::Current().SetPhysicsSimulation([owned](float dt) { owned->Step(dt); });
    return *owned;
}

// Null before the first Get and after destruction. Callers that read or clean up use this, so they
// do not create a world by accident.
PhysicsWorld* PhysicsWorld::Find() {
    return g_physics;
}

// The parts are built in the order they refer to each other, with the Bullet world last because it
// takes pointers to the rest. The pair filter is installed before an object can be added, so no
// pair gets past it.
PhysicsWorld::PhysicsWorld() {
    // One 32-bit row per layer with the bits set: at the start each layer collides with each
    // layer.
    collides_.fill(0xffffffffu);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<LayerDispatcher>(config_.get(), *this);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(kGravity);
    // Static colliders sleep and are re-bounded only when they move.
    world_->setForceUpdateAllAabbs(false);
    g_physics = this;
}

// Colliders and bodies belong to their objects and may outlive this world. Their Bullet parts are
// taken out and their flags, indices and pointers reset, so that a later disable finds them
// unregistered and returns at once.
PhysicsWorld::~PhysicsWorld() {
    if (g_physics == this) g_physics = nullptr;
    // Bodies first: they may hold a collider's shape.
    for (Rigidbody* b : bodies_) {
        if (b->body_) world_->removeRigidBody(b->body_.get());
        // The body goes before the compound shape that it may still point to.
        b->body_.reset();
        b->offsetShape_.reset();
        b->primary_ = nullptr;
        b->registered_ = b->pending_ = b->dirty_ = false;
        b->index_ = -1;
    }
    for (Collider* c : colliders_) {
        // A collider that serves as a body's shape has no object in the world to remove; it left
        // with the body above.
        if (c->role_ == Collider::Role::Own) world_->removeCollisionObject(c->object_.get());
        c->role_ = Collider::Role::None;
        c->shape_.reset();
        c->body_ = nullptr;
        c->registered_ = c->pending_ = false;
        c->index_ = -1;
    }
    // The reverse of the constructor's order. Bullet's world uses the broadphase and the
    // dispatcher while it is being destroyed, so it has to go before them.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    filter_.reset();
    dispatcher_.reset();
    config_.reset();
}

// --- the step ---

void PhysicsWorld::Step(float dt) {
    // A step of zero, such as a paused frame, changes nothing: contacts stay as they are and no
    // callbacks run. The negated test also stops a dt that is not a number.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // Remembered for work done between steps: damping depends on the step length, and
    // SyncTransforms and new bodies have no dt of their own.
    lastStep_ = dt;
    Flush();
    Sync(dt);
    // With 0 as the maximum of substeps Bullet takes one step of exactly dt, instead of cutting
    // time into fixed slices and carrying over a remainder.
    world_->stepSimulation(dt, 0, dt);
    // Poses are written back before the callbacks run, so behaviours see the objects where the
    // step left them. Drain is last because a callback may enable, disable or move things, which
    // must not happen while lists and manifolds are being walked.
    ReadBack();
    DetectContacts();
    Drain();
}

void PhysicsWorld::Sync(float dt) {
    // A changed collider is detached and queued here, not rebuilt; the Flush at the end rebuilds
    // it, so that the step runs with the new shape.
    for (std::size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
    for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], dt);
    Flush();
}

void PhysicsWorld::SyncTransforms() {
    // Newly enabled colliders and bodies must exist in Bullet before Sync can compare and place
    // them.
    Flush();
    Sync(lastStep_);
}

void PhysicsWorld::SyncCollider(Collider& c) {
    // A pending collider needs no comparison, since Flush will build it from its current values.
    if (c.pending_) return;
    if (!SameParams(c.Params(), c.builtParams_) || c.transform.LossyScale() != c.builtScale_ ||
        c.isTrigger != c.trigger_) {
        Detach(c);
        MarkPending(c);
        return;
    }
    // A body's shape moves with the body in SyncBody, and a collider with no role has nothing in
    // Bullet to place.
    if (c.role_ == Collider::Role::Own) PlaceOwn(c, false);
}

void PhysicsWorld::SyncBody(Rigidbody& b, float dt) {
    if (!b.body_ || b.pending_) return;
    // Read before ApplySettings, which overwrites the built value.
    bool kinematicChanged = b.isKinematic != b.builtKinematic_;
    ApplySettings(b, dt, false);
    if (kinematicChanged) MarkDirty(b);  // a mesh may become (or stop being) its shape
    btRigidBody& rb = *b.body_;
    // Kept for Describe: after the step the solver has already changed the velocity. A body that
    // lands at 5 units per second should report about 5, not the near 0 that is left after the
    // impact.
    b.stepStartVelocity_ = FromBt(rb.getLinearVelocity());
    Vector3 p = b.transform.Position();
    Quaternion q = b.transform.Rotation();
    // An unchanged pose means that no game code moved the object since ReadBack, so Bullet's own
    // state is left untouched.
    if (p == b.writtenPosition_ && q == b.writtenRotation_) return;
    // A kinematic body goes where its Transform is (Bullet derives its velocity from the
    // move); a dynamic one was moved by game code since the last step: a teleport.
    btTransform t = Pose(p, q);
    rb.setWorldTransform(t);
    // Bullet takes a kinematic body's velocity from the distance between this pose and the world
    // transform, so for such a body the old pose must stay.
    if (!b.builtKinematic_) rb.setInterpolationWorldTransform(t);
    if (rb.getBroadphaseHandle()) world_->updateSingleAabb(&rb);
    b.writtenPosition_ = p;
    b.writtenRotation_ = q;
}

void PhysicsWorld::ReadBack() {
    for (Rigidbody* b : bodies_) {
        // Kinematic bodies are skipped because their Transform leads and Bullet follows.
        if (!b->body_ || b->pending_ || b->builtKinematic_ || !b->body_->getBroadphaseHandle()) continue;
        const btTransform& t = b->body_->getWorldTransform();
        b->transform.SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        // Stores what the Transform returns, not what Bullet gave: SyncBody compares for exact
        // equality, and a rounding difference would look like a teleport at each step.
        b->writtenPosition_ = b->transform.Position();
        b->writtenRotation_ = b->transform.Rotation();
        // Bullet bounded it before it moved; queries until the next step need the new place.
        world_->updateSingleAabb(b->body_.get());
    }
}

// --- contacts ---

void PhysicsWorld::DetectContacts() {
    // Collects the pairs that touch now, then walks them beside those of the last step. Both lists
    // are sorted, so a single pass finds what began, what ended and what carried on. Behaviours
    // are not called here; the events are queued for Drain.
    detected_.clear();
    int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        Collider* a = ColliderOf(m->getBody0());
        Collider* b = ColliderOf(m->getBody1());
        if (!a || !b || a == b) continue;
        // The smallest distance decides, so one overlapping point is enough to start a contact.
        btScalar nearest = m->getContactPoint(0).getDistance();
        for (int p = 1; p < points; ++p) nearest = std::min(nearest, m->getContactPoint(p).getDistance());
        Contact k;
        k.trigger = a->trigger_ || b->trigger_;
        // Ordering by id gives a pair one key whichever way round Bullet lists it: ids 7 and 3 are
        // stored as 3 and 7. The manifold keeps its own order, which Describe looks up again.
        if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
        k.first = a->InstanceId();
        k.second = b->InstanceId();
        k.a = a;
        k.b = b;
        k.manifold = m;
        // A contact starts when the shapes overlap and holds while Bullet keeps its points,
        // so a resting body does not flicker in and out.
        if (nearest > 0 && !std::binary_search(contacts_.begin(), contacts_.end(), k)) continue;
        detected_.push_back(k);
    }
    // Two colliders can share more than one manifold, so repeats are removed; otherwise one touch
    // would be announced several times.
    std::sort(detected_.begin(), detected_.end());
    detected_.erase(std::unique(detected_.begin(), detected_.end(),
                                [](const Contact& x, const Contact& y) { return x.SameAs(y); }),
                    detected_.end());

    std::size_t i = 0, j = 0;
    while (i < contacts_.size() || j < detected_.size()) {
        // With P and Q touching before and Q and R now, in that order, P is only in the old list
        // and ends, Q is in both and moves both indices on in silence, and R is only in the new
        // list and begins.
        if (j == detected_.size() || (i < contacts_.size() && contacts_[i] < detected_[j])) {
            const Contact& gone = contacts_[i++];
            // Solid contacts end without an event; triggers alone get an exit.
            if (gone.trigger)
                deliveries_.push_back(MakeDelivery(Delivery::Kind::TriggerExit, *gone.a, *gone.b));
        } else if (i == contacts_.size() || detected_[j] < contacts_[i]) {
            const Contact& fresh = detected_[j++];
            if (fresh.trigger) {
                deliveries_.push_back(MakeDelivery(Delivery::Kind::TriggerEnter, *fresh.a, *fresh.b));
            } else {
                Delivery d = MakeDelivery(Delivery::Kind::CollisionEnter, *fresh.a, *fresh.b);
                // The points are copied out now, while the manifold is still valid. Each side gets
                // its own description because the normals and the relative velocity are reversed
                // for the other.
                d.forA = Describe(*fresh.manifold, *fresh.a, *fresh.b);
                d.forB = Describe(*fresh.manifold, *fresh.b, *fresh.a);
                deliveries_.push_back(std::move(d));
            }
        } else {
            ++i;
            ++j;
        }
    }
    contacts_.swap(detected_);
    // Bullet owns the manifolds and may free or reuse them in the next step, so the contacts that
    // are kept must not point to them.
    for (Contact& k : contacts_) k.manifold = nullptr;
}

// Weak handles are stored because an earlier callback may destroy an object before its event is
// delivered.
PhysicsWorld::Delivery PhysicsWorld::MakeDelivery(Delivery::Kind kind, Collider& a, Collider& b) const {
    auto targets = [](Collider& c) {
        std::array<Ref<GameObject>, 2> t{Ref<GameObject>(&c.gameObject), Ref<GameObject>()};
        // A collider on a child tells its own object and also the body's object. When both are the
        // same object the second target stays empty, so that behaviours are not told twice.
        if (c.body_ && &c.body_->gameObject != &c.gameObject) t[1] = Ref<GameObject>(&c.body_->gameObject);
        return t;
    };
    Delivery d{kind, Ref<Collider>(&a), Ref<Collider>(&b), targets(a), targets(b), {}, {}};
    return d;
}

Vector3 PhysicsWorld::VelocityOf(const Collider& c) const {
    // The body's linear velocity before the step, without the part that comes from turning. A
    // collider that has no body counts as standing still.
    return c.body_ && c.body_->body_ ? c.body_->stepStartVelocity_ : Vector3{};
}

Collision PhysicsWorld::Describe(const btPersistentManifold& m, Collider& receiver, Collider& other) const {
    Collision out;
    out.collider = &other;
    out.rigidbody = other.body_;
    out.gameObject = &other.gameObject;
    out.transform = other.body_ ? &other.body_->transform : &other.transform;
    out.relativeVelocity = VelocityOf(other) - VelocityOf(receiver);
    // For the receiver on side 0 the normal is used as it is; for side 1 it is reversed, so that
    // it points towards the receiver in both cases.
    float side = ColliderOf(m.getBody0()) == &receiver ? 1.0f : -1.0f;  // Bullet's normal points at body 0
    for (int p = 0; p < m.getNumContacts(); ++p) {
        const btManifoldPoint& pt = m.getContactPoint(p);
        // The point lies midway between the two surfaces: with an overlap of 0.02 it is 0.01 from
        // each.
        out.contacts.push_back({FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                FromBt(pt.m_normalWorldOnB) * side, pt.getDistance()});
    }
    return out;
}

// Drops the contacts of a collider that is about to leave, whose raw pointers would otherwise stay
// in the list. The rest move down in their old order, which keeps the list sorted for the search
// and the merge in DetectContacts.
void PhysicsWorld::EndContacts(Collider& c, bool deliver) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        const Contact& k = contacts_[i];
        if (k.a != &c && k.b != &c) {
            contacts_[kept++] = k;
            continue;
        }
        if (deliver && k.trigger)
            deliveries_.push_back(MakeDelivery(Delivery::Kind::TriggerExit, *k.a, *k.b));
    }
    contacts_.resize(kept);
}

void PhysicsWorld::Drain() {
    // A callback that ends a contact queues behind the ones being delivered.
    if (draining_) return;
    draining_ = true;
    // A destructor does the reset so that it also happens when a callback throws. Otherwise
    // draining_ would stay true and no event would be delivered again.
    struct Reset {
        PhysicsWorld& world;
        ~Reset() {
            world.deliveries_.clear();
            world.nextDelivery_ = 0;
            world.draining_ = false;
        }
    } reset{*this};
    // The size is read again each time round, because callbacks may append events while this runs.
    while (nextDelivery_ < deliveries_.size()) {
        // Moved out first: a callback may queue more and move the queue.
        Delivery d = std::move(deliveries_[nextDelivery_++]);
        Deliver(d);
    }
}

void PhysicsWorld::Deliver(Delivery& d) {
    // Deliveries never nest (Drain runs one at a time), so one listeners' list serves them all.
    auto hear = [this, &d](const std::array<Ref<GameObject>, 2>& targets, Ref<Collider>& other,
                           const Collision& collision) {
        for (const Ref<GameObject>& target : targets) {
            GameObject* go = target.Get();
            // Checked at delivery and not when the event was queued, since earlier callbacks may
            // have switched the object off or marked it for destruction.
            if (!go || !go->ActiveInHierarchy() || go->IsDestroyPending()) continue;
            // The behaviours are listed first and called afterwards: a callback may add or remove
            // components, which would upset a loop over the object's own list.
            listeners_.clear();
            for (const auto& component : go->Components())
                if (auto* b = dynamic_cast<Behaviour*>(component.get())) listeners_.emplace_back(b);
            for (const Ref<Behaviour>& listener : listeners_) {
                Behaviour* b = listener.Get();
                Collider* o = other.Get();
                // Looked up again for each listener, as the one before may have destroyed the
                // other collider. This leaves the lambda, not Deliver, so the second side is still
                // tried.
                if (!o) return;
                if (!b || b->IsDestroyPending() || !b->IsActiveAndEnabled()) continue;
                switch (d.kind) {
                    case Delivery::Kind::TriggerEnter:
                        b->OnTriggerEnter(*o);
                        break;
                    case Delivery::Kind::TriggerExit:
                        b->OnTriggerExit(*o);
                        break;
                    case Delivery::Kind::CollisionEnter:
                        b->OnCollisionEnter(collision);
                        break;
                }
            }
        }
    };
    // Each side hears about the other. For triggers the two descriptions are empty and not used.
    hear(d.targetsA, d.b, d.forA);
    hear(d.targetsB, d.a, d.forB);
}

// --- colliders and bodies ---

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.registered_) return;
    c.registered_ = true;
    // The index lets RemoveCollider find its entry without a search. The shape is not built here
    // but in the next Flush, when a body enabled in the meantime can be found too.
    c.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    MarkPending(c);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool deliver) {
    if (!c.registered_) return;
    // The order matters: MakeDelivery and Detach both read body_, the first to find the body's
    // object and the second to release its shape, so body_ is cleared after them.
    EndContacts(c, deliver);
    Detach(c);
    c.body_ = nullptr;
    if (c.pending_) {
        std::erase(pendingColliders_, &c);
        c.pending_ = false;
    }
    auto i = static_cast<std::size_t>(c.index_);
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B] with C at index 0. If
    // c is itself the last entry, the copy changes nothing and its index is cleared below.
    colliders_[i] = colliders_.back();
    colliders_[i]->index_ = c.index_;
    colliders_.pop_back();
    c.registered_ = false;
    c.index_ = -1;
    // Runs once the collider is fully out of the lists, because the callbacks may enable or remove
    // colliders in turn. The destructor passes false and so never gets here.
    if (deliver) Drain();
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.registered_) return;
    b.registered_ = true;
    b.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    b.pending_ = true;
    pendingBodies_.push_back(&b);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (!b.registered_) return;
    b.registered_ = false;  // first, so that nothing below marks it again
    if (b.pending_) std::erase(pendingBodies_, &b);
    if (b.dirty_) std::erase(dirtyBodies_, &b);
    b.pending_ = b.dirty_ = false;
    for (Collider* c : colliders_)
        if (c->body_ == &b) {
            // The body's colliders go back into the queue; the next Flush attaches them to a
            // registered body further up, or to none.
            Detach(*c);
            c->body_ = nullptr;
            MarkPending(*c);
        }
    if (b.body_) {
        world_->removeRigidBody(b.body_.get());
        b.body_.reset();
    }
    b.offsetShape_.reset();
    b.primary_ = nullptr;
    // Enabled again, it starts at rest.
    b.storedVelocity_ = b.storedAngularVelocity_ = Vector3{};
    auto i = static_cast<std::size_t>(b.index_);
    // The same swap with the last entry as in RemoveCollider.
    bodies_[i] = bodies_.back();
    bodies_[i]->index_ = b.index_;
    bodies_.pop_back();
    b.index_ = -1;
}

void PhysicsWorld::MarkPending(Collider& c) {
    // The flag keeps a collider from being queued twice, and the second test keeps out those that
    // have left, whose pointers could go stale in the list.
    if (c.pending_ || !c.registered_) return;
    c.pending_ = true;
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::MarkDirty(Rigidbody& b) {
    if (b.dirty_ || !b.registered_) return;
    b.dirty_ = true;
    dirtyBodies_.push_back(&b);
}

void PhysicsWorld::Flush() {
    // Bodies first, so that colliders find them; then the bodies choose their shapes.
    while (!pendingBodies_.empty() || !pendingColliders_.empty() || !dirtyBodies_.empty()) {
        // Each list is taken out before it is walked, because the calls below queue more work:
        // CreateBody queues colliders and marks its body dirty, and Attach marks bodies dirty. The
        // outer loop goes on until the three lists are empty.
        auto bodies = std::move(pendingBodies_);
        pendingBodies_.clear();
        for (Rigidbody* b : bodies) {
            // Cleared before the call, so that the call can queue the same item again.
            b->pending_ = false;
            CreateBody(*b);
        }
        auto colliders = std::move(pendingColliders_);
        pendingColliders_.clear();
        for (Collider* c : colliders) {
            c->pending_ = false;
            Attach(*c);
        }
        auto dirty = std::move(dirtyBodies_);
        dirtyBodies_.clear();
        for (Rigidbody* b : dirty) {
            b->dirty_ = false;
            RefreshBody(*b);
        }
    }
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
    // Walks up from the collider's own object, so the nearest registered body wins. A disabled
    // body is not registered and is passed over in favour of one further up.
    for (const Transform* t = &c.transform; t; t = t->Parent())
        for (const auto& component : t->gameObject.Components())
            if (auto* b = dynamic_cast<Rigidbody*>(component.get()); b && b->registered_) return b;
    return nullptr;
}

void PhysicsWorld::Attach(Collider& c) {
    if (!c.registered_) return;
    // Attach may run on a collider that is still in the world, so the old object or shape is
    // released first.
    Detach(c);
    int layer = c.gameObject.layer;
    if ((layer < 0 || layer > 31) && !c.warnedLayer_) {
        Log::Error("Collider on '" + c.gameObject.name + "' is on layer " + std::to_string(layer) +
                   ", outside 0..31; it counts as layer 0");
        c.warnedLayer_ = true;
    }
    // SyncCollider compares against these values. They are stored even when MakeShape returns
    // null, so bad data is tried and logged once per change and not at each step.
    c.trigger_ = c.isTrigger;
    c.builtParams_ = c.Params();
    c.builtScale_ = c.transform.LossyScale();
    c.shape_ = c.MakeShape(c.builtScale_);
    c.body_ = FindBody(c);
    if (!c.shape_) return;
    // A controller keeps its own object even beside a body, because Move needs an upright capsule
    // that it can place by itself.
    if (c.body_ && &c.body_->gameObject == &c.gameObject && !c.IsController()) {
        MarkDirty(*c.body_);  // the body decides whether this is its shape
        return;
    }
    AddOwn(c);
}

void PhysicsWorld::Detach(Collider& c) {
    if (c.role_ == Collider::Role::Own) {
        world_->removeCollisionObject(c.object_.get());
    } else if (c.role_ == Collider::Role::Primary && c.body_) {
        // ReleaseShape switches the body to its empty shape before shape_ is freed below;
        // otherwise the body would point at freed memory. It also marks the body dirty, so that
        // another collider can take over.
        c.role_ = Collider::Role::None;
        ReleaseShape(*c.body_);
    }
    c.role_ = Collider::Role::None;
    c.shape_.reset();
}

void PhysicsWorld::AddOwn(Collider& c) {
    if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    bool moving = c.body_ || c.IsController();
    // The object is reused after a Detach and may have been built static, moving or as a trigger
    // before, so the old flags are cleared first.
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    c.role_ = Collider::Role::Own;
    // Placed before it is added, so that the broadphase starts with the right bounds. It is forced
    // because the centre or scale may have changed while the Transform did not.
    PlaceOwn(c, true);
    world_->addCollisionObject(&o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // Sleeping static colliders meet only moving ones; Bullet re-bounds only awake objects.
    o.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::PlaceOwn(Collider& c, bool force) {
    Vector3 p = c.transform.Position();
    Quaternion q = c.IsController() ? Quaternion::Identity() : c.transform.Rotation();
    if (!force && p == c.syncedPosition_ && q == c.syncedRotation_) return;
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
    // The centre is scaled in local space and then turned: centre (0, 1, 0) at scale 2 with a half
    // turn about X lies 2 below the object.
    c.object_->setWorldTransform(Pose(p + q * Vector3::Scale(c.Center(), c.builtScale_), q));
    // The world does not refresh the bounds of sleeping objects, so a moved static collider must
    // do it here. The handle is null while AddOwn is still setting the object up.
    if (c.object_->getBroadphaseHandle()) world_->updateSingleAabb(c.object_.get());
}

void PhysicsWorld::PlaceNow(Collider& c) {
    // Forced, because Depenetrate moves the Bullet object directly: the stored pose may match the
    // Transform while the object stands elsewhere.
    if (c.role_ == Collider::Role::Own) PlaceOwn(c, true);
}

void PhysicsWorld::CreateBody(Rigidbody& b) {
    if (!b.registered_) return;
    if (!b.emptyShape_) b.emptyShape_ = std::make_unique<btEmptyShape>();
    if (!b.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.emptyShape_.get());
        b.body_ = std::make_unique<btRigidBody>(info);
    }
    btRigidBody& rb = *b.body_;
    // With a null pointer the filters ignore the body until it has a collider.
    rb.setUserPointer(nullptr);
    Vector3 p = b.transform.Position();
    Quaternion q = b.transform.Rotation();
    rb.setWorldTransform(Pose(p, q));
    rb.setInterpolationWorldTransform(Pose(p, q));
    b.writtenPosition_ = p;
    b.writtenRotation_ = q;
    // Forced, since the construction above gave the body mass 0; this sets the real mass and adds
    // the body to the world.
    ApplySettings(b, lastStep_, true);
    rb.setLinearVelocity(ToBt(b.storedVelocity_));
    rb.setAngularVelocity(ToBt(b.storedAngularVelocity_));
    // Colliders below it may belong to it now.
    for (Collider* c : colliders_)
        if (!c->pending_ && c->transform.IsChildOf(b.transform) && FindBody(*c) != c->body_) {
            // Reached by a collider that had no body or one further up, now that this body is
            // nearer. It leaves its old place before it is queued.
            Detach(*c);
            MarkPending(*c);
        }
    MarkDirty(b);
}

void PhysicsWorld::ReleaseShape(Rigidbody& b) {
    b.primary_ = nullptr;
    if (!b.body_) return;
    // Taken out before the shape changes, because the pairs Bullet caches for the body were made
    // for the old shape.
    if (b.body_->getBroadphaseHandle()) world_->removeRigidBody(b.body_.get());
    b.body_->setCollisionShape(b.emptyShape_.get());
    b.body_->setUserPointer(nullptr);
    b.offsetShape_.reset();
    // RemoveBody clears registered_ first, so this return keeps ApplySettings from adding a
    // departing body to the world again.
    if (!b.registered_) return;
    ApplySettings(b, lastStep_, true);
    MarkDirty(b);
}

void PhysicsWorld::RefreshBody(Rigidbody& b) {
    if (!b.registered_ || !b.body_) return;
    auto candidate = [&b](Component* component) -> Collider* {
        auto* c = dynamic_cast<Collider*>(component);
        // Skips colliders that are not ready, belong to another body or have no usable shape.
        // Pending ones mark the body dirty again when they are attached.
        if (!c || !c->registered_ || c->pending_ || c->body_ != &b || !c->shape_ || c->IsController())
            return nullptr;
        return c;
    };
    // The first solid collider is the body's shape; without one, the first trigger.
    Collider* pick = nullptr;
    Collider* firstTrigger = nullptr;
    for (const auto& component : b.gameObject.Components()) {
        Collider* c = candidate(component.get());
        if (!c || (c->shape_->isConcave() && !b.isKinematic)) continue;  // Bullet moves no dynamic mesh
        if (!c->trigger_) {
            pick = c;
            break;
        }
        if (!firstTrigger) firstTrigger = c;
    }
    if (!pick) pick = firstTrigger;

    if (pick != b.primary_) {
        btRigidBody& rb = *b.body_;
        if (rb.getBroadphaseHandle()) world_->removeRigidBody(&rb);
        // The former shape gets no role, so the loop at the end gives it an object of its own if
        // it is still usable.
        if (b.primary_) b.primary_->role_ = Collider::Role::None;
        b.primary_ = nullptr;
        rb.setCollisionShape(b.emptyShape_.get());
        b.offsetShape_.reset();
        if (pick) {
            // Otherwise the collider would be in the world twice, once by itself and once as the
            // body.
            if (pick->role_ == Collider::Role::Own) world_->removeCollisionObject(pick->object_.get());
            pick->role_ = Collider::Role::Primary;
            b.primary_ = pick;
            Vector3 offset = Vector3::Scale(pick->Center(), pick->builtScale_);
            // A Bullet shape sits at the body's origin, so an off-centre collider is wrapped in a
            // compound that holds the offset. Offsets up to 1e-6 long do without one.
            if (offset.SqrMagnitude() > 1e-12f) {
                b.offsetShape_ = std::make_unique<btCompoundShape>(false, 1);
                b.offsetShape_->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)),
                                              pick->shape_.get());
                rb.setCollisionShape(b.offsetShape_.get());
            } else {
                rb.setCollisionShape(pick->shape_.get());
            }
        }
        rb.setUserPointer(pick);
        // Forced, because inertia and the sweep sizes depend on the shape, and because the body
        // was taken out above and has to be added again.
        ApplySettings(b, lastStep_, true);
    }
    // The body's other colliders without a place follow it as their own objects.
    for (const auto& component : b.gameObject.Components())
        if (Collider* c = candidate(component.get()); c && c->role_ == Collider::Role::None) AddOwn(*c);
}

void PhysicsWorld::ApplySettings(Rigidbody& b, float dt, bool force) {
    btRigidBody& rb = *b.body_;
    float mass = b.mass;
    // The negated test also catches a mass that is not a number. The flag limits the message to
    // once per body, as this runs at each step.
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!b.warnedMass_) {
            Log::Error("Rigidbody on '" + b.gameObject.name + "' has mass " + std::to_string(mass) +
                       "; using 1");
            b.warnedMass_ = true;
        }
        mass = 1;
    }
    bool kinematic = b.isKinematic;
    // Bullet sorts a body by its mass and flags when it is added, and the pair filter is asked
    // again then, so these changes need a removal and a new addition.
    if (force || kinematic != b.builtKinematic_ || mass != b.builtMass_) {
        bool wasKinematic = b.builtKinematic_;
        if (rb.getBroadphaseHandle()) world_->removeRigidBody(&rb);
        // The static flag is not cleared here because setMassProps sets it for mass 0 and clears
        // it otherwise.
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.primary_ && b.primary_->trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rb.setCollisionFlags(flags);
        const btCollisionShape* shape = rb.getCollisionShape();
        if (kinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            // An empty shape has no inertia of its own, and zero would stop the body from turning,
            // so a tenth of the mass is used: mass 5 gives 0.5 per axis. A mesh, still attached
            // for a moment after isKinematic is switched off, is not asked for one and keeps zero.
            if (shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
                inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
            else if (!shape->isConcave())
                shape->calculateLocalInertia(mass, inertia);
            rb.setMassProps(mass, inertia);
            // Fast small bodies sweep instead of tunnelling through thin walls.
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 extent = hi - lo;
            btScalar smallest = std::min({extent.x(), extent.y(), extent.z()});
            if (shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE && smallest > 0) {
                // For a box of 1 x 0.2 x 1 the sweep starts once a step moves it more than 0.1,
                // with a sphere of radius 0.08 that fits inside the thinnest side.
                rb.setCcdMotionThreshold(smallest * 0.5f);
                rb.setCcdSweptSphereRadius(smallest * 0.4f);
            }
        }
        rb.updateInertiaTensor();
        if (!force && wasKinematic && !kinematic) {
            // Bullet's kinematic velocity came from Transform moves, which may have been jumps.
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        b.builtKinematic_ = kinematic;
        b.builtMass_ = mass;
        AddBodyToWorld(b);
        // These values are chosen to differ from the current settings, so that the blocks below
        // run again. Bullet stores gravity as a force for the mass it had at the time, and adding
        // a body may set it anew.
        b.builtGravity_ = !b.useGravity;
        b.builtConstraints_ = -1;
        b.builtStep_ = -1;
    }
    if (b.useGravity != b.builtGravity_) {
        if (b.useGravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(kGravity);
        } else {
            // The flag stops Bullet from giving the body the world's gravity when it is added
            // again; the zero removes what it already has.
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
        b.builtGravity_ = b.useGravity;
    }
    // The step length is compared too, because the same drag needs a different damping value for
    // another dt.
    if (b.drag != b.builtDrag_ || b.angularDrag != b.builtAngularDrag_ || dt != b.builtStep_) {
        rb.setDamping(Damping(b.drag, dt), Damping(b.angularDrag, dt));
        b.builtDrag_ = b.drag;
        b.builtAngularDrag_ = b.angularDrag;
        b.builtStep_ = dt;
    }
    // Joins both switches into one number, so that a change to either one sets the factors again.
    int frozen = b.constraints | (b.freezeRotation ? RigidbodyConstraints::FreezeRotation : 0);
    if (frozen != b.builtConstraints_) {
        rb.setLinearFactor(ToBt(b.LinearFactor()));
        rb.setAngularFactor(ToBt(b.AngularFactor()));
        b.builtConstraints_ = frozen;
    }
}

void PhysicsWorld::AddBodyToWorld(Rigidbody& b) {
    // By default Bullet puts kinematic bodies in a static group that does not meet other static
    // ones. AllFilter leaves that choice to PairFilter and LayerDispatcher.
    world_->addRigidBody(b.body_.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // Bodies never sleep: a sleeping body left hanging when its support moves is worse than
    // the cost for the few bodies a level has.
    b.body_->forceActivationState(DISABLE_DEACTIVATION);
}

// --- layers ---

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Rejected instead of being treated as layer 0, since that would change the rule for a layer
    // the caller did not name.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers " + std::to_string(layerA) + " and " +
                   std::to_string(layerB) + " must be within 0..31");
        return;
    }
    auto a = static_cast<std::size_t>(layerA), b = static_cast<std::size_t>(layerB);
    if (ignore) {
        // Both rows are changed to keep the matrix symmetric: for layers 3 and 5, row 3 loses bit
        // 5 and row 5 loses bit 3. LayersCollide can then read a single row.
        collides_[a] &= ~(1u << layerB);
        collides_[b] &= ~(1u << layerA);
    } else {
        collides_[a] |= 1u << layerB;
        collides_[b] |= 1u << layerA;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("Physics.GetIgnoreLayerCollision: layers " + std::to_string(layerA) + " and " +
                   std::to_string(layerB) + " must be within 0..31");
        return false;
    }
    return !LayersCollide(layerA, layerB);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return (collides_[static_cast<std::size_t>(LayerIndex(layerA))] & LayerBit(layerB)) != 0;
}

// --- queries ---

namespace {
RaycastHit MakeHit(const btCollisionObject* object, const Ray& ray, btScalar fraction,
                   const btVector3& normal) {
    // Not null here, because the query filters accept only objects that lead to a collider.
    Collider* c = ColliderOf(object);
    RaycastHit h;
    // Bullet reports how far along the ray the hit lies: a fraction of 0.25 on a ray of 40 units
    // is a distance of 10.
    h.distance = fraction * ray.distance;
    h.point = ray.origin + ray.direction * h.distance;
    h.normal = FromBt(normal).Normalized();
    h.collider = c;
    h.gameObject = &c->gameObject;
    h.transform = c->AttachedRigidbody() ? &c->AttachedRigidbody()->transform : &c->transform;
    return h;
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                int layerMask, QueryTriggerInteraction triggers) {
    Ray ray;
    if (!PrepareRay("Physics.Raycast", origin, direction, maxDistance, ray)) return std::nullopt;
    // Adds colliders enabled since the last step, without moving those already placed.
    Flush();
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * ray.distance);
    ClosestRay<QueryFilter> cb(from, to, MakeFilter(layerMask, triggers));
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    return MakeHit(cb.m_collisionObject, ray, cb.m_closestHitFraction, cb.m_hitNormalWorld);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Ray ray;
    if (!PrepareRay("Physics.RaycastAll", origin, direction, maxDistance, ray)) return out;
    Flush();
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * ray.distance);
    AllRays cb(MakeFilter(layerMask, triggers));
    world_->rayTest(from, to, cb);
    out.reserve(cb.hits.size());
    for (const AllRays::Hit& h : cb.hits) out.push_back(MakeHit(h.object, ray, h.fraction, h.normal));
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        // Equal distances are ordered by id, so the result does not depend on the order in which
        // Bullet visits the colliders.
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    return out;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (!std::isfinite(radius)) {
        Log::Error("Physics.SphereCast: radius is not a number");
        return std::nullopt;
    }
    // A sphere without size is a ray, and Bullet's sweep needs a real shape.
    if (radius <= 0) return Raycast(origin, direction, maxDistance, layerMask, triggers);
    Ray ray;
    if (!PrepareRay("Physics.SphereCast", origin, direction, maxDistance, ray)) return std::nullopt;
    Flush();
    btSphereShape sphere(radius);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + ray.direction * ray.distance);
    ClosestSphere cb(from, to, MakeFilter(layerMask, triggers));
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit h = MakeHit(cb.m_hitCollisionObject, ray, cb.m_closestHitFraction, cb.m_hitNormalWorld);
    // MakeHit puts the point on the path of the centre; this replaces it with the place touched. A
    // sphere of radius 0.5 that meets a wall 10 units ahead reports a distance of about 9.5 and a
    // point at about 10.
    h.point = FromBt(cb.m_hitPointWorld);
    return h;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (!bullet::Finite(center) || !std::isfinite(radius)) {
        Log::Error("Physics.OverlapSphere: centre or radius is not a number");
        return {};
    }
    if (radius < 0) return {};
    Flush();
    // A radius of 0 is allowed and tests a tiny sphere, in effect a point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlaps cb(&probe, MakeFilter(layerMask, triggers));
    world_->contactTest(&probe, cb);
    // Sorting by id puts the repeated entries side by side, which unique needs.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    // The list is a member of a local object, so without the move it would be copied.
    return std::move(cb.found);
}

// --- controllers ---

bool PhysicsWorld::PrepareController(Collider& c) {
    Flush();
    if (!c.registered_) return false;
    // The same check as in SyncCollider, made here so that a controller resized this frame moves
    // with its new capsule and does not wait for the step.
    if (!SameParams(c.Params(), c.builtParams_) || c.transform.LossyScale() != c.builtScale_) {
        Detach(c);
        MarkPending(c);
        Flush();
    }
    // SweepController casts the shape to a convex one and Depenetrate needs the collider's own
    // object, so Move stops unless both are there.
    return c.role_ == Collider::Role::Own && c.shape_ && c.shape_->isConvex();
}

std::optional<PhysicsWorld::ControllerHit> PhysicsWorld::SweepController(const Collider& c, Vector3 center,
                                                                         Vector3 direction, float distance) {
    // The convex test makes the cast below valid. The direction must have unit length, since the
    // hit distance is the fraction times the distance.
    if (!(distance > 1e-6f) || !c.shape_ || !c.shape_->isConvex()) return std::nullopt;
    btVector3 from = ToBt(center), to = ToBt(center + direction * distance);
    ControllerSweep cb(from, to, ControllerFilter{&c, this});
    world_->convexSweepTest(static_cast<const btConvexShape*>(c.shape_.get()),
                            btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), cb);
    if (!cb.hasHit()) return std::nullopt;
    return ControllerHit{FromBt(cb.m_hitPointWorld), FromBt(cb.m_hitNormalWorld).Normalized(),
                         cb.m_closestHitFraction * distance};
}

std::optional<PhysicsWorld::ControllerHit> PhysicsWorld::RayForController(const Collider& c, Vector3 origin,
                                                                          Vector3 direction, float distance) {
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * distance);
    // Uses the same filter as the sweep, so the controller's own capsule cannot be the ground it
    // finds. There is no Flush here because Move has already run PrepareController.
    ClosestRay<ControllerFilter> cb(from, to, ControllerFilter{&c, this});
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    return ControllerHit{FromBt(cb.m_hitPointWorld), FromBt(cb.m_hitNormalWorld).Normalized(),
                         cb.m_closestHitFraction * distance};
}

Vector3 PhysicsWorld::Depenetrate(Collider& c, Vector3 center) {
    if (c.role_ != Collider::Role::Own) return center;
    btCollisionObject& self = *c.object_;
    // Leaving one wall may push the capsule into another, as in a corner, so the deepest overlap
    // is solved and the test repeated, four times at most.
    for (int i = 0; i < 4; ++i) {
        // Moves the real Bullet object to the trial position; Move ends with PlaceNow, which puts
        // it where the Transform is.
        self.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        ControllerOverlap cb(&self, ControllerFilter{&c, this});
        world_->contactTest(&self, cb);
        if (cb.deepest >= 0) break;
        // One percent extra makes the next test read as clear: an overlap of 0.1 moves the capsule
        // by 0.101.
        center += FromBt(cb.push) * 1.01f;
    }
    return center;
}

}  // namespace engine
