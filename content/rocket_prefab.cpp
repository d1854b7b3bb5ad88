/*
 * Returns a recipe that, when run, makes a gravity-free projectile: collider and body first, then
 * the model, then the rocket component that carries the damage and the mask of what it may strike.
 */
#include "content/rocket_prefab.h"

#include "content/looks.h"
#include "content/player_prefab.h"
#include "content/soldier_prefab.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "player/rpg_rocket.h"

namespace korvane::content {

// The damage is captured by value, so the template outlives the caller's argument and two
// templates can carry different damages.
engine::Prefab RocketPrefab(float damage) {
    return {
        "RPGRocket", [damage]() -> engine::GameObject& {
            // It leaves from inside the player's own capsule and must not strike it.
            engine::Physics::IgnoreLayerCollision(Layers::Weapons, Layers::Player);
            engine::Physics::IgnoreLayerCollision(Layers::Weapons, Layers::PlayerTriggers);
            auto& go = engine::GameObject::Create("RPGRocket");
            go.layer = Layers::Weapons;
            go.AddComponent<engine::SphereCollider>().radius = 0.12f;
            auto& body = go.AddComponent<engine::Rigidbody>();
            body.useGravity = false;
            body.mass = 2;
            AddModel(go.transform, Look::Rocket, engine::PrimitiveType::Cylinder, {}, {0.12f, 0.6f, 0.12f});
            auto& rocket = go.AddComponent<Korvane::Player::RPGRocket>();
            rocket.damage = damage;
            rocket.Lifetime = 5;
            rocket.hitEffect = ExplosionPrefab();
            // Layers are bits here: were the two indices 3 and 5, ~(8 | 32) would let the rocket
            // strike every other layer.
            rocket.hitMask = ~((1 << Layers::Player) | (1 << Layers::Weapons));
            return go;
        }};
}

}  // namespace korvane::content
