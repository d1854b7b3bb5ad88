#pragma once
// The doubles and builders the kit's tests share: the game's input, player, look and an
// enemy body part as small recording behaviours, and a player rig the way the level builds
// it (player root with controller, walker and body; look above the camera; camera control;
// weapon object with its manager).

#include <string>
#include <vector>

#include "platform/fpskit/camera_control.h"
#include "platform/fpskit/damage_receiver.h"
#include "platform/fpskit/input_source.h"
#include "platform/fpskit/look_target.h"
#include "platform/fpskit/player_body.h"
#include "platform/fpskit/player_vitals.h"
#include "platform/fpskit/walker.h"
#include "platform/fpskit/weapon_behaviour.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/runtime/time.h"
#include "platform/testing/test_world.h"
#include "tests/platform/physics/physics_scene.h"

namespace fps_test {

class TestInput : public engine::Behaviour, public engine::fps::InputSource {};

class TestLook : public engine::Behaviour, public engine::fps::LookTarget {};

struct DamageCall {
    float damage;
    engine::Transform* attacker;
    bool flag;  // melee for the player, explosion for a target
    int kind = 0;
};

class TestVitals : public engine::Behaviour, public engine::fps::PlayerVitals {
public:
    void ApplyDamage(float damage, engine::Transform* attacker, bool isMeleeAttack) override {
        hits.push_back({damage, attacker, isMeleeAttack});
        hitPoints -= damage;
    }
    void HealPlayer(float amount, bool isHungryThirsty) override {
        heals.push_back({amount, isHungryThirsty});
    }
    void UpdateHitTime() override { ++hitTimeUpdates; }
    void ActivateBulletTime(float) override {}

    std::vector<DamageCall> hits;
    std::vector<std::pair<float, bool>> heals;
    int hitTimeUpdates = 0;
};

class TestTarget : public engine::Behaviour, public engine::fps::DamageReceiver {
public:
    void ApplyDamage(float damage, engine::Transform* attacker, bool isExplosion, int weaponKind) override {
        calls.push_back({damage, attacker, isExplosion, weaponKind});
    }
    std::vector<DamageCall> calls;
};

using physics_test::MakeBox;

// A body part: a box with a damage receiver on its object.
inline TestTarget& MakeTarget(std::string name, engine::Vector3 position, int layer,
                              engine::Vector3 size = {1, 2, 1}) {
    return MakeBox(std::move(name), position, size, layer).gameObject.AddComponent<TestTarget>();
}

inline constexpr int kPlayerLayer = 11;
inline constexpr int kEnemyLayer = 15;

// The player as the level builds it, standing at `feet` and looking along +Z.
struct Rig {
    engine::GameObject* player = nullptr;
    engine::CharacterController* controller = nullptr;
    TestInput* input = nullptr;
    TestVitals* vitals = nullptr;
    engine::fps::Walker* walker = nullptr;
    engine::fps::PlayerBody* body = nullptr;
    TestLook* look = nullptr;
    engine::fps::CameraControl* camera = nullptr;
    engine::fps::WeaponManager* weapons = nullptr;

    explicit Rig(engine::Vector3 feet = {0, 0, 0}) {
        using namespace engine;
        player = &GameObject::Create("Player");
        player->layer = kPlayerLayer;
        player->tag = "Player";
        controller = &player->AddComponent<CharacterController>();
        controller->radius = 0.4f;
        controller->height = 2;
        // Standing where the controller settles: its skin above the ground.
        player->transform.SetPosition(feet + Vector3{0, 1.0f + controller->skinWidth, 0});
        input = &player->AddComponent<TestInput>();
        vitals = &player->AddComponent<TestVitals>();
        auto& bodyObject = GameObject::Create("Body", &player->transform);
        auto& head = GameObject::Create("Head", &bodyObject.transform);
        head.transform.SetLocalPosition({0, 0.7f, 0});
        body = &bodyObject.AddComponent<fps::PlayerBody>();
        body->head = &head.transform;
        walker = &player->AddComponent<fps::Walker>();

        auto& lookObject = GameObject::Create("Look");
        look = &lookObject.AddComponent<TestLook>();
        look->thirdPerson = false;
        auto& cameraObject = GameObject::Create("Main Camera", &lookObject.transform);
        camera = &cameraObject.AddComponent<fps::CameraControl>();
        camera->playerObj = player;
        walker->viewTransform = &cameraObject.transform;

        auto& weaponObject = GameObject::Create("Weapons", &cameraObject.transform);
        camera->weaponObj = &weaponObject;
        weapons = &weaponObject.AddComponent<fps::WeaponManager>();
        weapons->switchTime = 0;
    }

    // Adds a carried weapon in `slot` (filling the order up to it).
    engine::fps::WeaponBehaviour& AddWeapon(int slot, std::string name = "Weapon") {
        using namespace engine;
        auto& go = GameObject::Create(std::move(name), &weapons->transform);
        auto& weapon = go.AddComponent<fps::WeaponBehaviour>();
        weapon.have = true;
        if (static_cast<int>(weapons->weaponOrder.size()) <= slot) weapons->weaponOrder.resize(slot + 1);
        weapons->weaponOrder[slot] = &weapon;
        return weapon;
    }
};

// A floor whose top is y = 0.
inline engine::BoxCollider& MakeFloor(float size = 60) {
    return MakeBox("Floor", {0, -0.5f, 0}, {size, 1, size});
}

}  // namespace fps_test
