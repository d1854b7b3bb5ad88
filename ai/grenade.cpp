/*
 * Throws a grenade and blows it up when its fuse runs out. GrenadeBlast stores the throw's figures
 * in the fields, pushes the body and starts Explosion, which reads those fields later. The object
 * stays active until the blast has played out, then goes inactive, which makes it free for the
 * pool again.
 */
#include "ai/grenade.h"

#include "ai/pooling_manager.h"
#include "ai/weapon.h"
#include "core/sound_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/time.h"
#include "player/fps_player.h"

namespace Korvane::AI {

void Grenade::Awake() {
    meshRender = GetComponentInChildren<engine::MeshRenderer>();
    myTransform = &transform;
    aSource = GetComponent<engine::AudioSource>();
    if (auto* source = aSource.Get())
        if (auto* sound = Controller::SoundController::Instance()) source->volume = sound->soundVolume;
}

void Grenade::GrenadeBlast(const Blast& blastData) {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    // Activated before the push and the routine, since the pool hands out inactive copies.
    gameObject.SetActive(true);
    blastMask = blastData.blastLayers;
    blastSound = blastData.blastAudio;
    damage = blastData.damage;
    blastDelay = blastData.blastDelay;
    // With range 2 the push is 20 up and 40 forward in the grenade's own axes, so the thrower's
    // aim is the grenade's rotation.
    if (auto* body = rb.Get())
        body->AddForce(transform.TransformDirection(engine::Vector3{0, 0.5f, 1}) * 20.0f * blastData.range,
                       engine::ForceMode::Force);
    RestartCoroutine(exploding_, Explosion());
}

engine::Routine Grenade::Explosion() {
    co_await engine::Seconds(blastDelay);
    // Read after the fuse, so the blast is centred where the grenade has come to, not where it was
    // thrown.
    const engine::Vector3 at = transform.Position();
    PoolingManager* pool = PoolingManager::Instance();
    explosionObj =
        pool ? pool->getPoolGameObject(PoolObjectType::ExplosionParticle, at, engine::Quaternion::Identity())
             : nullptr;
    if (auto* effect = explosionObj.Get()) effect->SetActive(true);
    if (auto* mesh = meshRender.Get()) mesh->SetEnabled(false);
    if (auto* source = aSource.Get()) {
        const float scale = engine::Time::TimeScale();
        // The pitch follows the time scale: 0.75 to 1 at normal speed, 0.375 to 0.5 at half speed.
        source->pitch = engine::Random::Range(0.75f * scale, scale);
        if (blastSound) source->PlayOneShot(blastSound);
    }
    for (engine::Collider* c :
         engine::Physics::OverlapSphere(at, radius, blastMask, engine::QueryTriggerInteraction::Ignore)) {
        hitCollider = c;
        if (c->gameObject.layer != Weapon::playerLayer) continue;
        if (auto* player = c->GetComponent<Player::FPSPlayer>())
            player->ApplyDamage(damage, thrower ? thrower.Get() : &transform, false);
    }
    co_await engine::Seconds(2);
    if (auto* effect = explosionObj.Get()) effect->SetActive(false);
    // Shown again for the next throw, as the mesh was hidden while the sound played on.
    if (auto* mesh = meshRender.Get()) mesh->SetEnabled(true);
    gameObject.SetActive(false);
}

}  // namespace Korvane::AI
