#pragma once
// Walks its object over the nav mesh towards a destination, steering around other agents.
// The path is found at once inside SetDestination; the crowd moves every agent once a
// frame on scaled time, before the updates.

#include <cstdint>

#include "platform/navigation/nav_mesh_path.h"
#include "platform/runtime/game_object.h"

namespace engine {

namespace detail {
class NavMeshRuntime;
}

class NavMeshAgent : public Behaviour {
public:
    bool isStopped = false;       // keeps the path but brakes to a stand
    float speed = 3.5f;           // top speed, metres per second
    float angularSpeed = 120.0f;  // turn rate, degrees per second
    float acceleration = 8.0f;    // also the braking rate
    float stoppingDistance = 0;   // arrival: this close to the end of the path
    float baseOffset = 0;         // the object stands this far above the mesh
    bool updateRotation = true;   // turn the object to face where it walks
    bool updatePosition = true;   // move the object; otherwise only the agent moves
    float radius = 0.5f;
    float height = 2.0f;

    // Finds the path now; false (and no path) when the agent is not on the mesh or the
    // destination is nowhere near it.
    bool SetDestination(Vector3 target);
    // The point last given to SetDestination while there is a path, else the position.
    Vector3 Destination() const;
    void ResetPath();
    bool HasPath() const { return hasPath_; }
    NavMeshPathStatus PathStatus() const { return hasPath_ ? status_ : NavMeshPathStatus::Invalid; }
    bool PathPending() const { return false; }
    // Along the path's corners from where the agent stands to the end of the path; 0
    // without a path.
    float RemainingDistance() const;
    Vector3 DesiredVelocity() const;
    Vector3 Velocity() const;
    // Puts the agent (and its object) on the mesh at the point nearest `position`.
    bool Warp(Vector3 position);
    bool IsOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::NavMeshRuntime;
    // Joins the crowd at the mesh point nearest `feet`; warns when there is none unless quiet.
    void Place(Vector3 feet, bool quiet);
    void LeaveCrowd();
    bool Repath();
    Vector3 Feet() const;
    void BeforeCrowdStep(float dt);
    float ApproachRadius() const;
    void Approach(float dt);
    void AfterCrowdStep(float dt);

    int crowdIndex_ = -1;
    bool hasPath_ = false;
    // Steering the last stretch by velocity: see Approach.
    bool approaching_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
    Vector3 destination_;
    Vector3 pathEnd_;
    std::uint32_t endPoly_ = 0;
    Vector3 written_;  // where the object was last put, to notice moves by others
};

}  // namespace engine
