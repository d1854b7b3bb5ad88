/*
 * Flies a rocket by setting its body's velocity each physics step, and finds what it strikes in
 * two ways: a ray over the stretch of the coming step and the collision callback. Both end in Hit,
 * where hit_ lets only the first one through.
 */
#include "player/rpg_rocket.h"

#include "ai/damage_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"

namespace Korvane::Player {

void RPGRocket::Start() {
    engine::Destroy(gameObject, static_cast<float>(Lifetime));
}

void RPGRocket::FixedUpdate() {
    if (hit_) return;
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    const float step = engine::Time::FixedDeltaTime();
    if (Speed < SpeedMax) Speed += SpeedMult * step;
    const engine::Vector3 forward = transform.Forward();
    // At speed 80 with a step of 0.02 s the ray is 1.6 long, the stretch the body would cover
    // before the next look.
    const auto ahead = engine::Physics::Raycast(transform.Position(), forward, Speed * step, hitMask,
                                                engine::QueryTriggerInteraction::Ignore);
    // The ray can meet the rocket's own collider, so a result on itself does not count.
    if (ahead && ahead->gameObject && ahead->gameObject != &gameObject) {
        Hit(*ahead->gameObject, ahead->point);
        return;
    }
    body->SetVelocity(forward * Speed);
}

void RPGRocket::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) Hit(*collision.gameObject, transform.Position());
}

void RPGRocket::Hit(engine::GameObject& other, engine::Vector3 at) {
    // Several contacts can arrive before the removal at the end of the frame.
    if (hit_) return;
    hit_ = true;
    if (hitEffect) engine::Destroy(engine::Instantiate(hitEffect, at, engine::Quaternion::Identity()), 3);
    engine::Log::Info("RPGRocket: hit " + other.name);
    if (auto* part = other.GetComponent<AI::DamageManager>())
        part->ApplyDamage(damage, &transform, false, Generic::InventoryType::HE_Grenade);
    engine::Destroy(gameObject);
}

}  // namespace Korvane::Player
