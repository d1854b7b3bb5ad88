#pragma once
// A small piece of map for the soldier tests: a 60 m field with a wall across it, its nav
// mesh, a level controller, the pool, a player capsule and real soldiers from the content's
// prefabs.

#include <gtest/gtest.h>

#include <string>

#include "ai/enemy.h"
#include "ai/pooling_manager.h"
#include "ai/waves_handler.h"
#include "content/player_prefab.h"
#include "content/soldier_prefab.h"
#include "core/game_controller.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/testing/test_world.h"

namespace soldier_test {

using engine::Vector3;
using Korvane::AI::AI;
using Korvane::AI::Enemy;

// The wall runs along X at z = 10, 12 m long and 3 m high.
inline constexpr Vector3 kWallCenter{0, 1.5f, 10};
inline constexpr Vector3 kWallSize{12, 3, 0.4f};

class SoldierScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Trace::Record(true);
        engine::Trace::ClearRecorded();
        auto& ground = engine::GameObject::Create("Ground");
        ground.transform.SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {60, 1, 60};
        auto& wall = engine::GameObject::Create("Wall");
        wall.transform.SetPosition(kWallCenter);
        wall.AddComponent<engine::BoxCollider>().size = kWallSize;
        ASSERT_TRUE(
            engine::NavMesh::Build({engine::NavMeshBuildSource::Box({0, -0.5f, 0}, {60, 1, 60}),
                                    engine::NavMeshBuildSource::Box(kWallCenter, kWallSize, {}, false)}));
        controller = &world.SpawnNamed<Korvane::GameController>("GameController");
        waves = &world.SpawnNamed<Korvane::AI::WavesHandler>("WavesHandler");
        korvane::content::BuildPool(3);
        auto& body = engine::GameObject::Create("Player");
        body.tag = "Player";
        body.layer = korvane::content::Layers::Player;
        auto& capsule = body.AddComponent<engine::CapsuleCollider>();
        capsule.center = {0, 0.9f, 0};
        player = &body;
        world.Step();
    }
    void TearDown() override { engine::Trace::Record(false); }

    // A cover soldier runs no state machine, so the core's own operations can be looked at alone.
    Enemy& SpawnSoldier(Vector3 at, const char* kind = "Rifleman", float yaw = 0,
                        AI::Behaviour behaviour = AI::Behaviour::CoverAttack) {
        const auto* t = korvane::content::FindSoldierTemplate(kind);
        auto& go = engine::Instantiate(korvane::content::SoldierPrefab(*t, behaviour, "Soldier"), at,
                                       engine::Quaternion::Euler(0, yaw, 0));
        auto* enemy = go.GetComponent<Enemy>();
        enemy->player = &player->transform;
        return *enemy;
    }
    void PutPlayer(Vector3 at) {
        player->transform.SetPosition(at);
        engine::Physics::SyncTransforms();
    }
    // Steps past the start weapon's 1.5 s draw.
    void Armed() { world.StepSeconds(1.6f); }

    engine::testing::World world;
    Korvane::GameController* controller = nullptr;
    Korvane::AI::WavesHandler* waves = nullptr;
    engine::GameObject* player = nullptr;
};

}  // namespace soldier_test
