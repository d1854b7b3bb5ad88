#pragma once
// The Gameplay scene with soldier-sized renderers, for the benchmarks that draw it.

#include <string>

#include "content/assets.h"
#include "content/looks.h"
#include "content/scenes.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh3d.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/testing/test_world.h"
#include "services/ads_manager.h"

namespace bench {

using engine::PrimitiveType;
using korvane::content::Look;

// A soldier as the enemy issue will dress one: body, head, a weapon, a muzzle flash that is off
// between shots, and a damage number over the head.
inline void AddSoldier(int i) {
    auto& root = engine::GameObject::Create("Soldier" + std::to_string(i));
    root.transform.SetPosition({static_cast<float>(i % 20) * 3 - 30, 0, static_cast<float>(i / 20) * 3 + 5});
    korvane::content::AddModel(root.transform, Look::PlayerBody, PrimitiveType::Capsule, {0, 1, 0},
                               {0.8f, 0.8f, 0.8f});
    korvane::content::AddModel(root.transform, Look::Target, PrimitiveType::Sphere, {0, 1.75f, 0},
                               {0.3f, 0.3f, 0.3f}, "Head");
    auto& gun = korvane::content::AddModel(root.transform, Look::Rifle, PrimitiveType::Box,
                                           {0.3f, 1.3f, 0.4f}, {0.06f, 0.12f, 0.7f}, "Weapon");
    korvane::content::AddModel(gun.transform, Look::BlockSparks, PrimitiveType::Quad, {0, 0, 0.6f}, {2, 2, 1},
                               "Flash")
        .SetEnabled(false);
    auto& number = engine::GameObject::Create("HealthText", &root.transform);
    number.transform.SetLocalPosition({0, 2.2f, 0});
    number.AddComponent<engine::TextMesh3D>().text = "100";
}

// The Gameplay scene loaded as the game loads it, with the ads manager a level expects.
inline void LoadGameplay(engine::testing::World& world) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    std::string error;
    if (!korvane::content::Assets::Loaded())
        korvane::content::Assets::Load(korvane::content::Assets::DefaultFolder(), error);
    world.SpawnNamed<AdsManager>("AdsManager");
    world.Step(3);
    korvane::content::RegisterScenes();
    engine::SceneManager::Load(korvane::content::kGameplayScene);
}

struct Level {
    engine::testing::World world;
    explicit Level(int soldiers) {
        LoadGameplay(world);
        for (int i = 0; i < soldiers; ++i) AddSoldier(i);
        world.Step(30);  // past the level's start and the starting weapon's draw
    }
};

}  // namespace bench
