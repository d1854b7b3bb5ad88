#include "platform/physics/character_controller.h"

#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"

namespace engine {

namespace {

struct Capsule {
    float radius;
    float halfHeight;  // centre to the bottom of the lower cap
};

// How far along a sweep the capsule may go so that it stays a skin away from the surface
// it hit, measured along that surface's normal.
float Travel(float hitDistance, Vector3 direction, Vector3 normal, float skin, float limit) {
    float facing = std::max(std::fabs(Vector3::Dot(direction, normal)), 0.2f);
    return Mathf::Clamp(hitDistance - skin / facing, 0.0f, limit);
}

Capsule Measure(float radius, float height, Vector3 scale) {
    Vector3 s = bullet::Abs(scale);
    float r = std::max((std::isfinite(radius) && radius >= 0 ? radius : 0.5f) * std::max(s.x, s.z), 1e-4f);
    float h = (std::isfinite(height) && height >= 0 ? height : 2.0f) * s.y;
    return {r, std::max(h, 2 * r) * 0.5f};
}

}  // namespace

// One try at a move: rise (the upward part and the step lift), slide sideways, come down.
struct CharacterController::Pass {
    Vector3 center;
    int flags = CollisionFlags::None;
    bool accepted = true;  // false: a step lift landed too high or too steep to stand
};

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(Vector3 scale) const {
    if (!std::isfinite(radius) || radius < 0 || !std::isfinite(height) || height < 0)
        Log::Error("CharacterController on '" + gameObject.name + "' has radius " + std::to_string(radius) +
                   " and height " + std::to_string(height) + "; using 0.5 and 2");
    Capsule c = Measure(radius, height, scale);
    return std::make_unique<btCapsuleShape>(c.radius, 2 * (c.halfHeight - c.radius));
}

float CharacterController::Skin() const {
    return std::isfinite(skinWidth) ? std::max(skinWidth, 0.001f) : 0.08f;
}

bool CharacterController::Walkable(Vector3 normal) const {
    return Vector3::Angle(normal, Vector3::Up()) <= slopeLimit + 0.01f;
}

bool CharacterController::LandingWalkable(PhysicsWorld& world, Vector3 point, Vector3 normal) const {
    if (Walkable(normal)) return true;
    // The capsule's round bottom reports a slanted normal on an edge; the surface just
    // past the touching point says whether it is a step top or a slope.
    Vector3 into = Vector3{-normal.x, 0, -normal.z}.Normalized();
    Vector3 from = point + Vector3::Up() * 0.05f + into * 0.01f;
    auto ground = world.RayForController(*this, from, Vector3::Down(), 0.1f);
    return ground && Walkable(ground->normal);
}

Vector3 CharacterController::Slide(PhysicsWorld& world, Vector3 c, Vector3 motion, float foot,
                                   int& flags) const {
    const float skin = Skin();
    const float climb = foot + std::max(stepOffset, 0.0f) + 1e-3f;
    Vector3 remaining = motion;
    for (int i = 0; i < 4; ++i) {
        float length = remaining.Magnitude();
        if (length < 1e-5f) break;
        Vector3 dir = remaining / length;
        auto hit = world.SweepController(*this, c, dir, length + skin);
        if (!hit) {
            c += remaining;
            break;
        }
        float travel = Travel(hit->distance, dir, hit->normal, skin, length);
        c += dir * travel;
        remaining = dir * (length - travel);
        Vector3 n = hit->normal;
        // Low enough and gentle enough: walk up it. Anything else is a wall or a ceiling.
        if (!(Walkable(n) && hit->point.y <= climb)) {
            flags |= n.y < -0.7f ? CollisionFlags::Above : CollisionFlags::Sides;
            n = Vector3{n.x, 0, n.z}.Normalized();  // a steep face pushes back only sideways
            if (n.SqrMagnitude() < 0.5f) break;
        }
        remaining -= n * Vector3::Dot(remaining, n);
        if (Vector3::Dot(remaining, motion) <= 1e-6f) break;
    }
    return c;
}

CharacterController::Pass CharacterController::Run(PhysicsWorld& world, Vector3 c, Vector3 motion, float lift,
                                                   float foot) const {
    const float skin = Skin();
    Pass out;
    if (motion.y > 0) {
        auto hit = world.SweepController(*this, c, Vector3::Up(), motion.y + skin);
        float travel = hit ? Travel(hit->distance, Vector3::Up(), hit->normal, skin, motion.y) : motion.y;
        if (hit && travel < motion.y) out.flags |= CollisionFlags::Above;
        c.y += travel;
    }
    float lifted = 0;
    if (lift > 0) {
        auto hit = world.SweepController(*this, c, Vector3::Up(), lift + skin);
        lifted = hit ? Travel(hit->distance, Vector3::Up(), hit->normal, skin, lift) : lift;
        c.y += lifted;
    }
    c = Slide(world, c, {motion.x, 0, motion.z}, foot, out.flags);
    // Down by the lift and the falling part, looking a little further for the ground.
    float down = lifted + std::max(-motion.y, 0.0f);
    if (auto hit = world.SweepController(*this, c, Vector3::Down(), down + 2 * skin)) {
        c.y -= Travel(hit->distance, Vector3::Down(), hit->normal, skin, down);
        if (hit->normal.y > 1e-3f) out.flags |= CollisionFlags::Below;
        // A lifted try must land on something no higher than a step, and standable.
        if (lifted > 0 &&
            (hit->point.y > foot + stepOffset + 1e-3f || !LandingWalkable(world, hit->point, hit->normal)))
            out.accepted = false;
    } else {
        c.y -= down;
    }
    out.center = c;
    return out;
}

int CharacterController::Move(Vector3 motion) {
    if (!bullet::Finite(motion)) {
        Log::Error("CharacterController.Move on '" + gameObject.name + "': motion is not a number");
        return CollisionFlags::None;
    }
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world || !IsActiveAndEnabled()) {
        Log::Warning("CharacterController.Move called on inactive controller '" + gameObject.name + "'");
        return CollisionFlags::None;
    }
    if (!world->PrepareController(*this)) return CollisionFlags::None;

    Vector3 scale = transform.LossyScale();
    Capsule capsule = Measure(radius, height, scale);
    Vector3 offset = Vector3::Scale(center, scale);
    Vector3 start = transform.Position();
    Vector3 c = world->Depenetrate(*this, start + offset);
    float foot = c.y - capsule.halfHeight;

    bool step = stepOffset > 0 && IsGrounded() && (motion.x * motion.x + motion.z * motion.z) > 1e-12f;
    Pass pass = Run(*world, c, motion, step ? stepOffset : 0.0f, foot);
    if (!pass.accepted) pass = Run(*world, c, motion, 0.0f, foot);

    transform.SetPosition(pass.center - offset);
    world->PlaceNow(*this);
    float dt = Time::DeltaTime();
    velocity_ = dt > 0 ? (transform.Position() - start) / dt : Vector3{};
    flags_ = pass.flags;
    return flags_;
}

}  // namespace engine
