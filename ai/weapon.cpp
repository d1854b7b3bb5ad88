/*
 * Runs a soldier's weapon from trigger pull to damage. Fire is the gate: it checks the rate of
 * fire and the ammunition, then shoots, throws, reloads or asks the owner for another weapon.
 * Shots and throws finish in coroutines, ApplyDamage and ThrowGrenade, so their results come after
 * Fire has returned. Bullets and grenades come from PoolingManager, but a shot's harm comes from a
 * ray and not from the pooled bullet.
 */
#include "ai/weapon.h"

#include <algorithm>

#include "ai/enemy.h"
#include "ai/grenade.h"
#include "ai/pooling_manager.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "player/fps_player.h"

namespace Korvane::AI {

const char* Weapon::TypeName(WeaponType type) {
    switch (type) {
        case WeaponType::Knife:
            return "Knife";
        case WeaponType::Grenade:
            return "Grenade";
        case WeaponType::Pistol:
            return "Pistol";
        case WeaponType::Shotgun:
            return "Shotgun";
        case WeaponType::MP5:
            return "MP5";
        case WeaponType::AK47:
            return "AK47";
        case WeaponType::M4:
            return "M4";
        case WeaponType::Sniper:
            return "Sniper";
        case WeaponType::RPG:
            return "RPG";
    }
    return "Unknown";
}

void Weapon::OnEnable() {
    Bind();
}

// Until an Enemy is found above this object, bound_ stays false and damageRange keeps its initial
// value. After that the reach is fixed, so a later change to range does not alter it; a range of
// 20 gives 25.
void Weapon::Bind() {
    if (bound_) return;
    enemy = GetComponentInParent<Enemy>();
    // A weapon outside a soldier binds again at its next pull, once it may have one.
    if (!enemy) return;
    bound_ = true;
    damageRange = static_cast<float>(range) + 5.0f;
}

void Weapon::Fire() {
    Bind();
    // A weapon still being drawn (its object comes on at the end of the switch) cannot fire.
    if (!gameObject.ActiveInHierarchy()) return;
    const auto now = static_cast<float>(engine::Time::ScaledTime());
    // The comparison is strict, and each accepted pull, reloads and empty ones included, pushes
    // the next back by fireRate. With 0.5, a pull at 10.0 blocks others until the clock has passed
    // 10.5.
    if (!(now > currentTime)) return;
    currentTime = now + fireRate;
    Enemy* owner = enemy.Get();
    if (maxBullet + bulletLeft <= 0) {
        if (owner) owner->NextWeapon();
        engine::Log::Info("get Bullet");
        FireEffects(false);
        return;
    }
    // tempBullet counts the shots since the last reload, so a clip ends after bulletPerClip pulls
    // even with infinityAmmo, where bulletLeft is not reduced. With the defaults, pulls 1 to 10
    // shoot and pull 11 reloads, leaving 90 in reserve and 10 in the clip.
    if (bulletLeft > 0 && tempBullet < bulletPerClip) {
        ++tempBullet;
        if (!infinityAmmo) --bulletLeft;
        if (type == WeaponType::Grenade)
            GrenadeAnimation();
        else
            FireAnimation();
        return;
    }
    tempBullet = 0;
    if (type == WeaponType::Grenade) {
        // A spent grenade sends the owner back to its previous weapon in place of a reload; the
        // counts below are still refilled for its next use.
        if (owner) {
            owner->currentState = AI::State::SWITCH_WEAPON;
            owner->StartCoroutine(owner->SelectWeapon(owner->prevWeapon));
        }
    } else {
        ReloadAnimation();
    }
    if (infinityAmmo) return;
    // What is left in the clip is not put back.
    if (bulletPerClip < maxBullet) {
        maxBullet -= bulletPerClip;
        bulletLeft = bulletPerClip;
    } else {
        // A reserve no larger than one clip moves over whole: 7 rounds give a clip of 7 and a
        // reserve of 0.
        bulletLeft = maxBullet;
        maxBullet = 0;
    }
}

void Weapon::FireAnimation() {
    if (auto* a = animator.Get()) a->SetTrigger("Fire");
    if (Enemy* owner = enemy.Get()) {
        if (animtionIndex == 1) owner->SetUpperBodyLayer(1);
        owner->AnimatorAI::Fire();
    }
    StartCoroutine(ApplyDamage());
    FireEffects(true);
}

void Weapon::ReloadAnimation() {
    if (auto* a = animator.Get()) a->SetTrigger("Reload");
    FireEffects(false);
    PlaySound(reloadSound);
    if (Enemy* owner = enemy.Get()) owner->currentState = AI::State::RELOAD;
}

void Weapon::GrenadeAnimation() {
    StartCoroutine(ThrowGrenade());
    if (Enemy* owner = enemy.Get()) owner->ThrowGrenade();
}

void Weapon::FireEffects(bool isActive) {
    engine::GameObject* flash = muzzleFlash.Get();
    if (isActive) {
        PlaySound(fireSound);
        PoolingManager* pool = PoolingManager::Instance();
        bullet = pool && flash ? pool->getPoolGameObject(PoolObjectType::Bullet, flash->transform.Position(),
                                                         flash->transform.Rotation())
                               : nullptr;
        if (auto* tracer = bullet.Get()) tracer->SetActive(true);
    }
    if (flash) flash->SetActive(isActive);
}

void Weapon::PlaySound(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (auto* source = audiosSources.Get(); source && clip) source->PlayOneShot(clip);
}

engine::Routine Weapon::ApplyDamage() {
    engine::GameObject* flash = muzzleFlash.Get();
    if (!flash) {
        co_await engine::NextFrame();
        co_return;
    }
    if (Enemy* owner = enemy.Get())
        if (auto* aim = owner->aimPoint.Get()) flash->transform.SetRotation(aim->Rotation());
    rayOrigin = flash->transform.Position();
    rayDirection = flash->transform.Forward();
    hit = engine::Physics::Raycast(rayOrigin, rayDirection, damageRange, hitLayers,
                                   engine::QueryTriggerInteraction::Ignore);
    if (!hit || !hit->gameObject) {
        co_await engine::NextFrame();
        co_return;
    }
    engine::Log::Info("hit gameobject :" + hit->gameObject->name);
    // The bullet's flight: what was hit may be gone when it lands.
    engine::Ref<engine::Collider> struck = hit->collider;
    const engine::Vector3 point = hit->point;
    // The flight lasts half the firing interval whatever the distance: 0.25 s at a fireRate of
    // 0.5. The collider and point were copied before it because a later shot overwrites hit.
    co_await engine::Seconds(fireRate * 0.5f);
    engine::Collider* target = struck.Get();
    if (target && target->gameObject.layer == Weapon::playerLayer) {
        if (auto* player = target->GetComponent<Player::FPSPlayer>()) {
            engine::Log::Info("Damage Done :");
            // The trace names the soldier who shot, not the gun.
            Enemy* owner = enemy.Get();
            player->ApplyDamage(GetDamage(point), owner ? &owner->transform : &transform, false);
        }
    }
    co_await engine::NextFrame();
}

// Harm falls in inverse proportion to distance: with damage 3, a hit 10 away costs 15 and one 50
// away costs 3. ApplyDamage calls this after the flight, so the distance starts from where the
// weapon is by then.
float Weapon::GetDamage(engine::Vector3 hitPoint) const {
    // A muzzle pressed against the player must not divide by zero.
    const float distance = std::max(0.01f, engine::Vector3::Distance(transform.Position(), hitPoint));
    return damage * 50.0f / distance;
}

engine::Routine Weapon::ThrowGrenade() {
    co_await engine::Seconds(0.2f);
    // The muzzle, owner and pool are read after the wait, so one that vanished meanwhile is seen
    // as null, and the throw starts from where the muzzle is now.
    engine::GameObject* flash = muzzleFlash.Get();
    Enemy* owner = enemy.Get();
    PoolingManager* pool = PoolingManager::Instance();
    const engine::Vector3 at = flash ? flash->transform.Position() : transform.Position();
    grenadeObject = pool ? pool->getPoolGameObject(PoolObjectType::Grenade, at,
                                                   owner ? owner->transform.Rotation() : transform.Rotation())
                         : nullptr;
    if (engine::GameObject* thrown = grenadeObject.Get()) {
        if (auto* grenade = thrown->GetComponent<Grenade>()) {
            thrown->SetActive(true);
            grenade->thrower = owner ? &owner->transform : nullptr;
            grenade->GrenadeBlast({damage, 3, static_cast<float>(range), hitLayers, fireSound});
        }
    }
    co_await engine::NextFrame();
}

}  // namespace Korvane::AI
