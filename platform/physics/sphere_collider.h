#pragma once
// A sphere around the object; a non-uniform scale grows it by the largest axis.

#include "platform/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;

private:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Vector3 Center() const override { return center; }
    ShapeParams Params() const override { return {center.x, center.y, center.z, radius, 0, 0, 0, 0}; }
};

}  // namespace engine
