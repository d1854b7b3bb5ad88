/*
 * Builds a Bullet capsule for a world scale, after replacing an unusable radius, height or
 * direction with a default and logging it.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/runtime/log.h"

namespace engine {

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    float r = radius, h = height;
    int axis = direction;
    if (!std::isfinite(r) || r < 0 || !std::isfinite(h) || h < 0) {
        Log::Error("CapsuleCollider on '" + gameObject.name + "' has radius " + std::to_string(r) +
                   " and height " + std::to_string(h) + "; using 0.5 and 2");
        r = 0.5f;
        h = 2.0f;
    }
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on '" + gameObject.name + "' has direction " + std::to_string(axis) +
                   "; using Y");
        axis = 1;
    }
    Vector3 s = bullet::Abs(scale);
    float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
    // The larger cross scale wins, so under uneven scale the capsule is never thinner than the
    // scaled radius on either side.
    float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    r = std::max(r * across, 1e-4f);
    // Radius 0.5 and height 2 at scale 1 leave a cylinder of 1; a height below twice the radius
    // leaves 0, a sphere.
    float cylinder = std::max(h * along - 2 * r, 0.0f);  // Bullet's height leaves the caps out
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace engine
