#include "ai/bullet_handler.h"

#include "platform/physics/collider.h"
#include "platform/runtime/log.h"

namespace Korvane::AI {

void BulletHandler::Awake() {
    rb = GetComponent<engine::Rigidbody>();
}

void BulletHandler::OnEnable() {
    // A pooled tracer comes back with the last use's timer still set; that one must not cut
    // this flight short.
    CancelInvoke("Deactivate");
    Invoke("Deactivate", &BulletHandler::Deactivate, life);
}

void BulletHandler::FixedUpdate() {
    auto* body = rb.Get();
    if (!body) return;
    if (speed < maxSpeed) speed *= speedMult;
    body->SetVelocity(transform.Forward() * speed);
}

void BulletHandler::OnTriggerEnter(engine::Collider& other) {
    gameObject.SetActive(false);
    engine::Log::Info("Collide with : " + other.gameObject.name);
}

void BulletHandler::Deactivate() {
    gameObject.SetActive(false);
}

}  // namespace Korvane::AI
