#pragma once
// A capsule around the object along its local X, Y or Z axis; height counts both caps.

#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z

private:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Vector3 Center() const override { return center; }
    ShapeParams Params() const override {
        return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
    }
};

}  // namespace engine
