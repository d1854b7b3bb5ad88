#pragma once
// An oriented box around the object, sized in the object's local units.

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::One();

private:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Vector3 Center() const override { return center; }
    ShapeParams Params() const override {
        return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0};
    }
};

}  // namespace engine
