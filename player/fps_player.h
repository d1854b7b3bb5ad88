/*
 * Declares one component that the engine sees as a Behaviour and the kit as PlayerVitals, so
 * damage, healing and slow motion can arrive through overrides of the base class. Its state sits
 * mostly in public fields, and the helper objects at the end are built from them: two Need objects
 * take the hunger and thirst fields and call back with alerts, a view takes the crosshair refs,
 * and the death dialog takes the whole player. Effects that span frames are routines whose handles
 * are members. The helpers rely on the order of declaration, so they stay below the fields they
 * name.
 */
#pragma once
// The player's vitals and frame loop: health, hunger, thirst and the timed shield; damage with
// blocking, pain flash and camera kick; death with its ten-second dialog, rewarded-video revive
// and the action camera that shows the killer; and every frame slow motion, aiming, the hit
// marker, the crosshair and the use ray that picks its reticle.

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fpskit/player_vitals.h"
#include "platform/physics/kept_hit.h"
#include "platform/physics/physics.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"
#include "platform/runtime/routine.h"
#include "platform/web/time_span.h"
#include "player/crosshair_view.h"
#include "player/death_dialog.h"
#include "player/need.h"

// The fixed underlying type lets RewardedVideoFinesh take both enums by value from a declaration
// alone; it has to match the one in the full definition.
enum class RewardVideoResults : int;
enum class RewardType : int;

namespace engine {
// A name is enough for the Ref, shared_ptr and pointer uses below. Code that works with the
// objects includes their headers itself, as input_control.cpp does for the walker.
class AudioClip;
class AudioSource;
class Image;
class RectTransform;
class Sprite;
namespace fps {
class CameraControl;
class IronSights;
class NpcRegistry;
class ScreenFade;
class Walker;
class WeaponBehaviour;
class WeaponManager;
}  // namespace fps
}  // namespace engine

namespace Korvane {
namespace Controller {
class UIElement;
}
namespace GamePlay {
class GameplayUIController;
}
}  // namespace Korvane

namespace Korvane::Player {

class InputControl;
class SmoothMouseLook;

// The lambdas inside hunger_ and thirst_ capture this, so an instance has to stay where it was
// built: a copy's callbacks would still reach the old object. InputControl::Update reads the
// inherited restarting flag through this class and drops the trigger while it is set.
class FPSPlayer : public engine::Behaviour, public engine::fps::PlayerVitals {
public:
    // The revive point: where the player stood when the level began.
    struct TargetTransform {
        // Plain values rather than a Ref to the live transform, so the point stays put while the
        // player moves away from it.
        engine::Vector3 _position;
        engine::Quaternion _rotation;
        engine::Vector3 Position() const { return _position; }
        void SetPosition(engine::Vector3 p) { _position = p; }
        engine::Quaternion Rotation() const { return _rotation; }
        void SetRotation(engine::Quaternion q) { _rotation = q; }
    };

    // --- vitals (hitPoints, maximumHitPoints, isDead and the other kit-read fields are in
    // PlayerVitals) ---
    bool showHealth = true;
    bool showHpUnderZero = true;
    bool invulnerable = false;
    bool regenerateHealth = false;
    float maxRegenHealth = 100;
    float healthRegenDelay = 7;
    float healthRegenRate = 25;
    float timeLastDamaged = 0;
    // The hunger and thirst settings stay here as fields, but the two Need objects receive them. A
    // field added for a need has to be handed over there as well.
    bool usePlayerHunger = false;
    float maxHungerPoints = 100;
    float hungerInterval = 7;
    float hungerPoints = 0;
    float lastHungerTime = 0;
    float lastStarveTime = 0;
    float starveInterval = 3;
    // Not in the list handed to hunger_, just as thirstDmgAmt is not in the one for thirst_, so
    // changing either does not reach a Need by that way.
    float starveDmgAmt = -5;  // carried
    bool usePlayerThirst = false;
    float maxThirstPoints = 100;
    float thirstInterval = 7;
    float thirstPoints = 0;
    float thirstFastRecover = 0.25f;
    float lastThirstTime = 0;
    float lastThirstDmgTime = 0;
    float thirstDmgInterval = 3;
    float thirstDmgAmt = -5;  // carried
    bool hungerAlert = false;
    bool thirstAlert = false;
    bool updateUpToMax = false;
    // uiHunger and uiThirst go to their Need objects; uiHealth and uiShield are left to this
    // class.
    engine::Ref<Controller::UIElement> uiHealth, uiHunger, uiThirst, uiShield;
    bool isShield = false;
    float shieldTotalTime = 0;
    float shieldInterval = 0.1f;
    engine::TimeSpan watchTime;
    std::string startTimeString, endTimeString;
    engine::Color PainColor = engine::Color::White();
    engine::Color painFadeColor;
    float painScreenKickAmt = 0.016f;
    float gotHitTimer = -1;
    bool blockState = false;
    float blockAngle = 0;
    engine::Ref<engine::GameObject> blockParticles;
    float blockParticlesPos = 0;
    // Const and shared: the component can play a clip but not alter it, and its share keeps the
    // clip alive.
    std::shared_ptr<const engine::AudioClip> painLittle, painBig, painDrown, die, dieDrown;
    engine::Ref<engine::AudioSource> otherfx;
    engine::Ref<engine::GameObject> actionCamera;
    float actionSpeed = 2;
    engine::Vector3 startPos, endPos;
    float tempTime = 0;  // never reset: a later flight arrives on its first frame
    bool isEnemyZoom = false;
    bool isDialog = false;
    TargetTransform targetTransform;

    // --- the kit and the game's other player components, found at start ---
    engine::Ref<engine::fps::IronSights> IronsightsComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<engine::fps::Walker> FPSWalkerComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<engine::fps::CameraControl> CameraControlComponent;
    engine::Ref<engine::fps::WeaponManager> PlayerWeaponsComponent;
    engine::Ref<engine::fps::WeaponBehaviour> WeaponBehaviourComponent;  // the weapon in hand
    engine::Ref<engine::Transform> weaponPivot;
    engine::Ref<engine::fps::NpcRegistry> NPCRegistryComponent;
    engine::Ref<engine::GameObject> painFadeObj, levelLoadFadeObj;
    engine::Ref<engine::fps::ScreenFade> PainFadeComponent, LevelLoadFadeComponent;
    engine::Ref<engine::Transform> mainCamTransform;

    // --- frame loop ---
    bool removePrefabRoot = true;
    bool allowBulletTime = true;
    float bulletTimeSpeed = 0.35f;
    bool bullettimefxstate = false;
    float initialFixedTime = 0;
    float zoomStart = -2, zoomEnd = 0;
    bool zoomStartState = false, zoomEndState = false;
    float zoomDelay = 0.4f;
    bool zoomBtnState = true;
    float zoomStopTime = 0;
    float hitTime = -10;
    bool hitMarkerState = false;
    bool crosshairEnabled = true;
    bool crosshairVisibleState = true;
    bool crosshairTextureState = false;
    bool useSwapReticle = true;
    std::shared_ptr<engine::Sprite> aimingReticle, hitmarkerReticle, pickupReticle, swapReticle,
        noPickupReticle;
    // What UpdateReticle(false) shows, so it has to be chosen before that call.
    std::shared_ptr<engine::Sprite> pickupTex;
    engine::Color reticleColor = engine::Color::White();
    engine::Color pickupReticleColor = engine::Color::White();
    engine::Color initialReticleColor;
    engine::Color hitmarkerColor = engine::Color::White();
    // Starts with all layers, so until it is narrowed the mask excludes nothing from the ray.
    int rayMask = engine::Physics::AllLayers;
    float reachDistance = 2.1f;
    // An optional, so test it before reading: an empty one holds no hit at all.
    std::optional<engine::KeptHit> hit;  // the use ray's, kept until the next frame's
    engine::Vector3 camCrosshairPos;
    bool raycastCrosshair = false;
    engine::Ref<engine::AudioSource> hitmarkfx;
    std::shared_ptr<const engine::AudioClip> hitMarker, enterBulletTimeFx, exitBulletTimeFx;
    engine::Ref<engine::GameObject> healthUiObj, hungerUiObj, thirstUiObj, crosshairUiObj, hitmarkerUiObj;
    engine::Ref<engine::Image> CrosshairGuiTexture, hitmarkerGuiTexture;
    engine::Ref<engine::RectTransform> crosshairRect, hitmarkerRect;

    // Carried: nothing in this game reads them.
    engine::Ref<engine::GameObject> ammoUiObj, grenadeUiObj, warmupUiObj;
    float crosshairWidth = 0, crosshairSize = 0, oldWidth = 0;
    bool showAmmo = false, showHelpText = false;
    float pausedTime = 0, backstabBtTime = 0;
    bool backstabBtState = false;
    std::vector<engine::Ref<engine::Transform>> children;
    engine::Ref<engine::GameObject> weaponCameraObj;
    engine::Ref<engine::Image> painFadeImage;
    bool pauseHidesCursor = true, paused = false;
    float pauseTime = 0;
    bool menuDisplayed = false;
    float menuTime = 0, usePressTime = 0, useReleaseTime = 0;
    bool useState = false, pressButtonUpState = false;
    engine::Ref<engine::GameObject> objToPickup;
    bool pickUpBtnState = true;
    float moveCommandedTime = 0;
    std::optional<engine::KeptHit> hit2;
    float sloMoMoveSpeed = 2;
    std::shared_ptr<const engine::AudioClip> jumpfx;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // --- damage and healing ---
    // attacker is null for hazards. Nothing happens while the level is paused or over, or
    // while the shield is up.
    void ApplyDamage(float damage, engine::Transform* attacker, bool isMeleeAttack) override;
    // {damage (float), attacker (engine::Transform* or none), melee (bool)}.
    void ApplyDamageEmerald(const std::vector<std::any>& DamageArray);
    void HealPlayer(float healAmt, bool isHungryThirsty) override;
    void UpdateHealth(float ammount);
    void UpdateHunger(float hungerAmt);
    void UpdateThirst(float thirstAmt);
    void SetHungerAlert(bool isAlert);
    void SetThirstAlert(bool isAlert);
    // Starts a shield of `time` seconds, or extends the running one.
    void UseShield(float time);

    // --- death ---
    void Die();
    void ShowDieDialog();
    void TimeEnds();
    void EndMission();
    void WatchVideo();
    void RewardedVideoFinesh(RewardVideoResults result, RewardType type, int value);
    // Takes references, so there must be a real killer: a death by a hazard, whose attacker is
    // null, cannot be passed on here without a test first.
    void ShowEnemy(engine::Transform& startTransform, engine::Transform& endTransfrom);
    void RestartMap();

    // --- frame loop ---
    void UpdateHitTime() override;
    void UpdateHitmarker();
    // true: the aiming reticle in reticleColor; false: pickupTex in pickupReticleColor.
    void UpdateReticle(bool reticleType);
    void ActivateBulletTime(float duration) override;

private:
    // The dialog is built from the player itself and, as a friend, can use the private helpers
    // below, so changing their signatures can affect it too.
    friend class DeathDialog;
    // Weapon and Hud hand out borrowed raw pointers. Treat null as a possible answer and do not
    // keep them across frames.
    engine::fps::WeaponBehaviour* Weapon() const;
    GamePlay::GameplayUIController* Hud() const;
    bool LevelOver() const;
    bool ThirdPerson() const;
    float Now() const;

    void FindComponents();
    void SetUpCrosshair();
    void SetUpBars();
    void ShowHealthBar(bool withColour);
    // The callbacks for hunger_ and thirst_: a Need reports its alert through them without having
    // to know this class.
    void TellHungerAlert(bool isAlert);
    void TellThirstAlert(bool isAlert);

    // Damage comes in by reference, so a block can lower the very amount the caller goes on to
    // apply. The attacker is a reference too, while ApplyDamage gets a pointer that is null for
    // hazards, so the null test has to come before this call.
    bool BlockTest(float& damage, engine::Transform& attacker, bool isMeleeAttack);
    void PlacePainFlash();
    void PlayPainSound(float damage);
    void KickCamera(float damage);
    void PlayOnOtherFx(const std::shared_ptr<const engine::AudioClip>& clip, const char* what);

    void HideActivePopup();

    void SlowMotion();
    void TickVitals();
    void TickAiming();
    void TickCrosshair();
    void CastUseRay();
    bool UseRayBusy() const;
    std::shared_ptr<engine::Sprite> PickupReticleFor(const engine::GameObject& object) const;

    // Routines are suspended between frames and pick up the members as they are at that moment, so
    // anything they rely on may have changed since they began.
    engine::Routine ShieldCountdown();
    engine::Routine ActionCameraFlight();
    // The duration is taken by value, since the routine can go on after the caller's own variable
    // is gone.
    engine::Routine BulletTime(float duration);

    // The inner list is positional: use flag, maximum, interval, points, last tick time, last
    // damage time, damage interval, alert, bar. Several neighbours are floats, so swapping two of
    // them would still compile and would mix up the need's timing without any error.
    Need hunger_{"Hunger",
                 "Take Food from inventory or wait for 60 sec to recover",
                 {usePlayerHunger, maxHungerPoints, hungerInterval, hungerPoints, lastHungerTime,
                  lastStarveTime, starveInterval, hungerAlert, uiHunger},
                 [this](bool on) { TellHungerAlert(on); }};
    // Same order as for hunger_, with lastThirstDmgTime and thirstDmgInterval in the places of
    // lastStarveTime and starveInterval.
    Need thirst_{"Thirst",
                 "Drink from inventory or wait for 60 sec to recover",
                 {usePlayerThirst, maxThirstPoints, thirstInterval, thirstPoints, lastThirstTime,
                  lastThirstDmgTime, thirstDmgInterval, thirstAlert, uiThirst},
                 [this](bool on) { TellThirstAlert(on); }};
    // Members are built in the order of declaration, so the three refs named here already exist.
    CrosshairView view_{mainCamTransform, crosshairRect, hitmarkerRect};
    // One handle per effect, so that restarting or stopping one of them leaves the others running.
    engine::RoutineHandle hungerRecovery_, thirstRecovery_, shield_, flight_, bulletTime_;
    // Declared last, so it is built after every other member and destroyed before them; the
    // player's fields are still there while the dialog is torn down.
    DeathDialog death_{*this};
};

}  // namespace Korvane::Player
