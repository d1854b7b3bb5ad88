/*
 * Runs agents over small test levels and checks planning, walking, avoidance and how agents keep
 * in step with their objects. NavMesh is static and must be built before agents are spawned on it.
 * SetDestination plans at once and world steps do the walking, so path state can be checked before
 * any frame runs. Losing the path, the mesh or the enabled state stops an agent in different ways,
 * and the tests tell these apart. Most walking checks allow a small tolerance, while frozen agents
 * must match exactly.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/navigation/nav_mesh.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"
#include "test_levels.h"

using namespace engine;
using navtest::Arrived;
using navtest::Block;
using navtest::Floor;
using navtest::Footprint;
using navtest::GroundDistance;
using navtest::kBlockSize;
using navtest::Settled;
using navtest::SpawnAgent;

namespace {

class NavMeshAgentTest : public ::testing::Test {
protected:
    // The mesh is built again for every test, since some replace or remove it. The world member
    // already exists when SetUp runs.
    void SetUp() override { ASSERT_TRUE(NavMesh::Build(navtest::BlockAndIsland())); }
    engine::testing::World world;
};

TEST_F(NavMeshAgentTest, WalksAroundTheBlockWithTheRemainingDistanceShrinkingToArrival) {
    // The block lies between the two points, so the path has to bend and is longer than the
    // straight line.
    Vector3 from{-10, 0, 0.5f}, to{10, 0, -0.5f};
    NavMeshAgent& agent = SpawnAgent(from);
    ASSERT_TRUE(agent.IsOnNavMesh());

    ASSERT_TRUE(agent.SetDestination(to));
    // Known at once, before any frame has run.
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Complete);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_FALSE(agent.PathPending());
    float planned = NavMesh::CalculatePath(from, to).Length();
    EXPECT_NEAR(agent.RemainingDistance(), planned, 0.05f);
    EXPECT_GT(agent.RemainingDistance(), Vector3::Distance(from, to) + 0.5f);

    Footprint block = Footprint::Of({}, kBlockSize, 0.2f);
    float previous = agent.RemainingDistance();
    int frames = 0;
    // The condition doubles as a check on each frame: the agent must stay out of the block, and
    // its remaining distance may not grow by more than 0.02.
    bool arrived = world.StepUntil([&] {
        ++frames;
        Vector3 p = agent.transform.Position();
        EXPECT_FALSE(block.Contains(p)) << "frame " << frames << " at " << p.x << "," << p.z;
        float left = agent.RemainingDistance();
        EXPECT_LE(left, previous + 0.02f) << "frame " << frames;
        previous = left;
        return Arrived(agent);
    });
    ASSERT_TRUE(arrived);
    EXPECT_LT(GroundDistance(agent.transform.Position(), to), 0.1f);
    EXPECT_NEAR(agent.transform.Position().y, 0.0f, 0.05f) << "the agent stands on the floor";
    // About the time the planned length takes at full speed, plus starting and braking.
    EXPECT_GT(frames, planned / agent.speed * 60);
    // The limits are in frames at 60 per second. A path of 21 units at speed 3 would have to take
    // more than 420 and fewer than 510 frames.
    EXPECT_LT(frames, (planned / agent.speed + 1.5f) * 60);

    world.StepSeconds(1);
    EXPECT_LT(GroundDistance(agent.transform.Position(), to), 0.1f) << "an arrived agent stays";
    EXPECT_TRUE(agent.HasPath());
}

TEST_F(NavMeshAgentTest, UnreachableIslandGivesAPartialPathTheAgentFollowsToTheEdge) {
    NavMeshAgent& agent = SpawnAgent({0, 0, 8});
    ASSERT_TRUE(agent.SetDestination({30, 0, 0}));
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Partial);
    EXPECT_TRUE(agent.HasPath());
    // Destination keeps the point that was asked for, even though the path ends short of it.
    EXPECT_EQ(agent.Destination(), (Vector3{30, 0, 0}));
    NavMeshPath planned = NavMesh::CalculatePath({0, 0, 8}, {30, 0, 0});
    EXPECT_NEAR(agent.RemainingDistance(), planned.Length(), 0.05f)
        << "to the floor's east edge, not to the island";

    ASSERT_TRUE(world.StepUntil([&] { return Arrived(agent); }));
    EXPECT_GT(agent.transform.Position().x, 13.5f);
    EXPECT_LT(agent.transform.Position().x, 15.0f);
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Partial);
}

TEST_F(NavMeshAgentTest, AgentOffTheMeshHasNoPath) {
    NavMeshAgent& lost = SpawnAgent({0, 0, 60}, "lost");
    EXPECT_TRUE(Log::Contains("'lost' is not close enough to the nav mesh"));
    EXPECT_FALSE(lost.IsOnNavMesh());
    EXPECT_FALSE(lost.SetDestination({5, 0, 5}));
    EXPECT_EQ(lost.PathStatus(), NavMeshPathStatus::Invalid);
    EXPECT_FALSE(lost.HasPath());
    // Without a path the remaining distance is 0, as it is on arrival, so code that tests for
    // arrival must also check HasPath.
    EXPECT_EQ(lost.RemainingDistance(), 0.0f);

    NavMeshAgent& agent = SpawnAgent({-10, 0, 0});
    // A point with no mesh near it is refused outright. That differs from the island, which has
    // mesh but no connection and so gives a partial path.
    EXPECT_FALSE(agent.SetDestination({0, 0, 80})) << "nowhere near the mesh";
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Invalid);
    EXPECT_FALSE(agent.HasPath());

    world.StepSeconds(0.5f);
    EXPECT_EQ(lost.transform.Position(), (Vector3{0, 0, 60})) << "an agent off the mesh does not move";
}

TEST_F(NavMeshAgentTest, AgentsWalkingThroughEachOthersWayBothArrive) {
    // Both walk the line z = 8 in opposite directions, so they meet head-on unless they steer
    // aside.
    NavMeshAgent& east = SpawnAgent({-8, 0, 8}, "east");
    NavMeshAgent& west = SpawnAgent({8, 0, 8}, "west");
    ASSERT_TRUE(east.SetDestination({8, 0, 8}));
    ASSERT_TRUE(west.SetDestination({-8, 0, 8}));

    float closest = 1e9f;
    bool arrived = world.StepUntil([&] {
        closest = std::min(closest, GroundDistance(east.transform.Position(), west.transform.Position()));
        return east.RemainingDistance() < 0.1f && west.RemainingDistance() < 0.1f && Settled(east) &&
               Settled(west);
    });
    ASSERT_TRUE(arrived);
    EXPECT_LT(GroundDistance(east.transform.Position(), {8, 0, 8}), 0.15f);
    EXPECT_LT(GroundDistance(west.transform.Position(), {-8, 0, 8}), 0.15f);
    // The gap between centres may fall a little below the two radii together. With radii of 0.5
    // the limit would be 0.85.
    EXPECT_GT(closest, (east.radius + west.radius) * 0.85f) << "they must pass each other, not overlap";
}

TEST_F(NavMeshAgentTest, StopsWithinTheStoppingDistance) {
    // Each distance gets its own agent, which is destroyed and stepped away at the end so it can't
    // stand in the next one's way.
    for (float stop : {0.0f, 1.0f, 3.0f}) {
        NavMeshAgent& agent = SpawnAgent({-10, 0, 10});
        agent.stoppingDistance = stop;
        ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
        world.StepSeconds(8);
        ASSERT_TRUE(Settled(agent)) << "stopping distance " << stop;
        EXPECT_LE(agent.RemainingDistance(), stop + 0.02f) << "stopping distance " << stop;
        // Together the two limits form a narrow band: for a stopping distance of 3 the agent must
        // halt with 2.95 to 3.02 left. At 0 only the upper limit says anything.
        EXPECT_GE(agent.RemainingDistance(), stop - 0.05f) << "it should stop near the distance, not walk on";
        EXPECT_TRUE(agent.HasPath());
        Destroy(agent.gameObject);
        world.Step();
    }
}

TEST_F(NavMeshAgentTest, TimeScaleZeroFreezesAgents) {
    NavMeshAgent& agent = SpawnAgent({-10, 0, 10});
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    world.StepSeconds(0.5f);
    Vector3 before = agent.transform.Position();
    float left = agent.RemainingDistance();
    // The agent has to be moving before the freeze, or standing still afterwards would prove
    // nothing.
    ASSERT_GT(GroundDistance(before, {-10, 0, 10}), 0.3f) << "it should be walking";

    Time::SetTimeScale(0);
    world.StepSeconds(1);
    // Exact comparison is meant: at scale zero not even a tiny movement is allowed.
    EXPECT_EQ(agent.transform.Position(), before);
    EXPECT_EQ(agent.RemainingDistance(), left);
    // A destination given while frozen is planned at once and walked once time runs.
    ASSERT_TRUE(agent.SetDestination({-10, 0, -10}));
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Complete);
    world.StepSeconds(1);
    EXPECT_EQ(agent.transform.Position(), before);

    Time::SetTimeScale(1);
    world.StepSeconds(0.5f);
    EXPECT_GT(GroundDistance(agent.transform.Position(), before), 0.3f);
    EXPECT_LT(agent.transform.Position().z, before.z) << "towards the new destination";
}

TEST_F(NavMeshAgentTest, DisablingLeavesTheCrowdAndEnablingRejoinsWhereTheObjectIs) {
    NavMeshAgent& walker = SpawnAgent({-10, 0, 10}, "walker");
    NavMeshAgent& blocker = SpawnAgent({0, 0, 10}, "blocker");
    ASSERT_TRUE(walker.SetDestination({10, 0, 10}));

    blocker.SetEnabled(false);
    EXPECT_FALSE(blocker.IsOnNavMesh());
    // The walker's straight line runs through where the blocker stood.
    float sideways = 0;
    ASSERT_TRUE(world.StepUntil([&] {
        // Keeps the largest distance from the line z = 10. The blocker stood on that line, so any
        // detour around it would show here.
        sideways = std::max(sideways, std::fabs(walker.transform.Position().z - 10));
        return Arrived(walker);
    }));
    EXPECT_LT(sideways, 0.05f) << "a disabled agent must not be avoided";

    // Moved while disabled, so rejoining must use the object's present place and not the one where
    // the agent left.
    blocker.transform.SetPosition({5, 0, -8});
    blocker.SetEnabled(true);
    EXPECT_TRUE(blocker.IsOnNavMesh());
    EXPECT_FALSE(blocker.HasPath()) << "re-enabled agents start without a path";
    world.StepSeconds(0.2f);
    EXPECT_LT(GroundDistance(blocker.transform.Position(), {5, 0, -8}), 0.01f);
    ASSERT_TRUE(blocker.SetDestination({5, 0, -4}));
    world.StepSeconds(3);
    EXPECT_LT(GroundDistance(blocker.transform.Position(), {5, 0, -4}), 0.1f);
}

TEST_F(NavMeshAgentTest, WarpMovesTheAgentAndItsObjectAndDropsThePath) {
    NavMeshAgent& agent = SpawnAgent({-10, 0, 10});
    // The offset lifts the object above its agent. Warping to height 0.5 lands on the floor at 0,
    // which puts the object at 1.
    agent.baseOffset = 1;
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    world.StepSeconds(0.5f);

    ASSERT_TRUE(agent.Warp({5, 0.5f, -8}));
    EXPECT_LT(Vector3::Distance(agent.transform.Position(), {5, 1, -8}), 0.01f)
        << "on the floor, lifted by the offset";
    EXPECT_FALSE(agent.HasPath());
    world.StepSeconds(0.5f);
    EXPECT_LT(Vector3::Distance(agent.transform.Position(), {5, 1, -8}), 0.05f) << "no path, no walking";

    // No mesh lies near this point. The agent must keep its place on the mesh and not be taken off
    // it first.
    EXPECT_FALSE(agent.Warp({0, 0, 60}));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_LT(Vector3::Distance(agent.transform.Position(), {5, 1, -8}), 0.05f)
        << "a failed warp leaves it be";
}

TEST_F(NavMeshAgentTest, ObjectMovedByOtherCodeTakesTheAgentAlongAndKeepsItsDestination) {
    NavMeshAgent& agent = SpawnAgent({-10, 0, 10});
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    world.StepSeconds(0.5f);
    agent.transform.SetPosition({8, 0, -10});
    // One step lets the agent pick up the object's new position. The check allows 0.2 because the
    // agent may already walk a little in that frame.
    world.Step();
    EXPECT_LT(GroundDistance(agent.transform.Position(), {8, 0, -10}), 0.2f) << "not pulled back";
    EXPECT_TRUE(agent.HasPath());
    ASSERT_TRUE(world.StepUntil([&] { return Arrived(agent); }));
    EXPECT_LT(GroundDistance(agent.transform.Position(), {10, 0, 10}), 0.1f);
}

TEST_F(NavMeshAgentTest, StoppedAgentKeepsItsPathAndGoesOnWhenLetGo) {
    NavMeshAgent& agent = SpawnAgent({-10, 0, 10});
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    world.StepSeconds(1);
    agent.isStopped = true;
    // Stopping brakes over some frames, so the resting position is taken after a second and
    // compared a second later.
    world.StepSeconds(1);
    ASSERT_TRUE(Settled(agent));
    EXPECT_EQ(agent.DesiredVelocity(), Vector3{});
    Vector3 held = agent.transform.Position();
    world.StepSeconds(1);
    EXPECT_LT(GroundDistance(agent.transform.Position(), held), 0.01f);
    EXPECT_TRUE(agent.HasPath());

    // No new SetDestination is needed, because the path was kept during the stop.
    agent.isStopped = false;
    ASSERT_TRUE(world.StepUntil([&] { return Arrived(agent); }));
    EXPECT_LT(GroundDistance(agent.transform.Position(), {10, 0, 10}), 0.1f);
}

TEST_F(NavMeshAgentTest, ResetPathStopsTheAgent) {
    NavMeshAgent& agent = SpawnAgent({-10, 0, 10});
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    world.StepSeconds(1);
    agent.ResetPath();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    EXPECT_EQ(agent.PathStatus(), NavMeshPathStatus::Invalid);
    // Dropping the path clears its state at once, but the agent still needs time to brake before
    // its position can be compared.
    world.StepSeconds(1.5f);
    Vector3 held = agent.transform.Position();
    EXPECT_LT(held.x, 0.0f) << "it braked well short of the old destination";
    world.StepSeconds(1);
    EXPECT_LT(GroundDistance(agent.transform.Position(), held), 0.01f);
}

TEST_F(NavMeshAgentTest, VelocityAndRotationFollowTheWalk) {
    NavMeshAgent& agent = SpawnAgent({-10, 0, 10});
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    world.StepSeconds(1.5f);
    EXPECT_NEAR(agent.Velocity().Magnitude(), agent.speed, 0.1f);
    EXPECT_GT(agent.DesiredVelocity().x, 0.0f);
    EXPECT_GT(Vector3::Dot(agent.transform.Forward(), Vector3::Right()), 0.99f) << "facing the way it walks";

    // Rotation is switched off before the agent turns back, so it walks west while its object goes
    // on facing east.
    agent.updateRotation = false;
    ASSERT_TRUE(agent.SetDestination({-10, 0, 10}));
    world.StepSeconds(1);
    EXPECT_GT(Vector3::Dot(agent.transform.Forward(), Vector3::Right()), 0.99f) << "rotation left alone";
}

TEST_F(NavMeshAgentTest, AgentMovesWithoutItsObjectWhenPositionIsNotUpdated) {
    NavMeshAgent& agent = SpawnAgent({-10, 0, 10});
    // The agent is simulated apart from its object: the transform stays at the start while the
    // remaining distance shrinks.
    agent.updatePosition = false;
    ASSERT_TRUE(agent.SetDestination({10, 0, 10}));
    float planned = agent.RemainingDistance();
    world.StepSeconds(1);
    EXPECT_EQ(agent.transform.Position(), (Vector3{-10, 0, 10}));
    EXPECT_LT(agent.RemainingDistance(), planned - 2.0f) << "the agent itself walks on";
}

TEST_F(NavMeshAgentTest, RebuildPutsAgentsOnTheNewMeshAndFindsTheirPathsAgain) {
    NavMeshAgent& agent = SpawnAgent({-10, 0, 0.5f});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    float around = agent.RemainingDistance();
    world.StepSeconds(0.5f);
    Vector3 at = agent.transform.Position();

    ASSERT_TRUE(NavMesh::Build({Floor(30)}));  // the block is gone
    // No step comes between Build and these checks, so the agent's place and path must be right as
    // soon as the new mesh is there.
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), Vector3::Distance(at, {10, 0, 0}), 0.1f) << "now straight";
    EXPECT_LT(agent.RemainingDistance(), around);

    // A failed build does not leave the former mesh in use: agents lose their place and path, and
    // new destinations are refused.
    EXPECT_FALSE(NavMesh::Build({}));
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.SetDestination({10, 0, 0}));
    Vector3 frozen = agent.transform.Position();
    world.StepSeconds(0.5f);
    EXPECT_EQ(agent.transform.Position(), frozen);
}

TEST(NavMeshAgentCrowd, ManyAgentsAllJoinAndWalk) {
    engine::testing::World world;
    ASSERT_TRUE(NavMesh::Build({Floor(60)}));
    // More than the crowd first has room for.
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        // Lays the agents out in a grid of ten by ten, 2.5 apart. Number 37 starts at x = -25 + 7
        // * 2.5 = -7.5 and z = -25 + 3 * 2.5 = -17.5. Moving all by (25, 0, 25) keeps the goals as
        // far apart as the starts.
        Vector3 at{-25.0f + static_cast<float>(i % 10) * 2.5f, 0, -25.0f + static_cast<float>(i / 10) * 2.5f};
        agents.push_back(&SpawnAgent(at));
        ASSERT_TRUE(agents.back()->IsOnNavMesh()) << i;
        ASSERT_TRUE(agents.back()->SetDestination(at + Vector3{25, 0, 25})) << i;
    }
    for (NavMeshAgent* a : agents) EXPECT_TRUE(a->HasPath());
    world.StepSeconds(1);
    for (std::size_t i = 0; i < agents.size(); ++i) EXPECT_GT(agents[i]->Velocity().Magnitude(), 1.0f) << i;
}

// Sends six agents across the block in a World of their own and returns where they stand after
// four seconds. Even numbers start in the west and odd ones in the east, each heading for the
// opposite side with z mirrored: number 0 goes from (-10, -5) to (10, 5). Positions are copied out
// because the agents end with the World. EXPECT is used because ASSERT can't stand in a function
// that returns a value.
std::vector<Vector3> CrossingRun() {
    engine::testing::World world;
    EXPECT_TRUE(NavMesh::Build({Floor(30), Block({}, kBlockSize)}));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        float z = -5.0f + 2.0f * static_cast<float>(i);
        agents.push_back(&SpawnAgent({i % 2 ? 10.0f : -10.0f, 0, z}));
        agents.back()->SetDestination({i % 2 ? -10.0f : 10.0f, 0, -z});
    }
    world.StepSeconds(4);
    std::vector<Vector3> out;
    for (NavMeshAgent* a : agents) out.push_back(a->transform.Position());
    return out;
}

TEST(NavMeshAgentCrowd, SameInputsWalkTheSameWay) {
    // Positions are compared exactly, so anything carried over from the first run, or taken from
    // real time or memory addresses, could break the match.
    EXPECT_EQ(CrossingRun(), CrossingRun());
}

}  // namespace
