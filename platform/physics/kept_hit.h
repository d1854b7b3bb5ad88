#pragma once
// A ray hit kept past the frame it was found in: the fields of RaycastHit, with the collider,
// its transform and its object held through weak handles that read as none once destroyed.

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"

namespace engine {

struct KeptHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Transform> transform;
    Ref<GameObject> gameObject;

    KeptHit() = default;
    explicit KeptHit(const RaycastHit& hit)
        : point(hit.point),
          normal(hit.normal),
          distance(hit.distance),
          collider(hit.collider),
          transform(hit.transform),
          gameObject(hit.gameObject) {}
};

}  // namespace engine
