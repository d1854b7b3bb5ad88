#include "platform/physics/box_collider.h"

#include <algorithm>

#include "platform/physics/bullet_convert.h"
#include "platform/runtime/log.h"

namespace engine {

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
    if (!bullet::Finite(size)) {
        Log::Error("BoxCollider on '" + gameObject.name + "' has a size that is not a number; using 1x1x1");
    }
    Vector3 half =
        Vector3::Scale(bullet::Abs(bullet::Finite(size) ? size : Vector3::One()), bullet::Abs(scale)) * 0.5f;
    auto box = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // Bullet keeps its margin inside the box; a thin box needs a thinner one.
    float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(0.04f, smallest * 0.2f));
    return box;
}

}  // namespace engine
