#pragma once
// One weapon of the player's: its magazine and reserve, fire rate, reload (whole magazine or
// shell by shell), recoil into the look, and what a shot does. A gun casts a ray from the
// camera along the view; a melee weapon (meleeSwingDelay > 0) hits within reach after its
// swing delay; an explosive weapon (explosionRadius > 0) sets off a blast where its ray lands.
// It reads the fire and reload input while it is the manager's current weapon.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/scene.h"

namespace engine::fps {

class WeaponManager;

class WeaponBehaviour : public Behaviour {
public:
    bool have = false;  // carried
    int ammo = 0;       // in the magazine (grenades: how many are left)
    int magazineSize = 30;
    int reserve = 0;
    int inventoryType = 0;  // the game's item kind, passed to what is hit
    float damage = 10;
    float fireRate = 0.1f;  // seconds between shots
    float lastShotTime = -1000;
    float range = 200;     // shot length; reach of a swing; throw distance
    int hitMask = -1;      // layers a shot hits; every layer by default
    int pellets = 1;       // rays per shot
    float spread = 0;      // degrees off the view, per pellet
    float recoilUp = 0;    // pitch kick per shot, degrees
    float recoilSide = 0;  // largest yaw kick either way, degrees

    // Melee.
    float meleeSwingDelay = 0;  // > 0: a melee weapon that hits this long after the press
    bool swinging = false;

    // Explosives (rocket launcher, grenades).
    float explosionRadius = 0;  // > 0: the shot sets off a blast where it lands
    float fuseTime = 0;         // from landing to the blast
    Prefab projectile;          // when set, fired along the view instead (it flies on its own)

    // Blocking with the weapon while aiming.
    bool aimIsBlock = false;
    float blockFraction = 0;  // share of the damage a block stops
    bool blocksMeleeOnly = false;
    float blockCoverage = 0.5f;  // least dot product between facing and the attacker
    std::shared_ptr<const AudioClip> blockSound;
    bool hitCancelsBlock = false;

    // Aiming and the crosshair.
    bool canAim = true;
    bool showCrosshairWhenAiming = false;
    bool hideAimCrosshair = false;

    // Reloading.
    bool wholeMagReload = true;  // false: one shell at a time
    float reloadTime = 1.5f;     // a whole magazine
    float shellReloadTime = 0.5f;
    bool reloading = false;
    bool lastReloadStep = false;  // the last shell is going in
    bool shellReloadDone = true;

    bool hidden = false;  // lowered while the manager switches to it
    Vector3 origin;       // where the view's shots start, refreshed every frame
    Vector3 lookDirection = Vector3::Forward();

    std::shared_ptr<const AudioClip> fireSound;
    std::shared_ptr<const AudioClip> reloadSound;
    std::shared_ptr<const AudioClip> hitSound;  // played where a shot lands

    bool IsMelee() const { return meleeSwingDelay > 0; }
    bool IsExplosive() const { return explosionRadius > 0; }

    // A shot or swing when the weapon is ready (fire rate, ammunition, not reloading, shown).
    bool Fire();
    // Starts a reload when there is room in the magazine and a reserve to fill it.
    bool Reload();
    // Ends aiming (a hit that breaks a block).
    void StopAiming();
    // Ends a swing under way and holds fire until the fire input is released.
    void StopShooting();

    void Update() override;
    void OnDisable() override;

private:
    WeaponManager* Manager();
    void RefreshAim();
    void AddRecoil();
    void Discharge();
    void Launch();
    Vector3 Scatter(Vector3 direction) const;
    Routine Swing();
    Routine ReloadMagazine();
    Routine ReloadShells();

    Ref<WeaponManager> manager_;
    RoutineHandle swing_;
    RoutineHandle reload_;
    bool fireLocked_ = false;
};

}  // namespace engine::fps
