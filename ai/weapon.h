#pragma once
// One of a soldier's weapons (a firearm, the knife or the grenade): its kind, ammunition,
// rate of fire and reach, and what the soldier's animation needs to know about it.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"

namespace Korvane::AI {

class Enemy;

class Weapon : public engine::Behaviour {
public:
    enum class WeaponType : std::int32_t {
        Knife = 0,
        Grenade = 1,
        Pistol = 2,
        Shotgun = 3,
        MP5 = 4,
        AK47 = 5,
        M4 = 6,
        Sniper = 7,
        RPG = 8,
    };
    static const char* TypeName(WeaponType type);
    // The layer of the player's body: only a hit there hurts.
    static constexpr int playerLayer = 11;

    WeaponType type = WeaponType::Pistol;
    bool isShotgun = false;
    bool infinityAmmo = false;
    int animtionIndex = 0;  // "WeaponType" of the animator; 1 fires on the upper-body layer
    int maxBullet = 100;    // reserve outside the clip
    int bulletLeft = 10;    // in the clip
    int bulletPerClip = 10;
    float fireRate = 0.5f;
    int range = 20;  // metres: the line of fire, and the soldier's engagement distance
    float damage = 3;
    int hitLayers = engine::Physics::AllLayers;
    engine::Ref<engine::GameObject> muzzleFlash;
    engine::Ref<engine::AudioSource> audiosSources;
    std::shared_ptr<const engine::AudioClip> fireSound, reloadSound;
    engine::Ref<engine::Animator> animator;
    float damageRange = 0;  // range + 5 once the weapon has been active
    float currentTime = 0;
    int tempBullet = 0;
    std::optional<engine::RaycastHit> hit;
    engine::Vector3 rayOrigin, rayDirection;
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::GameObject> bullet;
    engine::Ref<engine::GameObject> grenadeObject;

    void OnEnable() override;
    // One trigger pull: a shot, a throw, a reload pull or, with nothing left, a change of weapon.
    void Fire();
    void FireAnimation();
    void ReloadAnimation();
    void GrenadeAnimation();
    void FireEffects(bool isActive);
    void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip);
    // The shot's damage to the player, after the bullet's flight time.
    engine::Routine ApplyDamage();
    float GetDamage(engine::Vector3 hitPoint) const;
    engine::Routine ThrowGrenade();

private:
    // The owner and the damage reach, once: at the first activation or, failing that, the first pull.
    void Bind();
    bool bound_ = false;
};

}  // namespace Korvane::AI
