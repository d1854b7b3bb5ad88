/*
 * Builds the Bullet sphere for the collider's radius and scale, replacing an unusable radius.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/runtime/log.h"

namespace engine {

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
    float r = radius;
    if (!std::isfinite(r) || r < 0) {
        Log::Error("SphereCollider on '" + gameObject.name + "' has radius " + std::to_string(r) +
                   "; using 0.5");
        r = 0.5f;
    }
    Vector3 s = bullet::Abs(scale);
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero scale from making an empty
    // sphere.
    return std::make_unique<btSphereShape>(std::max(r * std::max({s.x, s.y, s.z}), 1e-4f));
}

}  // namespace engine
