/*
 * Update serves only the manager's current weapon, turning held fire and reload presses into Fire
 * and Reload. Fire spends a round and discharges at once, or for a melee weapon starts a swing
 * that discharges after a delay. Discharge casts rays, or leaves explosives to Launch. The
 * swinging and reloading flags stand for running coroutines and hold back firing, so whatever
 * stops such a coroutine has to clear its flag as well.
 */
#include "platform/fpskit/weapon_behaviour.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/fpskit/damage_receiver.h"
#include "platform/fpskit/explosive.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/fpskit/world_sound.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/runtime/random.h"
#include "platform/runtime/time.h"

namespace engine::fps {

WeaponManager* WeaponBehaviour::Manager() {
    if (!manager_) manager_ = GetComponentInParent<WeaponManager>();
    return manager_.Get();
}

void WeaponBehaviour::RefreshAim() {
    WeaponManager* m = Manager();
    if (!m) return;
    Transform* view = m->ViewTransform();
    origin = view->Position();
    lookDirection = view->Forward();
}

void WeaponBehaviour::Update() {
    WeaponManager* m = Manager();
    if (!m || m->currentWeapon.Get() != this) return;
    RefreshAim();
    InputSource* in = m->input.Get();
    if (!in) return;
    // Releasing the trigger lifts the lock that StopShooting set.
    if (!in->fireHold) fireLocked_ = false;
    if (in->reloadPress) Reload();
    if (in->fireHold && !fireLocked_) Fire();
}

void WeaponBehaviour::OnDisable() {
    // Put away mid-swing or mid-reload: those routines stopped with the object.
    swinging = false;
    // Left set, this would make both Fire and Reload refuse when the weapon is taken out again.
    reloading = false;
    lastReloadStep = false;
    shellReloadDone = true;
}

bool WeaponBehaviour::Fire() {
    WeaponManager* m = Manager();
    if (hidden || reloading || swinging || (m && m->switching)) return false;
    float now = static_cast<float>(Time::ScaledTime());
    // fireRate is a gap in seconds, not a frequency: 0.1 allows at most ten shots a second.
    if (now - lastShotTime < fireRate) return false;
    if (IsMelee()) {
        // The swing could not run on an inactive object, and its flag would stay set.
        if (!IsActiveAndEnabled()) return false;
        lastShotTime = now;
        swinging = true;
        RestartCoroutine(swing_, Swing());
        return true;
    }
    if (ammo <= 0) return false;
    --ammo;
    lastShotTime = now;
    RefreshAim();
    if (fireSound)
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(fireSound);
    // Comes after the aim is taken, so a shot is not thrown off by its own kick.
    AddRecoil();
    Discharge();
    return true;
}

void WeaponBehaviour::AddRecoil() {
    WeaponManager* m = Manager();
    LookTarget* view = m ? m->look.Get() : nullptr;
    if (!view) return;
    view->recoilY += recoilUp;
    if (recoilSide > 0) view->recoilX += Random::Range(-recoilSide, recoilSide);
}

Vector3 WeaponBehaviour::Scatter(Vector3 direction) const {
    if (spread <= 0 || IsMelee()) return direction;
    // Close to vertical, world up is nearly parallel to the direction and their cross product
    // would shrink towards zero.
    Vector3 up = std::fabs(direction.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    Vector3 side = Vector3::Cross(up, direction).Normalized();
    Vector3 lift = Vector3::Cross(direction, side);
    // The two turns are drawn separately, so a spread of 2 degrees can reach about 2.8 at the
    // corners.
    Quaternion turn = Quaternion::AngleAxis(Random::Range(-spread, spread), lift) *
                      Quaternion::AngleAxis(Random::Range(-spread, spread), side);
    return turn * direction;
}

void WeaponBehaviour::Discharge() {
    WeaponManager* m = Manager();
    if (IsExplosive()) {
        Launch();
        return;
    }
    Transform* attacker = m ? m->ViewTransform() : &transform;
    // A pellet count of 0 or less still fires one ray.
    int rays = IsMelee() ? 1 : std::max(pellets, 1);
    for (int i = 0; i < rays; ++i) {
        auto hit =
            Physics::Raycast(origin, Scatter(lookDirection), range, hitMask, QueryTriggerInteraction::Ignore);
        if (!hit) continue;
        WorldSound::PlayClipAt(hitSound, hit->point);
        auto* receiver = hit->collider->GetComponentInParent<DamageReceiver>();
        if (!receiver) continue;
        // Damage is per ray: eight pellets of 10 on one receiver make eight calls and 80 in all.
        receiver->ApplyDamage(damage, attacker, false, inventoryType);
        if (PlayerVitals* player = m ? m->vitals.Get() : nullptr) player->UpdateHitTime();
    }
}

void WeaponBehaviour::Launch() {
    if (projectile) {
        Instantiate(projectile, origin, Quaternion::LookRotation(lookDirection));
        return;
    }
    auto hit = Physics::Raycast(origin, lookDirection, range, hitMask, QueryTriggerInteraction::Ignore);
    // With nothing in range the blast is placed in the air at the end of the ray.
    Vector3 at = hit ? hit->point : origin + lookDirection * range;
    Explosive::Spawn(at, explosionRadius, damage, fuseTime, inventoryType, hitMask);
}

Routine WeaponBehaviour::Swing() {
    co_await Seconds(meleeSwingDelay);
    // The view may have turned during the delay; the strike goes where it points now.
    RefreshAim();
    Discharge();
    swinging = false;
}

bool WeaponBehaviour::Reload() {
    if (reloading || IsMelee() || ammo >= magazineSize || reserve <= 0 || !IsActiveAndEnabled()) return false;
    reloading = true;
    if (reloadSound)
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(reloadSound);
    RestartCoroutine(reload_, wholeMagReload ? ReloadMagazine() : ReloadShells());
    return true;
}

Routine WeaponBehaviour::ReloadMagazine() {
    co_await Seconds(reloadTime);
    // With a magazine of 30, 12 loaded and 10 in reserve, this takes 10 and leaves 22 loaded.
    // Nothing moves before the wait ends, so an interrupted reload costs no rounds.
    int take = std::min(magazineSize - ammo, reserve);
    ammo += take;
    reserve -= take;
    reloading = false;
}

Routine WeaponBehaviour::ReloadShells() {
    shellReloadDone = false;
    while (ammo < magazineSize && reserve > 0) {
        // Set before the wait so it holds while the last shell goes in: at 5 of 6, or with one
        // left in reserve.
        lastReloadStep = ammo + 1 >= magazineSize || reserve == 1;
        co_await Seconds(shellReloadTime);
        ++ammo;
        --reserve;
    }
    lastReloadStep = false;
    reloading = false;
    shellReloadDone = true;
}

void WeaponBehaviour::StopAiming() {
    WeaponManager* m = Manager();
    if (PlayerVitals* player = m ? m->vitals.Get() : nullptr) player->zoomed = false;
}

void WeaponBehaviour::StopShooting() {
    // Stopped during its delay, the swing never strikes, though its fireRate gap still runs.
    StopCoroutine(swing_);
    swinging = false;
    // A trigger still held must be let go before Update fires again.
    fireLocked_ = true;
}

}  // namespace engine::fps
