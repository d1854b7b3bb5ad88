/*
 * Declares a soldier whose state sits mostly in public fields, shared by the methods here and open
 * to derived classes. SetUpAI has to fill the component handles and standing heights before
 * movement and crouching work. Weapon selection sets currentWeapon and later alertDistance, which
 * the sight and alert tests read. Damage lowers currentHealth until isDied is set, after which
 * further hits are ignored. Methods returning engine::Routine are coroutines, spread over several
 * frames, and are started through the coroutine calls.
 */
#pragma once
// The enemy soldier's body and senses: weapons, distance to and sight of the player, turning
// and aiming, movement on the nav mesh, cover, crouching, damage, the floating damage number
// and death into a ragdoll. The decisions are the state machines' of Enemy.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "ai/animator_ai.h"
#include "ai/cover_point.h"
#include "ai/damage_detail.h"
#include "ai/weapon.h"
#include "core/generic.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/text_mesh3d.h"

namespace Korvane::AI {

class AI : public AnimatorAI {
public:
    // Methods of this class assign SWITCH_WEAPON, RELOAD and Death; choosing among the other
    // states is left to its users.
    enum class State : std::int32_t {
        None = 0,
        IDLE = 1,
        WALK = 2,
        CHASE = 3,
        PETROL = 4,
        FIRE = 5,
        RELOAD = 6,
        AIM = 7,
        COVER = 8,
        ALERT = 9,
        SWITCH_WEAPON = 10,
        GRENADE = 11,
        STANDING = 12,
        Death = 13,
    };
    enum class Behaviour : std::int32_t { StationaryAttack = 0, AggressiveAttack = 1, CoverAttack = 2 };

    // Seconds between the equip trigger and the new weapon being switched on.
    static constexpr float weaponSwitchTime = 1.5f;
    static constexpr float weaponReloadTime = 2.0f;

    Behaviour currentBehavior = Behaviour::StationaryAttack;
    State currentState = State::None;
    Weapon::WeaponType startWeapon = Weapon::WeaponType::Pistol;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> aimPoint;
    // Goes to the animator's forward speed parameter while running; the agent's own speed is fixed
    // at 3 in RunAnimation.
    float runSpeed = 2;
    float randomPointRange = 10;
    engine::Ref<Weapon> GrenadeWeapon;
    engine::Ref<Weapon> knifeWeapon;
    // Order matters: NextWeapon takes the first entry with bullets left. Empty handles are
    // skipped.
    std::vector<engine::Ref<Weapon>> heavyWeapons;
    bool hasknife = false;
    bool hasGrenade = false;
    engine::Ref<engine::NavMeshAgent> agent;
    // The default lasts until a weapon selection finishes, which replaces it with that weapon's
    // range.
    float alertDistance = 10;
    engine::Ref<Weapon> currentWeapon, prevWeapon;
    float playerDistance = 0;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<engine::Rigidbody> rb;
    bool isCrouch = false;
    // The facing IsAimed turns towards, kept between calls for when the player's position gives no
    // direction.
    engine::Quaternion rotation;
    float colliderHeightValue = 0;
    float agentOffsetValue = 0;
    engine::Ref<engine::AudioSource> audioSource;
    bool useGrenadeInCover = false;
    float coverTime = 2;
    int coverLayerMask = 0;
    engine::Vector3 eularAnagles;
    // What the last sight ray met, player or not; empty if it met nothing.
    std::optional<engine::RaycastHit> hit;
    struct Ray {
        engine::Vector3 origin;
        engine::Vector3 direction;
    } ray;
    float currentHealth = 100;
    engine::Ref<engine::TextMesh3D> healthText;
    std::shared_ptr<const engine::AudioClip> hitSound, deathSound;
    std::vector<Generic::InventoryType> onDeathDropList;
    std::vector<engine::Ref<engine::GameObject>> bodyParts;
    bool isGangster = false;
    engine::Vector3 startPostion, endPosition;
    engine::Ref<engine::GameObject> dead;
    // Raised by a non-fatal hit taken while the player is beyond alertDistance; nothing in this
    // class lowers it.
    bool isHit = false;
    bool isDied = false;

    void Awake() override;
    virtual void StartAI() {}

    void StartGun();
    engine::Routine SelectWeapon(engine::Ref<Weapon> _currentWeapon);
    void NextWeapon();
    void PrevWeapon();
    void SelectGrenade();
    void SelectKnife();
    // Changes just the state; no bullets are added here.
    void ReloadWeapon() { currentState = State::RELOAD; }
    void Fire() override;
    void Aim();

    Weapon* getCurrentWeapon() const { return currentWeapon.Get(); }
    bool getIsCrouch() const { return isCrouch; }
    float getAlertDistance() const { return alertDistance; }
    float getPlayerDistance();
    bool IsAlert() { return getPlayerDistance() <= alertDistance; }
    bool IsDetectEnemy();
    bool GetRaycastHit(engine::Vector3 origin, engine::Vector3 direction, float hitDistance, int mask);
    bool IsAimed();

    bool RandomPoint(engine::Vector3 center, float range, engine::Vector3& result);
    engine::Vector3 GetRandomPositon();
    engine::Vector3 getNavMeshPath();
    engine::Vector3 getBackwardDestination();
    void SetAgentPosition(engine::Vector3 position, bool isWalk, bool isBack);
    void WalkAnimation(bool isWalk, bool isBack);
    void RunAnimation(bool isRun, bool isBack);
    bool IsReached();

    CoverPoint* GetCoverPoint();
    void Crouch(bool _crouch);
    engine::Routine CrouchAction(float time, bool isCrouch);

    void ApplyDamage(DamageDetail& detail);
    void HealthText(float value);
    engine::Routine ShowText();
    std::vector<Generic::InventoryType> getRandomList(int maxLenght);
    void CompareBodyParts(const std::vector<engine::Ref<engine::GameObject>>& parts);

    // The player's body, looked up again while there is none (before the player lands).
    engine::Transform* PlayerTransform();
    // "-05", "-38", "-120": what a hit of `value` shows.
    static std::string DamageNumberText(float value);

protected:
    // The soldier's own part of the set-up; Enemy runs it after linking the player.
    void SetUpAI();

private:
    void Die(DamageDetail& detail);
    void CountKill();
    // Kept so that a new weapon choice or crouch replaces the running one instead of overlapping
    // it.
    engine::RoutineHandle selecting_, crouching_;
    bool textPlaced_ = false;
};

}  // namespace Korvane::AI
