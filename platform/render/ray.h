#pragma once
// A half-line from an origin along a unit direction, as a camera casts it through a point
// of the screen.

#include "platform/runtime/math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
