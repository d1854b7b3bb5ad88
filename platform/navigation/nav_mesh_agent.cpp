#include "platform/navigation/nav_mesh_agent.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/navigation/nav_mesh_runtime.h"
#include "platform/runtime/log.h"

namespace engine {

namespace {

using detail::GroundDistance;
using detail::NavMeshRuntime;
using detail::ToVector;

// The corridor a dtCrowd agent keeps (fixed inside dtCrowd::init); a longer path is
// handed over in part and the crowd extends it as the agent nears its end.
constexpr int kCorridorPolys = 256;
// Closer than this to where it should stop, an agent stands.
constexpr float kArriveTolerance = 0.01f;
// Braking plans on this share of the acceleration so that the crowd, which changes speed
// by at most the full acceleration a frame, keeps up with the plan instead of overshooting.
constexpr float kBrakeShare = 0.8f;
// Entering and leaving the last stretch (see Approach) at different distances keeps an
// agent that is jostled there from switching back and forth.
constexpr float kApproachMargin = 0.1f;
constexpr float kLeaveApproach = 0.5f;
// A move of the object by more than this (squared) that the agent did not make puts the
// agent where the object now is.
constexpr float kMovedBySomeoneElse = 1e-6f;

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "the agent keeps polygon references in 32 bits");

std::string Describe(Vector3 p) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely on "(" + std::string.
    std::string text = "(";
    text += std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
    return text;
}

}  // namespace

void NavMeshAgent::OnEnable() {
    if (NavMeshRuntime* rt = NavMeshRuntime::Acquire()) rt->Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavMeshRuntime* rt = NavMeshRuntime::Current()) rt->Unregister(*this);
}

Vector3 NavMeshAgent::Feet() const {
    return transform.Position() - Vector3{0, baseOffset, 0};
}

void NavMeshAgent::Place(Vector3 feet, bool quiet) {
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    written_ = transform.Position();
    if (!rt || !rt->Crowd()) return;
    auto hit = rt->FindNearest(feet, rt->PlacementExtents());
    if (!hit) {
        if (!quiet)
            Log::Warning("NavMeshAgent '" + gameObject.name + "' is not close enough to the nav mesh at " +
                         Describe(feet));
        return;
    }
    float pos[3] = {hit->point.x, hit->point.y, hit->point.z};
    dtCrowdAgentParams params = detail::CrowdAgentParams(std::max(radius, 0.0f), std::max(height, 0.01f),
                                                         std::max(speed, 0.0f), std::max(acceleration, 0.0f));
    int index = rt->Crowd()->addAgent(pos, &params);
    if (index < 0) {
        rt->GrowCrowd();  // puts every registered agent back, this one included
        return;
    }
    crowdIndex_ = index;
}

void NavMeshAgent::LeaveCrowd() {
    if (NavMeshRuntime* rt = NavMeshRuntime::Current(); rt && rt->Crowd() && crowdIndex_ >= 0)
        rt->Crowd()->removeAgent(crowdIndex_);
    crowdIndex_ = -1;
    hasPath_ = false;
    approaching_ = false;
}

bool NavMeshAgent::IsOnNavMesh() const {
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    if (!rt || !rt->Crowd() || crowdIndex_ < 0) return false;
    return rt->Crowd()->getAgent(crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!detail::Finite(target)) {
        Log::Warning("NavMeshAgent '" + gameObject.name + "': SetDestination needs a finite point");
        return false;
    }
    if (!IsActiveAndEnabled() || !IsOnNavMesh()) {
        Log::Warning("NavMeshAgent '" + gameObject.name +
                     "': SetDestination needs an active agent that stands on the nav mesh");
        return false;
    }
    destination_ = target;
    return Repath();
}

bool NavMeshAgent::Repath() {
    NavMeshRuntime& rt = *NavMeshRuntime::Current();
    dtCrowd& crowd = *rt.Crowd();
    dtCrowdAgent* ag = crowd.getEditableAgent(crowdIndex_);
    Vector3 end;
    status_ = rt.FindPolygonPath(ag->corridor.getFirstPoly(), ToVector(ag->npos), destination_, end);
    if (status_ == NavMeshPathStatus::Invalid) {
        ResetPath();
        return false;
    }
    // The path goes straight into the agent's corridor, so that it is there now rather
    // than after the crowd's own (deferred) path request.
    const std::vector<dtPolyRef>& polys = rt.Polygons();
    int count = std::min(static_cast<int>(polys.size()), kCorridorPolys);
    float goal[3] = {end.x, end.y, end.z};
    ag->corridor.setCorridor(goal, polys.data(), count);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetRef = polys.back();
    dtVcopy(ag->targetPos, goal);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->partial = status_ == NavMeshPathStatus::Partial;
    ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                            DT_CROWDAGENT_MAX_CORNERS, rt.Query(), &rt.Filter());
    pathEnd_ = end;
    endPoly_ = polys.back();
    approaching_ = false;
    hasPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    approaching_ = false;
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    if (!rt || !rt->Crowd() || crowdIndex_ < 0) return;
    rt->Crowd()->resetMoveTarget(crowdIndex_);
    dtCrowdAgent* ag = rt->Crowd()->getEditableAgent(crowdIndex_);
    ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
    ag->ncorners = 0;
}

Vector3 NavMeshAgent::Destination() const {
    return hasPath_ ? destination_ : transform.Position();
}

float NavMeshAgent::RemainingDistance() const {
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    if (!hasPath_ || !rt || !rt->Crowd() || crowdIndex_ < 0) return 0;
    const dtCrowdAgent* ag = rt->Crowd()->getAgent(crowdIndex_);
    Vector3 last;
    float along = rt->StraightPathLength(ToVector(ag->npos), pathEnd_, ag->corridor.getPath(),
                                         ag->corridor.getPathCount(), last);
    // Non-zero only while the corridor holds part of a longer path.
    return along + Vector3::Distance(last, pathEnd_);
}

Vector3 NavMeshAgent::DesiredVelocity() const {
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    if (!rt || !rt->Crowd() || crowdIndex_ < 0) return {};
    return ToVector(rt->Crowd()->getAgent(crowdIndex_)->dvel);
}

Vector3 NavMeshAgent::Velocity() const {
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    if (!rt || !rt->Crowd() || crowdIndex_ < 0) return {};
    return ToVector(rt->Crowd()->getAgent(crowdIndex_)->vel);
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavMeshRuntime* rt = NavMeshRuntime::Current();
    if (!IsActiveAndEnabled() || !rt || !rt->Crowd()) {
        Log::Warning("NavMeshAgent '" + gameObject.name + "': Warp needs an active agent and a nav mesh");
        return false;
    }
    if (!rt->FindNearest(position, rt->PlacementExtents())) {
        Log::Warning("NavMeshAgent '" + gameObject.name + "': no nav mesh near " + Describe(position) +
                     " to warp to");
        return false;
    }
    LeaveCrowd();
    Place(position, false);
    if (crowdIndex_ < 0) return false;
    transform.SetPosition(ToVector(rt->Crowd()->getAgent(crowdIndex_)->npos) + Vector3{0, baseOffset, 0});
    written_ = transform.Position();
    return true;
}

void NavMeshAgent::BeforeCrowdStep(float dt) {
    if (updatePosition && (transform.Position() - written_).SqrMagnitude() > kMovedBySomeoneElse) {
        bool hadPath = hasPath_;
        LeaveCrowd();
        Place(Feet(), true);
        if (hadPath && crowdIndex_ >= 0) Repath();
    }
    if (crowdIndex_ < 0) return;
    dtCrowdAgent* ag = NavMeshRuntime::Current()->Crowd()->getEditableAgent(crowdIndex_);
    ag->params.radius = std::max(radius, 0.0f);
    ag->params.height = std::max(height, 0.01f);
    ag->params.maxAcceleration = std::max(acceleration, 0.0f);
    ag->params.collisionQueryRange = ag->params.radius * 12.0f;
    ag->params.pathOptimizationRange = ag->params.radius * 30.0f;
    ag->params.maxSpeed = isStopped ? 0.0f : std::max(speed, 0.0f);
    if (!hasPath_) return;

    if (approaching_) {
        if (GroundDistance(ToVector(ag->npos), pathEnd_) <= ApproachRadius() + kLeaveApproach)
            return Approach(dt);
        // Pushed well away from the end: walk back along a path.
        approaching_ = false;
        if (!Repath()) return;
    }
    bool endInSight = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) &&
                      ag->corridor.getLastPoly() == endPoly_;
    if (!endInSight || ag->params.maxSpeed == 0) return;
    if (ag->ncorners == 1 && GroundDistance(ToVector(ag->npos), pathEnd_) <= ApproachRadius()) {
        approaching_ = true;
        return Approach(dt);
    }
    // Brake so as to stand still at the stopping distance.
    float left = dtVdist(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i)
        left += dtVdist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
    left -= std::max(stoppingDistance, 0.0f);
    ag->params.maxSpeed = left <= kArriveTolerance
                              ? 0.0f
                              : std::min(ag->params.maxSpeed,
                                         std::sqrt(2.0f * kBrakeShare * ag->params.maxAcceleration * left));
}

float NavMeshAgent::ApproachRadius() const {
    // dtCrowd slows an agent down over its last two radii in proportion to the distance
    // left, and its velocity sampling then falls short of even that: agents would creep
    // towards the end for seconds.
    return std::max(radius, 0.0f) * 2.0f + kApproachMargin;
}

// The last stretch, in plain sight of the end, is steered by velocity: braking evenly to
// a stand at the stopping distance, still avoiding others.
void NavMeshAgent::Approach(float dt) {
    dtCrowd& crowd = *NavMeshRuntime::Current()->Crowd();
    const dtCrowdAgent* ag = crowd.getAgent(crowdIndex_);
    Vector3 toEnd = pathEnd_ - ToVector(ag->npos);
    toEnd.y = 0;
    float distance = toEnd.Magnitude();
    float left = distance - std::max(stoppingDistance, 0.0f);
    float v = 0;
    if (left > kArriveTolerance && distance > 0)
        v = std::min({ag->params.maxSpeed, std::sqrt(2.0f * kBrakeShare * ag->params.maxAcceleration * left),
                      left / dt});
    Vector3 velocity = distance > 0 ? toEnd * (v / distance) : Vector3{};
    float request[3] = {velocity.x, velocity.y, velocity.z};
    crowd.requestMoveVelocity(crowdIndex_, request);
}

void NavMeshAgent::AfterCrowdStep(float dt) {
    if (crowdIndex_ < 0) return;
    const dtCrowdAgent* ag = NavMeshRuntime::Current()->Crowd()->getAgent(crowdIndex_);
    if (updatePosition) {
        transform.SetPosition(ToVector(ag->npos) + Vector3{0, baseOffset, 0});
        written_ = transform.Position();
    }
    if (updateRotation) {
        Vector3 heading{ag->vel[0], 0, ag->vel[2]};
        if (heading.SqrMagnitude() > 1e-4f)
            transform.SetRotation(Quaternion::RotateTowards(
                transform.Rotation(), Quaternion::LookRotation(heading), angularSpeed * dt));
    }
}

}  // namespace engine
