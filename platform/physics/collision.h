#pragma once
// What a behaviour learns when its object's collider starts touching another solid one:
// the other side and the points where they meet.

#include <vector>

#include "platform/runtime/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;        // points from the other collider towards the receiver
    float separation = 0;  // negative while they overlap
};

// Seen from the receiver: every field names the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other side's body, if it has one
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 relativeVelocity;  // the other's velocity minus the receiver's
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
