/*
 * Drives the player along a row of cover points, first in the full player scene with the map's own
 * path, then with a bare controller and input. In the full scene the player walks into the
 * trigger, which starts the path, and the cover buttons then ask for a side or for the next point.
 * While a move is under way nextPath is true and further side clicks are dropped, so a test has to
 * wait for the player to settle between clicks. The bare fixture checks the order in which points
 * join and the cases where no move may start.
 */
#include <gtest/gtest.h>

#include "content/cover_path.h"
#include "content/level_map.h"
#include "platform/input/input.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/runtime/log.h"
#include "player/cover_point.h"
#include "player_scene.h"

namespace {

using korvane::content::CoverPath;
using korvane::content::LevelMap;
using Korvane::Generic::Cover;
using Korvane::Generic::PlayerState;

// Distance over the ground, without height, because the player's position lies above the ground by
// half the controller's height. Both arguments are copies, so clearing y leaves the caller's
// vectors alone. For example, (0, 1, 0) and (3, 5, 4) are 5 apart.
float Flat(engine::Vector3 a, engine::Vector3 b) {
    a.y = b.y = 0;
    return engine::Vector3::Distance(a, b);
}

// The level with the map's own cover path, the player stood in its start trigger.
class CoverPathRun : public player_test::PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so without this check the
        // code below would go on with a scene that was not built.
        if (HasFatalFailure()) return;
        path = CoverPath::Layout();
        ASSERT_EQ(path.points.size(), 3u);
        CoverPath::Build(path, LevelMap::Layout());
        world.StepSeconds(0.5f);  // every point has joined
        ASSERT_EQ(input->coverPoints.size(), 3u);
        engine::Log::Clear();
        auto& cc = *player->GetComponent<engine::CharacterController>();
        // A few steps short of the start, walking in as a player would.
        const engine::Vector3 at = path.trigger - engine::Vector3{0, 0, path.triggerSize.z * 0.5f + 2};
        player->transform.SetPosition(
            {at.x, LevelMap::Layout().GroundHeight(at.x, at.z) + cc.height * 0.5f + cc.skinWidth, at.z});
        world.Step(2);
        engine::Input::SetKey(engine::KeyCode::UpArrow, true);
        // Waits at most 300 frames. Either sign will do, a move under way or a state other than
        // Idle.
        const bool entered = world.StepUntil(
            [this] { return input->nextPath || input->playerState != PlayerState::Idle; }, 60 * 5);
        // The key is let go before the assertion, which may leave SetUp early and would otherwise
        // keep it pressed.
        engine::Input::SetKey(engine::KeyCode::UpArrow, false);
        ASSERT_TRUE(entered);
    }
    // Waits for the player to settle in cover.
    bool Settles() {
        // Both parts are needed: the state may still read as cover while a move is pending. Shoot
        // counts as settled as well. After 1800 frames without success the result is false, which
        // the callers assert on.
        return world.StepUntil(
            [this] {
                return !input->nextPath &&
                       (input->playerState == PlayerState::Cover || input->playerState == PlayerState::Shoot);
            },
            60 * 30);
    }
    engine::Vector3 Where() const { return player->transform.Position(); }
    bool SideButtonsShown() const { return hud->leftCoverButton->ActiveSelf(); }

    korvane::content::CoverPathLayout path;
};

TEST_F(CoverPathRun, RunsThreePointsWithSideShiftsAndEndsInTheVictoryOnly) {
    ASSERT_TRUE(Settles()) << "the trigger starts the path and the player reaches the first point";
    EXPECT_EQ(controller->pathType, Korvane::Generic::PathType::Cover);
    EXPECT_TRUE(Named("NextCoverButton"));
    EXPECT_LT(Flat(Where(), path.points[0].position), 1.5f);
    EXPECT_EQ(input->currentCover, Cover::Middle);
    EXPECT_TRUE(SideButtonsShown());
    EXPECT_FALSE(input->nextPath);
    EXPECT_FALSE(walker->coverWalking);
    EXPECT_FALSE(input->agent->Enabled()) << "the walker has the player back in cover";

    // Right, then left from the right side, which is the middle, then the left side.
    hud->OnRightCoverButtonClick();
    EXPECT_TRUE(input->nextPath);
    hud->OnLeftCoverButtonClick();  // ignored while moving
    // Had the left click been queued instead of dropped, the player would end in the middle and
    // not on the right.
    ASSERT_TRUE(Settles());
    EXPECT_EQ(input->currentCover, Cover::Right);
    EXPECT_LT(Flat(Where(), path.points[0].right), 1.0f);
    hud->OnLeftCoverButtonClick();
    ASSERT_TRUE(Settles());
    EXPECT_EQ(input->currentCover, Cover::Middle);
    EXPECT_LT(Flat(Where(), path.points[0].position), 1.0f);
    hud->OnLeftCoverButtonClick();
    ASSERT_TRUE(Settles());
    EXPECT_EQ(input->currentCover, Cover::Left);
    EXPECT_LT(Flat(Where(), path.points[0].left), 1.0f);

    // On from the left side (a jump), and on again from the middle.
    hud->OnNextCoverButtonClick();
    // The side buttons go within the click itself, with no frame stepped in between.
    EXPECT_FALSE(SideButtonsShown());
    ASSERT_TRUE(Settles());
    // currentPoint counts from zero, so 1 is the second of the three points.
    EXPECT_EQ(input->currentPoint, 1);
    EXPECT_LT(Flat(Where(), path.points[1].position), 1.5f);
    // Goes through the controller directly this time, not through the button.
    controller->OnNextCover();
    ASSERT_TRUE(Settles());
    EXPECT_EQ(input->currentPoint, 2);
    EXPECT_LT(Flat(Where(), path.points[2].position), 1.5f);

    // Past the last point: the victory, the line, and nothing else, however often.
    for (int i = 0; i < 2; ++i) {
        const engine::Vector3 before = Where();
        hud->OnNextCoverButtonClick();
        world.StepSeconds(1);
        EXPECT_EQ(input->currentPoint, 3);
        EXPECT_FALSE(input->nextPath);
        EXPECT_EQ(input->playerState, PlayerState::Cover);
        EXPECT_LT(Flat(Where(), before), 0.05f);
    }
    EXPECT_EQ(engine::Log::Count("Game Completed"), 2);
    EXPECT_EQ(player_test::Traced("level_completed"), 0);
    EXPECT_FALSE(controller->LevelEnded());
}

}  // namespace

namespace {

// A bare level controller and player input, with no map and no agent.
class CoverPathBare : public ::testing::Test {
protected:
    void SetUp() override {
        controller = &world.SpawnNamed<Korvane::GameController>("GameController");
        input = &world.SpawnNamed<Korvane::Player::InputControl>("Player");
        controller->inputControl = input;
        world.Step();
    }
    // The object stays inactive until its index is set, so that the point does not go live with a
    // default index and join in the wrong place.
    Korvane::Player::CoverPoint& Point(const char* name, float priority) {
        auto& go = engine::GameObject::Create(name);
        go.SetActive(false);
        auto& point = go.AddComponent<Korvane::Player::CoverPoint>();
        point.prorityIndex = priority;
        go.SetActive(true);
        return point;
    }
    engine::testing::World world;
    Korvane::GameController* controller = nullptr;
    Korvane::Player::InputControl* input = nullptr;
};

TEST_F(CoverPathBare, PointsJoinInTheOrderOfTheirIndexAndASideWithoutAPlaceIsNotTaken) {
    // Made in the opposite order to their indexes, so creation order alone would fail the checks
    // below.
    auto& five = Point("Five", 5);
    auto& three = Point("Three", 3);
    world.StepSeconds(0.6f);
    ASSERT_EQ(input->coverPoints.size(), 2u);
    EXPECT_EQ(input->coverPoints[0].Get(), &three);
    EXPECT_EQ(input->coverPoints[1].Get(), &five);
    EXPECT_EQ(three.mainCover.myTransform.Get(), &three.transform);

    input->currentCover = Cover::Middle;
    input->LeftDestination();  // available, but nowhere to stand
    EXPECT_FALSE(input->nextPath);
    // The reverse of the left side: there is a place to stand, but the side is marked as not
    // available. A side needs both before a move starts.
    three.rightCover.isAvailable = false;
    three.rightCover.myTransform = &five.transform;
    input->RightDestination();
    EXPECT_FALSE(input->nextPath);
}

TEST_F(CoverPathBare, WithoutAnAgentThePathStopsAtOnceWithALine) {
    Point("Only", 0);
    world.Step(2);
    engine::Log::Clear();
    // Called by hand, as there is no trigger here to walk into.
    input->StartPath();
    world.Step(3);
    EXPECT_TRUE(engine::Log::Contains("no nav mesh agent"));
    EXPECT_EQ(input->playerState, PlayerState::Idle) << "nothing drove it";
}

}  // namespace
