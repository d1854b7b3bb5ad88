#pragma once
// Scene queries against the colliders of the current World, filtered by a layer mask, and
// the layer collision matrix the simulation and trigger detection consult.
//
// Queries see colliders where the last physics step (or SyncTransforms) put them, plus
// those enabled since; an object moved by its Transform is seen there from the next step.

#include <limits>
#include <optional>
#include <vector>

#include "platform/runtime/math.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

enum class QueryTriggerInteraction { Include, Ignore };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform = nullptr;    // the collider's body's, or the collider's own
    GameObject* gameObject = nullptr;  // the collider's object
};

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray.
    static std::optional<RaycastHit> Raycast(
        Vector3 origin, Vector3 direction, float maxDistance = Infinity, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Include);
    // One hit per collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = Infinity, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Include);
    // The nearest collider a swept sphere meets; those it overlaps at the start are skipped.
    static std::optional<RaycastHit> SphereCast(
        Vector3 origin, float radius, Vector3 direction, float maxDistance = Infinity,
        int layerMask = AllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Include);
    // Colliders touching the sphere, in the order they were created.
    static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Include);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Moves every collider to its Transform now instead of at the next step.
    static void SyncTransforms();
};

}  // namespace engine
