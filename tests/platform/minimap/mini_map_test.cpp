/*
 * Checks the minimap's data: the tracked target, the registered items and the camera position. A
 * map announces itself through the static Created event, and listeners keep the pointer they are
 * given. Items and target are then registered by object, and a world.Step refreshes their
 * positions, visibility and heading. Objects that are destroyed drop out without being
 * unregistered.
 */
#include "platform/minimap/mini_map.h"

#include <gtest/gtest.h>

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// The game's own numbering, as its level code would pass it.
constexpr int kEnemy = 0;
// Kinds are plain numbers that the map stores and hands back, so they may have gaps.
constexpr int kPlayer = 1;
constexpr int kPickUp = 70;

// Stands in for the level controller that takes the minimap when it is created.
class LevelController : public Behaviour {
public:
    MiniMap* miniMap = nullptr;
    // Subscribing in Awake means the controller must be spawned before the map, or it misses the
    // announcement.
    void Awake() override { MiniMap::Created.Add(this, &LevelController::TakeMiniMap); }
    void TakeMiniMap(MiniMap* map) { miniMap = map; }
};

class MiniMapTest : public ::testing::Test {
protected:
    // Created is static and holds a pointer to the controller. TearDown runs before the world
    // member is destroyed, so the listener goes while its object still exists.
    void TearDown() override { MiniMap::Created.Clear(); }
    engine::testing::World world;
};

TEST_F(MiniMapTest, RegistersItselfWhenCreatedAndIsFoundAgainAfterDestruction) {
    auto& controller = world.Spawn<LevelController>();
    auto& holder = GameObject::Create("MiniMap");
    // The holder is switched off first so that adding the component does not yet create the map;
    // SetActive(true) does.
    holder.SetActive(false);
    auto& map = holder.AddComponent<MiniMap>();
    EXPECT_EQ(controller.miniMap, nullptr) << "created only once active";
    holder.SetActive(true);
    EXPECT_EQ(controller.miniMap, &map);
    EXPECT_EQ(MiniMap::Instance(), &map);

    Destroy(holder);
    world.Step();
    EXPECT_EQ(MiniMap::Instance(), nullptr);
    auto& second = world.Spawn<MiniMap>();
    EXPECT_EQ(MiniMap::Instance(), &second);
    // The subscription made for the first map also delivers the second, replacing the pointer to
    // the destroyed one.
    EXPECT_EQ(controller.miniMap, &second);
}

TEST_F(MiniMapTest, TracksTheTargetAndItemsOnTheMapPlaneEachLateUpdate) {
    auto& map = world.Spawn<MiniMap>();
    map.cameraHeight = 100;
    auto& player = GameObject::Create("Player");
    auto& enemy = GameObject::Create("Enemy");
    auto& crate = GameObject::Create("Crate");
    player.transform.SetPosition({1, 2, 3});
    enemy.transform.SetPosition({-4, 0, 8});
    map.SetTarget(player, kPlayer);
    map.RegisterItem(enemy, kEnemy, {"enemy", 20, Color::Red()});
    map.RegisterItem(crate, kPickUp, {"pickup", 12, Color::Yellow()});

    // Everything moves after registration, so values copied at that time would fail the checks
    // below.
    player.transform.SetPosition({10, 5, -2});
    player.transform.SetEulerAngles({0, 90, 0});
    enemy.transform.SetPosition({-6, 30, 7});
    crate.SetActive(false);
    world.Step();

    ASSERT_NE(map.Target(), nullptr);
    EXPECT_EQ(map.Target()->kind, kPlayer);
    // The map plane is x and z: (10, 5, -2) becomes (10, -2). Height counts only for the camera, 5
    // + 100 = 105.
    EXPECT_EQ(map.Target()->mapPosition, Vector2(10, -2));
    EXPECT_NEAR(map.Target()->heading, 90, 1e-3);
    EXPECT_EQ(map.CameraPosition(), Vector3(10, 105, -2));

    const MiniMapItem* e = map.FindItem(enemy);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mapPosition, Vector2(-6, 7)) << "height does not show on the map";
    EXPECT_EQ(e->icon.sprite, "enemy");
    EXPECT_EQ(e->icon.color, Color::Red());
    EXPECT_TRUE(e->visible);
    ASSERT_NE(map.FindItem(crate), nullptr);
    EXPECT_FALSE(map.FindItem(crate)->visible) << "an inactive item stays listed but hidden";
    EXPECT_EQ(map.FindItem(crate)->kind, kPickUp);
}

TEST_F(MiniMapTest, DestroyedItemsAndTargetDropOut) {
    auto& map = world.Spawn<MiniMap>();
    auto& player = GameObject::Create("Player");
    auto& enemy = GameObject::Create("Enemy");
    auto& other = GameObject::Create("Other");
    map.SetTarget(player, kPlayer);
    map.RegisterItem(enemy, kEnemy, {"enemy"});
    map.RegisterItem(other, kEnemy, {"enemy"});
    Destroy(enemy);
    Destroy(player);
    // Nothing calls UnregisterItem here; the map has to notice by itself that the objects are
    // gone.
    world.Step(2);
    ASSERT_EQ(map.Items().size(), 1u);
    EXPECT_EQ(map.Items()[0].object.Get(), &other);
    EXPECT_EQ(map.Target(), nullptr);
    EXPECT_EQ(map.CameraPosition(), Vector3(0, map.cameraHeight, 0));
}

TEST_F(MiniMapTest, RegisteringAgainUpdatesAndUnregisteringRemoves) {
    auto& map = world.Spawn<MiniMap>();
    auto& soldier = GameObject::Create("Soldier");
    map.RegisterItem(soldier, kEnemy, {"enemy"});
    // The object identifies the entry, so registering it again overwrites kind and icon instead of
    // adding a second one.
    map.RegisterItem(soldier, 53, {"sniper", -5});
    ASSERT_EQ(map.Items().size(), 1u);
    EXPECT_EQ(map.Items()[0].kind, 53);
    EXPECT_EQ(map.Items()[0].icon.size, 20) << "a bad size falls back to the default";
    EXPECT_TRUE(Log::Contains("icon size"));
    map.UnregisterItem(soldier);
    EXPECT_TRUE(map.Items().empty());
    map.UnregisterItem(soldier);  // not there: nothing happens
}

}  // namespace
