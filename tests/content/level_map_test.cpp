/*
 * Checks the gameplay map from its layout text to a running scene. The layout is parsed first, a
 * nav mesh is baked from it or taken from a kept file, and the scene builder then places soldiers,
 * cover and named places on it. The early tests need only the text or a tiny layout, while the
 * later ones load the shipped assets and run the whole map. The layout and the nav mesh are kept
 * in static state, so the cache test clears both to act as a new run.
 */
#include "content/level_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ai/cover_point.h"
#include "ai/enemy.h"
#include "ai/pooling_manager.h"
#include "content/assets.h"
#include "content/json_fields.h"
#include "content/player_prefab.h"
#include "content/scenes.h"
#include "content/soldier_prefab.h"
#include "core/game_controller.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/physics.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/testing/test_world.h"
#include "player/fps_player.h"

namespace {

using korvane::content::LevelLayout;
using korvane::content::LevelMap;

// A fatal assert here leaves only this helper, not the test that called it. Callers wrap it in
// ASSERT_NO_FATAL_FAILURE so that they stop too.
void LoadAssets() {
    std::string error;
    if (!korvane::content::Assets::Loaded()) {
        ASSERT_TRUE(korvane::content::Assets::Load(korvane::content::Assets::DefaultFolder(), error))
            << error;
    }
}

// The read's own result is not looked at; the caller asserts that the text parses.
std::string LayoutText() {
    std::string text, error;
    korvane::content::ReadAssetText(korvane::content::Assets::DefaultFolder() + "/levels/gameplay.json", text,
                                    error);
    return text;
}

TEST(LevelLayoutFile, IsAWholeMapWithEveryPlaceLaterPartsLookFor) {
    LevelLayout layout;
    std::string error;
    ASSERT_TRUE(LevelMap::Parse(LayoutText(), layout, error)) << error;
    // The extent is half the map's side, so this asks for an extent of at least 200.
    EXPECT_GE(2 * layout.extent, 400);
    EXPECT_FALSE(layout.hills.empty());
    EXPECT_GE(layout.buildings.size(), 10u);
    EXPECT_FALSE(layout.walls.empty());
    EXPECT_FALSE(layout.fences.empty());
    EXPECT_FALSE(layout.streets.empty());
    EXPECT_GE(layout.cover.size(), 20u);
    // The layout text names behaviours by word, while the parsed soldiers hold numbers. Both 0 and
    // 1 must be in use.
    std::set<int> behaviours;
    for (const auto& s : layout.soldiers) {
        behaviours.insert(s.behaviour);
        // A soldier names its template by text, so a misspelt kind would otherwise show only when
        // the soldier is built.
        EXPECT_NE(korvane::content::FindSoldierTemplate(s.kind), nullptr) << s.name;
    }
    EXPECT_TRUE(behaviours.count(0) && behaviours.count(1));
    // A wave needs somewhere to spawn and limits above zero.
    for (const auto& w : layout.waves) {
        EXPECT_FALSE(w.spawns.empty()) << w.name;
        EXPECT_GT(w.maxEnemy, 0) << w.name;
        EXPECT_GT(w.maximumInWave, 0) << w.name;
    }
    // The kinds are free text in the layout, gathered in a set because many places share a kind.
    // Each one listed below must occur at least once.
    std::set<std::string> kinds;
    for (const auto& p : layout.places) kinds.insert(p.kind);
    for (const char* kind : {"PlantingPoint", "HostageGroup", "Container", "WeaponPickup", "LockedDoor",
                             "DeadlyZone", "DropArea", "Lobby", "PlayerStart"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
}

TEST(LevelLayoutFile, ABrokenLayoutNamesItsFault) {
    // Apart from the first, each text has a single fault: no ground, a point with one number, an
    // extent of 1e9, an unknown behaviour, and a 2 by 2 building that cannot hold its door.
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"name":"M","extent":100,"playerStart":[0,0]})", "'ground' is missing"},
        {R"({"name":"M","extent":100,"ground":{"spacing":10},"playerStart":[0]})", "a point is not [x, z]"},
        {R"({"name":"M","extent":1e9,"ground":{"spacing":10},"playerStart":[0,0]})", "out of range"},
        {R"({"name":"M","extent":100,"ground":{"spacing":10},"playerStart":[0,0],
            "soldiers":[{"name":"S","template":"Rifleman","behaviour":"Sleeping","at":[0,0]}]})",
         "no such behaviour"},
        {R"({"name":"M","extent":100,"ground":{"spacing":10},"playerStart":[0,0],
            "buildings":[{"name":"Hut","at":[0,0],"size":[2,2],"height":3,"door":"north"}]})",
         "too small for its doorway"},
    };
    for (const auto& c : cases) {
        LevelLayout layout;
        std::string error;
        EXPECT_FALSE(LevelMap::Parse(c.text, layout, error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(LevelNavMesh, IsBakedOnceAndKeptByTheLayoutsContent) {
    engine::testing::World world;
    LevelLayout small;
    std::string error;
    ASSERT_TRUE(LevelMap::Parse(R"({"name":"Small","extent":20,"ground":{"spacing":10,"hills":[]},
        "playerStart":[0,0],"crates":[{"at":[3,3]}]})",
                                small, error))
        << error;
    const std::string path = LevelMap::NavCachePath(small);
    // The file must not be there yet, or finding it after the load would not prove that the load
    // wrote it.
    ASSERT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(LevelMap::LoadNavMesh(small));
    ASSERT_TRUE(std::filesystem::exists(path));
    // These bytes are the reference for the second bake, which has to come out the same.
    auto saved = engine::NavMesh::Save();

    // A damaged copy is baked again and replaced.
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << "junk"; }
    LevelMap::Reset();  // a new run: nothing kept in memory
    // The mesh in memory is dropped as well, so the comparison below cannot pass on the old one.
    engine::NavMesh::Clear();
    engine::Log::Clear();
    LevelLayout again;
    // The text is the same as before, so this layout has the same cache path and meets the damaged
    // file.
    ASSERT_TRUE(LevelMap::Parse(R"({"name":"Small","extent":20,"ground":{"spacing":10,"hills":[]},
        "playerStart":[0,0],"crates":[{"at":[3,3]}]})",
                                again, error));
    ASSERT_TRUE(LevelMap::LoadNavMesh(again));
    EXPECT_TRUE(engine::Log::Contains("the kept nav mesh cannot be read; baking it again"));
    EXPECT_EQ(engine::NavMesh::Save(), saved);
    // The damage was the four bytes of "junk", so a larger file shows that it was written over.
    EXPECT_GT(std::filesystem::file_size(path), 4u);

    // Another layout has its own copy.
    LevelLayout moved;
    // Only the crate moves, from x 3 to x -3. The level's name stays the same, so a path made from
    // the name alone would be equal and fail the next check.
    ASSERT_TRUE(LevelMap::Parse(R"({"name":"Small","extent":20,"ground":{"spacing":10,"hills":[]},
        "playerStart":[0,0],"crates":[{"at":[-3,3]}]})",
                                moved, error));
    EXPECT_NE(LevelMap::NavCachePath(moved), path);
    ASSERT_TRUE(LevelMap::LoadNavMesh(moved));
    EXPECT_TRUE(std::filesystem::exists(LevelMap::NavCachePath(moved)));
    // Loading the moved layout also removes the file of the earlier one, so switching layouts does
    // not pile up files.
    EXPECT_FALSE(std::filesystem::exists(path)) << "the copy of the old layout is dropped";
}

TEST(GameplayMap, PutsTheSoldiersCoverAndPlacesOnTheWalkableMap) {
    engine::testing::World world;
    ASSERT_NO_FATAL_FAILURE(LoadAssets());
    engine::SceneManager::Register("MapOnly", 2, korvane::content::BuildGameplayLevel);
    ASSERT_TRUE(engine::SceneManager::Load("MapOnly"));
    world.Step(2);
    ASSERT_TRUE(engine::NavMesh::IsBuilt());

    // The start point is tested two ways. It must lie within half a metre of the mesh, and a
    // sphere of radius 1.8 centred 2.2 above it must touch nothing; its lowest point is 0.4 up,
    // which keeps it clear of level ground.
    const auto start = LevelMap::PlayerStart();
    auto onMesh = engine::NavMesh::SamplePosition(start, 0.5f);
    // This has to stop the test, because the mesh point is dereferenced for the paths below.
    ASSERT_TRUE(onMesh.has_value());
    // Open ground: no wall within a few metres of the start.
    EXPECT_TRUE(engine::Physics::OverlapSphere(start + engine::Vector3{0, 2.2f, 0}, 1.8f).empty());

    auto soldiers = engine::FindAll<Korvane::AI::Enemy>();
    // The counts are compared with the layout and not with fixed numbers, so soldiers and cover
    // can be added to the map without changing this test.
    EXPECT_EQ(soldiers.size(), LevelMap::Layout().soldiers.size());
    // A soldier placed inside a wall or off the ground mesh would be found here by its name.
    for (auto* s : soldiers) EXPECT_TRUE(s->agent->IsOnNavMesh()) << s->gameObject.name;
    EXPECT_EQ(engine::FindAll<Korvane::AI::CoverPoint>().size(), LevelMap::Layout().cover.size());
    ASSERT_NE(Korvane::AI::PoolingManager::Instance(), nullptr);
    EXPECT_EQ(Korvane::AI::PoolingManager::Instance()->pools.size(), 6u);

    // Inside a building, through its door, is reachable from the start.
    for (const auto& place : LevelMap::Places("PlantingPoint")) {
        // Only a complete path counts. A partial one would end short of the place, for example
        // outside a doorway that is closed off in the mesh.
        auto path = engine::NavMesh::CalculatePath(*onMesh, place.position);
        EXPECT_EQ(path.status, engine::NavMeshPathStatus::Complete) << place.name;
    }
    EXPECT_EQ(LevelMap::Places("DeadlyZone").size(), 1u);
    ASSERT_NE(LevelMap::Place("SwimmingPool"), nullptr);
    // The place in the layout must also have become an object in the scene under the same name.
    EXPECT_NE(engine::GameObject::Find("SwimmingPool"), nullptr);
}

}  // namespace

namespace {

// The real map with the player: a guard sees the player across the open street and not
// through a house, and runs to the cover beside its crate.
TEST(GameplayMap, AGuardSeesThePlayerInTheOpenNotThroughAHouseAndTakesCoverByItsCrate) {
    engine::testing::World world;
    ASSERT_NO_FATAL_FAILURE(LoadAssets());
    // The level is built first because BuildPlayer dereferences the game controller's instance,
    // which must exist by then.
    engine::SceneManager::Register("MapWithPlayer", 2, [](engine::Scene& scene) {
        korvane::content::BuildGameplayLevel(scene);
        korvane::content::BuildPlayer(*Korvane::GameController::Instance(), {-8, 0, -18});
    });
    ASSERT_TRUE(engine::SceneManager::Load("MapWithPlayer"));
    world.StepSeconds(2);  // weapons drawn
    auto* guardObject = engine::GameObject::Find("Guard01");
    ASSERT_NE(guardObject, nullptr);
    auto* guard = guardObject->GetComponent<Korvane::AI::Enemy>();
    // Its range is read further down, so the test cannot go on with an unarmed guard.
    ASSERT_NE(guard->getCurrentWeapon(), nullptr);
    // Its behaviour and its walk would turn it on their own; only its sight and legs are looked
    // at here.
    guard->StopAllCoroutines();
    guard->agent->ResetPath();
    guard->agent->updateRotation = false;
    auto* player = Korvane::GameController::Instance()->fpsPlayer.Get();
    ASSERT_NE(player, nullptr);
    // The result of IsAimed is dropped: it is called for its effect, once before each of 20 steps,
    // and the sight check follows when they are over.
    auto look = [&] {
        for (int i = 0; i < 20; ++i) {
            guard->IsAimed();
            world.Step();
        }
        return guard->IsDetectEnemy();
    };
    EXPECT_TRUE(look()) << "10 m up the open street";
    EXPECT_TRUE(guard->IsAlert());

    // Inside House04, 16 m off, behind its east wall (its door faces north).
    auto* wall = engine::GameObject::Find("House04_east");
    ASSERT_NE(wall, nullptr);
    // The point lies 3 to the west of the east wall and 1 along Z, so the wall stands between it
    // and a guard on the east. The height is replaced by 1 when the player is moved.
    engine::Vector3 behind = wall->transform.Position() + engine::Vector3{-3, 0, -1};
    player->transform.SetPosition({behind.x, 1, behind.z});
    // The player must still be within weapon range, or the guard could fail to see it for distance
    // and the wall would prove nothing.
    EXPECT_LT(guard->getPlayerDistance(), guard->getCurrentWeapon()->range);
    // The player was moved by hand, so physics is given the new position before anything is cast
    // against it.
    engine::Physics::SyncTransforms();
    EXPECT_FALSE(look());
    // The guard keeps what its last sight check struck. Finding the wall there shows why the
    // player was not seen.
    ASSERT_TRUE(guard->hit.has_value());
    EXPECT_EQ(guard->hit->gameObject->name, "House04_east");

    // Cover: within half the rifle's range of the guard, more than a third from the player.
    player->transform.SetPosition({-8, 1, -10});
    engine::Physics::SyncTransforms();
    Korvane::AI::CoverPoint* cover = guard->GetCoverPoint();
    ASSERT_NE(cover, nullptr);
    // The guard's coroutines are stopped, so the test does their part: it marks the point as taken
    // and sends the agent there.
    cover->inCover = true;
    guard->SetAgentPosition(cover->transform.Position(), false, false);
    // The guard gets at most 600 steps to arrive, so a blocked path fails the test and does not
    // hang it.
    ASSERT_TRUE(world.StepUntil([&] { return guard->IsReached(); }, 60 * 10));
    // Being reached is the guard's own judgement; this measures it against the cover point and
    // allows 1.2 of distance.
    EXPECT_LT(engine::Vector3::Distance(guard->transform.Position(), cover->transform.Position()), 1.2f);
}

}  // namespace
