/*
 * Holds the current World's nav mesh, answers path and position queries on it, and steps the
 * Detour crowd that moves the agents. A mesh arrives through Build or Adopt, and both hand it to
 * RebuildCrowd, which replaces the query and the crowd and puts the registered agents back.
 * Queries start at FindNearest, which turns a world point into a polygon and a point on it; path
 * searches then run from polygon to polygon and are pulled straight into corners. The path
 * searches share the scratch buffers polys_ and straight_, so each result lasts only until the
 * next search. The crowd exists only while there is both a mesh and an agent.
 */
#include "platform/navigation/nav_mesh_runtime.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/time.h"
#include "platform/runtime/world.h"

namespace engine::detail {

namespace {

// Not an owner: the constructor sets it and the destructor clears it.
NavMeshRuntime* g_runtime = nullptr;

// The node pool of a path search. A search that uses it up ends at the best polygon reached so
// far, which comes out as a partial path.
constexpr int kQueryNodes = 8192;
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 1024;
constexpr int kRandomTries = 32;
// A destination this far (horizontally) off the mesh still gets a path to the mesh's
// nearest point.
constexpr float kDestinationReach = 4.0f;

void Copy(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Detour's own nearest-polygon search prefers a polygon below the point within climb
// height over a nearer one; the engine's contract is plain distance.
// A polygon whose bounds touch the box may still have its nearest point outside it; such
// points do not count.
class NearestQuery final : public dtPolyQuery {
public:
    NearestQuery(const dtNavMeshQuery& query, const float* center, const float* halfExtents) : query_(query) {
        dtVcopy(center_, center);
        dtVcopy(half_, halfExtents);
    }
    // Detour may hand over the polygons in several batches, so the best one so far is kept in
    // members between calls.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr))) continue;
            if (std::fabs(closest[0] - center_[0]) > half_[0] ||
                std::fabs(closest[1] - center_[1]) > half_[1] ||
                std::fabs(closest[2] - center_[2]) > half_[2])
                continue;
            float d = dtVdistSqr(center_, closest);
            // The strict comparison keeps the first polygon found when two are equally near.
            if (d < best_) {
                best_ = d;
                ref_ = refs[i];
                dtVcopy(point_, closest);
            }
        }
    }
    dtPolyRef Ref() const { return ref_; }
    Vector3 Point() const { return ToVector(point_); }

private:
    const dtNavMeshQuery& query_;
    float center_[3], half_[3];
    float point_[3] = {0, 0, 0};
    float best_ = std::numeric_limits<float>::max();
    dtPolyRef ref_ = 0;
};

}  // namespace

// Shifting a 64-bit draw right by 40 leaves 24 bits, which a float holds exactly. The largest
// result is 16777215/16777216, still below 1.
float DetourRandom() {
    return static_cast<float>(Random::NextBits() >> 40) * (1.0f / 16777216.0f);
}

// Must run after the crowd's init, which fills in the defaults that are copied and adjusted here.
// Slot 0 is the one CrowdAgentParams selects through obstacleAvoidanceType.
void ConfigureCrowd(dtCrowd& crowd) {
    // Adaptive sampling of medium quality: good passing manoeuvres at a few µs an agent.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(0, &params);
}

dtCrowdAgentParams CrowdAgentParams(float radius, float height, float speed, float acceleration) {
    dtCrowdAgentParams p{};
    p.radius = radius;
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and
    // walls and optimizes its path over 15.
    p.collisionQueryRange = radius * 12.0f;
    p.pathOptimizationRange = radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

NavMeshRuntime* NavMeshRuntime::Current() {
    return World::Exists() ? g_runtime : nullptr;
}

NavMeshRuntime* NavMeshRuntime::Acquire() {
    if (!World::Exists()) {
        Log::Error("NavMesh: there is no World to hold a nav mesh");
        return nullptr;
    }
    if (!g_runtime) {
        // The constructor sets g_runtime, so the return below finds the new runtime. The copy of
        // the pointer held by the service callback keeps it alive after this scope ends.
        auto owned = std::make_shared<NavMeshRuntime>();
        // The World drops its services as it goes, and the runtime with them.
        World::Current().AddService(ServicePhase::BeforeUpdate, [owned] { owned->Tick(); });
    }
    return g_runtime;
}

// Three floats for each corner, as findStraightPath writes them.
NavMeshRuntime::NavMeshRuntime() : straight_(kMaxCorners * 3) {
    polys_.reserve(kMaxPathPolys);
    g_runtime = this;
}

NavMeshRuntime::~NavMeshRuntime() {
    // The test keeps a runtime that goes late from clearing the pointer to a newer one.
    if (g_runtime == this) g_runtime = nullptr;
}

bool NavMeshRuntime::Build(const std::vector<NavMeshBuildSource>& sources,
                           const NavMeshBuildSettings& settings) {
    // RebuildCrowd reads settings_ for the agent radius, so they are stored first. A build that
    // yields nothing still replaces the old mesh, leaving none.
    settings_ = NavMeshBuilder::Validated(settings);
    DetourNavMeshPtr mesh = NavMeshBuilder::Build(sources, settings_);
    bool built = mesh != nullptr;
    RebuildCrowd(&mesh, crowdCapacity_);
    return built;
}

bool NavMeshRuntime::Adopt(DetourNavMeshPtr mesh, const NavMeshBuildSettings& settings) {
    settings_ = NavMeshBuilder::Validated(settings);
    bool adopted = mesh != nullptr;
    RebuildCrowd(&mesh, crowdCapacity_);
    // RebuildCrowd drops a mesh whose query cannot be set up, so mesh_ is looked at again
    // afterwards.
    return adopted && mesh_ != nullptr;
}

void NavMeshRuntime::Clear() {
    DetourNavMeshPtr none;
    RebuildCrowd(&none, crowdCapacity_);
}

void NavMeshRuntime::GrowCrowd() {
    RebuildCrowd(nullptr, crowdCapacity_ * 2);
}

// A null `mesh` keeps the present mesh and query and remakes only the crowd; a pointer to an empty
// one removes the mesh.
void NavMeshRuntime::RebuildCrowd(DetourNavMeshPtr* mesh, int capacity) {
    struct Saved {
        Vector3 feet, velocity;
        bool hadPath;
    };
    std::vector<Saved> saved;
    saved.reserve(agents_.size());
    for (NavMeshAgent* a : agents_) {
        Saved s{a->Feet(), {}, a->hasPath_};
        if (a->crowdIndex_ >= 0) {
            const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
            // The crowd's own position is newer than, or as new as, what the agent last took from
            // it, so it wins while the agent is in the crowd.
            s.feet = ToVector(ag->npos);
            s.velocity = ToVector(ag->vel);
        }
        saved.push_back(s);
        // Indices and paths belong to the crowd about to be freed.
        a->crowdIndex_ = -1;
        a->hasPath_ = false;
        a->approaching_ = false;
    }
    // The crowd and the query hold plain pointers to the mesh, so both go before it is replaced.
    crowd_.reset();
    if (mesh) {
        query_.reset();
        mesh_ = std::move(*mesh);
        if (mesh_) {
            query_.reset(dtAllocNavMeshQuery());
            if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
                Log::Error("NavMesh: the path finder could not be set up; the mesh is dropped");
                query_.reset();
                mesh_.reset();
            }
        }
    }
    // Doubled below until every registered agent fits: 64 with 65 agents becomes 128. It must
    // start above zero or the doubling would never end.
    crowdCapacity_ = capacity;
    while (crowdCapacity_ < static_cast<int>(agents_.size())) crowdCapacity_ *= 2;
    if (!mesh_ || agents_.empty()) return;

    crowd_.reset(dtAllocCrowd());
    // The crowd sizes its proximity grid from this radius, so the floor of 0.1 keeps the cells
    // from shrinking to nothing.
    if (!crowd_ || !crowd_->init(crowdCapacity_, std::max(settings_.agentRadius, 0.1f), mesh_.get())) {
        Log::Error("NavMesh: the crowd for " + std::to_string(crowdCapacity_) +
                   " agents could not be set up");
        crowd_.reset();
        return;
    }
    ConfigureCrowd(*crowd_);
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent& a = *agents_[i];
        a.Place(saved[i].feet, false);
        // An agent that found no place has no crowd entry to restore.
        if (a.crowdIndex_ < 0) continue;
        // A newly added crowd agent starts at rest; giving back its velocity avoids a visible
        // stop.
        Copy(saved[i].velocity, crowd_->getEditableAgent(a.crowdIndex_)->vel);
        if (saved[i].hadPath) a.Repath();
    }
}

void NavMeshRuntime::Register(NavMeshAgent& agent) {
    // Added before the rebuild so that it is counted and placed there. Without a mesh it just
    // waits for the next Build or Adopt.
    agents_.push_back(&agent);
    if (!mesh_) return;
    if (!crowd_)
        RebuildCrowd(nullptr, crowdCapacity_);  // places every agent, this one too
    else
        agent.Place(agent.Feet(), false);
}

void NavMeshRuntime::Unregister(NavMeshAgent& agent) {
    agent.LeaveCrowd();
    std::erase(agents_, &agent);
}

void NavMeshRuntime::Tick() {
    float dt = Time::DeltaTime();
    if (!crowd_ || dt <= 0) return;
    // Every agent is prepared before the shared step and read back after it, so none acts on a
    // half-moved crowd. Registering or unregistering an agent inside either loop would change the
    // list being walked.
    for (NavMeshAgent* a : agents_) a->BeforeCrowdStep(dt);
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) a->AfterCrowdStep(dt);
}

// --- queries ---

Vector3 NavMeshRuntime::PlacementExtents() const {
    // Half extents: a radius of 0.5 and a cell size of 0.2 reach 1.2 to each side.
    float across = settings_.agentRadius * 2.0f + settings_.cellSize;
    return {across, settings_.agentHeight, across};
}

std::optional<NavMeshHit> NavMeshRuntime::FindNearest(Vector3 point, Vector3 halfExtents) const {
    if (!query_ || !Finite(point)) return std::nullopt;
    float center[3], ext[3];
    Copy(point, center);
    Copy(halfExtents, ext);
    NearestQuery nearest(*query_, center, ext);
    if (dtStatusFailed(query_->queryPolygons(center, ext, &filter_, &nearest)) || !nearest.Ref())
        return std::nullopt;
    return NavMeshHit{nearest.Ref(), nearest.Point()};
}

std::optional<Vector3> NavMeshRuntime::SamplePosition(Vector3 point, float maxDistance) const {
    if (!Finite(point) || !std::isfinite(maxDistance) || maxDistance < 0) {
        Log::Warning("NavMesh: SamplePosition needs a finite point and distance");
        return std::nullopt;
    }
    auto hit = FindNearest(point, {maxDistance, maxDistance, maxDistance});
    // The box reaches past the sphere at its corners: with maxDistance 1, an offset of (0.9, 0,
    // 0.9) lies in the box but about 1.27 away.
    if (!hit || Vector3::Distance(hit->point, point) > maxDistance) return std::nullopt;
    return hit->point;
}

NavMeshPathStatus NavMeshRuntime::FindPolygonPath(dtPolyRef startRef, Vector3 startPos, Vector3 target,
                                                  Vector3& end) {
    std::vector<dtPolyRef>& polys = polys_;
    // Cleared first so that an Invalid result leaves Polygons() empty.
    polys.clear();
    if (!query_ || !startRef) return NavMeshPathStatus::Invalid;
    float across = std::max(PlacementExtents().x, kDestinationReach);
    auto goal = FindNearest(target, {across, settings_.agentHeight * 2.0f, across});
    if (!goal) return NavMeshPathStatus::Invalid;

    float start[3], finish[3];
    Copy(startPos, start);
    Copy(goal->point, finish);
    int count = 0;
    // Opened to full size for Detour to write into, then cut to the count it returns.
    polys.resize(kMaxPathPolys);
    dtStatus status =
        query_->findPath(startRef, goal->ref, start, finish, &filter_, polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        polys.clear();
        return NavMeshPathStatus::Invalid;
    }
    polys.resize(static_cast<std::size_t>(count));
    end = goal->point;
    // Both tests matter: a path cut short by a full buffer ends on another polygon even without
    // the partial flag.
    if (polys.back() == goal->ref && !dtStatusDetail(status, DT_PARTIAL_RESULT))
        return NavMeshPathStatus::Complete;
    float nearest[3];
    // A partial path stops at the point of its last polygon nearest the goal.
    if (dtStatusSucceed(query_->closestPointOnPoly(polys.back(), finish, nearest, nullptr)))
        end = ToVector(nearest);
    return NavMeshPathStatus::Partial;
}

float NavMeshRuntime::StraightPathLength(Vector3 start, Vector3 end, const dtPolyRef* path, int count,
                                         Vector3& last) {
    // Set before the early returns, so on failure `last` is the start and the length 0.
    last = start;
    if (!query_ || count <= 0) return 0;
    float s[3], e[3];
    Copy(start, s);
    Copy(end, e);
    int corners = 0;
    if (dtStatusFailed(query_->findStraightPath(s, e, path, count, straight_.data(), nullptr, nullptr,
                                                &corners, kMaxCorners)))
        return 0;
    float total = 0;
    // The first corner is the start itself, moved onto the first polygon if needed. Corners at
    // (0,0,0), (3,0,4) and (3,0,6) from a start at the first add 0, 5 and 2, giving 7.
    for (int i = 0; i < corners; ++i) {
        Vector3 c = ToVector(&straight_[static_cast<std::size_t>(i) * 3]);
        total += Vector3::Distance(last, c);
        last = c;
    }
    return total;
}

NavMeshPath NavMeshRuntime::CalculatePath(Vector3 from, Vector3 to) {
    NavMeshPath path;
    if (!Finite(from) || !Finite(to)) {
        Log::Warning("NavMesh: CalculatePath needs finite points");
        return path;
    }
    // The start must lie close to the mesh, while FindPolygonPath accepts a destination farther
    // off.
    auto start = FindNearest(from, PlacementExtents());
    if (!start) return path;
    Vector3 end;
    NavMeshPathStatus status = FindPolygonPath(start->ref, start->point, to, end);
    if (status == NavMeshPathStatus::Invalid) return path;
    float s[3], e[3];
    Copy(start->point, s);
    Copy(end, e);
    int corners = 0;
    if (dtStatusFailed(query_->findStraightPath(s, e, polys_.data(), static_cast<int>(polys_.size()),
                                                straight_.data(), nullptr, nullptr, &corners, kMaxCorners)))
        return path;
    path.corners.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i)
        path.corners.push_back(ToVector(&straight_[static_cast<std::size_t>(i) * 3]));
    // Set last, so every earlier return gives an Invalid path without corners.
    path.status = status;
    return path;
}

std::optional<Vector3> NavMeshRuntime::RandomPoint(Vector3 center, float radius) const {
    if (!Finite(center) || !std::isfinite(radius) || radius <= 0) {
        Log::Warning("NavMesh: RandomPoint needs a finite centre and a radius above zero");
        return std::nullopt;
    }
    auto hit = FindNearest(center, {radius, radius + settings_.agentHeight, radius});
    // The box's corners lie outside the circle: with radius 5, an offset of (5, 5) on the ground
    // is about 7.07 away.
    if (!hit || GroundDistance(hit->point, center) > radius) return std::nullopt;
    float from[3];
    Copy(hit->point, from);
    // Detour picks whole polygons that touch the circle, so a point may lie past its edge.
    for (int i = 0; i < kRandomTries; ++i) {
        dtPolyRef ref = 0;
        float point[3];
        if (dtStatusFailed(query_->findRandomPointAroundCircle(hit->ref, from, radius, &filter_,
                                                               &DetourRandom, &ref, point)))
            break;
        // Measured from the requested centre, not from the mesh point the search starts at.
        if (GroundDistance(ToVector(point), center) <= radius) return ToVector(point);
    }
    // Reached when no try landed inside; this point already passed the radius test above.
    return hit->point;
}

}  // namespace engine::detail
