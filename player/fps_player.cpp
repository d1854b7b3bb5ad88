/*
 * Runs the player's health, hunger, thirst, aiming, crosshair, use ray and death. Start finds the
 * camera, weapon, fade and HUD parts; they may be absent, so later methods test them before use.
 * Update refreshes the current weapon first, then ticks slow motion, vitals, aiming, hit marker,
 * crosshair and use ray, so the crosshair and the ray work with the aiming state settled in the
 * same frame, and LateUpdate places the crosshair last. Damage goes through ApplyDamage, which
 * hands a fatal hit to the death dialog; the dialog's answers come back through the forwarding
 * methods here.
 */
#include "player/fps_player.h"

#include <cmath>

#include "core/dialog.h"
#include "core/game_controller.h"
#include "core/game_data.h"
#include "core/sound_controller.h"
#include "core/ui_element.h"
#include "hud/gameplay_ui_controller.h"
#include "mission/mission_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/fpskit/ammo_pickup.h"
#include "platform/fpskit/camera_control.h"
#include "platform/fpskit/healing_pickup.h"
#include "platform/fpskit/iron_sights.h"
#include "platform/fpskit/location_damage.h"
#include "platform/fpskit/npc_ai.h"
#include "platform/fpskit/npc_registry.h"
#include "platform/fpskit/pickup.h"
#include "platform/fpskit/screen_fade.h"
#include "platform/fpskit/walker.h"
#include "platform/fpskit/weapon_behaviour.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/fpskit/weapon_pickup.h"
#include "platform/input/screen.h"
#include "platform/minimap/mini_map.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/runtime/trace.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "services/ads_manager.h"

namespace Korvane::Player {

namespace {

// Objects on this layer are asked for an NpcAi by the use ray.
constexpr int kEnemyLayer = 13;
// How long after a hit the marker stays up, in scaled time like the other delays here.
constexpr float kHitMarkerSeconds = 0.3f;
// Counted from zoomStopTime, the moment aiming ended.
constexpr float kCrosshairReturnSeconds = 0.2f;
// The use ray stays off this long after a sprint stops.
constexpr float kUseAfterSprintSeconds = 0.4f;
// Change of the time scale per second of DeltaTime: a frame of 0.02 moves it by at most 0.06.
constexpr float kSlowMotionRate = 3;
// On the way back to full speed a scale of 0.9 still moves by a step, while 0.96 is set straight
// to 1.
constexpr float kSlowMotionSnap = 0.95f;

// The level's layer plan: pairs that never collide.
constexpr int kIgnoredLayerPairs[][2] = {{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}};

// The bounds belong to the lower band: 25 is red, 25.5 and 40 are yellow, 41 is white.
engine::Color HealthColour(float health) {
    if (health <= 25) return engine::Color::Red();
    if (health <= 40) return engine::Color::Yellow();
    return engine::Color::White();
}

// Gives a reference to one of its arguments, so both must outlive its use; the callers copy it
// into their return value at once.
template <class T>
const std::shared_ptr<T>& Either(const std::shared_ptr<T>& first, const std::shared_ptr<T>& second) {
    return first ? first : second;
}

}  // namespace

// --- set-up ---

void FPSPlayer::Awake() {
    // Start repeats this for a controller that does not exist yet at this point.
    if (auto* controller = GameController::Instance()) controller->fpsPlayer = this;
}

void FPSPlayer::OnDestroy() {
    // The dialog's and the ads manager's events outlive the player.
    death_.Release();
}

void FPSPlayer::Start() {
    if (removePrefabRoot) {
        if (engine::Transform* root = transform.Parent()) {
            // The children, this player among them, are let go first, so destroying the parent
            // does not take them along.
            root->DetachChildren();
            engine::Destroy(root->gameObject);
        }
    }
    auto* controller = GameController::Instance();
    // A controller made after this player was created has not heard of it yet.
    if (controller && !controller->fpsPlayer) controller->fpsPlayer = this;
    if (controller && controller->missionHandler) controller->missionHandler->StartCounter();
    if (auto* hud = Hud()) hud->ShowStartMessage();

    // Records where the level began; the death dialog's revive puts the player back here.
    targetTransform.SetPosition(transform.Position());
    targetTransform.SetRotation(transform.Rotation());

    // Must run before the map, fade and crosshair steps below, which use the references it fills
    // in.
    FindComponents();
    if (CameraControlComponent) {
        if (auto* map = engine::MiniMap::Instance()) {
            engine::MiniMapIcon icon;
            const MiniMap::MM_Item* item =
                controller && controller->gameData
                    ? controller->gameData->GetMiniMapItem(MiniMap::MM_ItemType::Player)
                    : nullptr;
            // Without a catalogue entry the player is still registered, with a default icon.
            if (item) icon = {item->iconName, item->Size, item->IconColor};
            map->RegisterItem(CameraControlComponent->gameObject,
                              static_cast<int>(MiniMap::MM_ItemType::Player), icon);
        }
    }

    if (painFadeObj) {
        painFadeObj->SetActive(true);
        // The authored colour is kept as the base for the later pain flashes; the object then
        // stays hidden until a hit.
        if (auto* image = painFadeObj->GetComponent<engine::Image>()) PainColor = image->color;
        painFadeObj->SetActive(false);
    } else {
        engine::Log::Error("FPSPlayer: no pain fade object; hits will not flash the screen");
    }

    auto sources = GetComponents<engine::AudioSource>();
    auto* sound = Controller::SoundController::Instance();
    for (auto* source : sources) {
        if (sound) source->volume = sound->soundVolume;
        source->spatialBlend = 0;
    }
    // The order of the audio sources on the object matters: the first plays the general sounds,
    // the second the hit marker's.
    if (!sources.empty()) otherfx = sources[0];
    if (sources.size() > 1) hitmarkfx = sources[1];
    if (sources.size() < 2)
        engine::Log::Error("FPSPlayer: the player needs two audio sources for its sounds");

    engine::Time::SetTimeScale(1);
    // The fixed step at full speed. SlowMotion multiplies it by the time scale, so it is read
    // once, after the scale is back at 1.
    initialFixedTime = engine::Time::FixedDeltaTime();

    for (const auto& pair : kIgnoredLayerPairs) engine::Physics::IgnoreLayerCollision(pair[0], pair[1], true);

    if (LevelLoadFadeComponent)
        LevelLoadFadeComponent->FadeIn(engine::Color::Black(), 1.5f);
    else
        engine::Log::Error("FPSPlayer: no level fade; the level starts without its fade-in");

    SetUpCrosshair();
    SetUpBars();
}

// Looks for the camera control under the level's main camera first, then under the player. The
// mouse look, weapon manager and iron sights are reached from it, so without a control most of
// them stay unset. Missing parts are reported here once; later code just skips what depends on
// them.
void FPSPlayer::FindComponents() {
    InputComponent = GetComponent<InputControl>();
    FPSWalkerComponent = GetComponent<engine::fps::Walker>();
    auto* controller = GameController::Instance();
    engine::GameObject* camera = controller ? controller->mainCamera.Get() : nullptr;
    engine::fps::CameraControl* control =
        camera ? camera->GetComponentInChildren<engine::fps::CameraControl>(true) : nullptr;
    if (!control) control = GetComponentInChildren<engine::fps::CameraControl>(true);
    CameraControlComponent = control;
    if (control) {
        mainCamTransform = &control->transform;
        // The mouse look is expected on the object directly above the camera control.
        if (engine::Transform* parent = control->transform.Parent())
            MouseLookComponent = parent->gameObject.GetComponent<SmoothMouseLook>();
        if (control->weaponObj) {
            PlayerWeaponsComponent = control->weaponObj->GetComponent<engine::fps::WeaponManager>();
            IronsightsComponent = control->weaponObj->GetComponentInChildren<engine::fps::IronSights>(true);
        }
    } else {
        engine::Log::Error("FPSPlayer: no camera control under the main camera");
    }
    // A second try for a control whose weapon object is unset or holds no iron sights.
    if (!IronsightsComponent && camera)
        IronsightsComponent = camera->GetComponentInChildren<engine::fps::IronSights>(true);
    NPCRegistryComponent = engine::fps::NpcRegistry::Find();
    if (painFadeObj) PainFadeComponent = painFadeObj->GetComponent<engine::fps::ScreenFade>();
    if (levelLoadFadeObj) LevelLoadFadeComponent = levelLoadFadeObj->GetComponent<engine::fps::ScreenFade>();
    if (!InputComponent) engine::Log::Error("FPSPlayer: no InputControl on the player");
    if (!FPSWalkerComponent) engine::Log::Error("FPSPlayer: no walker on the player");
    if (!MouseLookComponent) engine::Log::Error("FPSPlayer: no SmoothMouseLook above the camera");
}

void FPSPlayer::SetUpCrosshair() {
    if (crosshairUiObj) {
        CrosshairGuiTexture = crosshairUiObj->GetComponent<engine::Image>();
        crosshairRect = &engine::RectTransform::Of(*crosshairUiObj);
    }
    if (hitmarkerUiObj) {
        hitmarkerGuiTexture = hitmarkerUiObj->GetComponent<engine::Image>();
        hitmarkerRect = &engine::RectTransform::Of(*hitmarkerUiObj);
    }
    if (!CrosshairGuiTexture) engine::Log::Error("FPSPlayer: no crosshair image");
    if (!hitmarkerGuiTexture) engine::Log::Error("FPSPlayer: no hit-marker image");
    if (CrosshairGuiTexture) {
        CrosshairGuiTexture->sprite = aimingReticle;
        // Its alpha is the normal opacity that TickCrosshair returns to when no aiming state asks
        // for another.
        initialReticleColor = CrosshairGuiTexture->color;
    }
    if (hitmarkerGuiTexture) {
        hitmarkerGuiTexture->sprite = hitmarkerReticle;
        hitmarkerGuiTexture->SetEnabled(false);
    }
    pickupReticleColor.a = 0.95f;
    // Switching the crosshair off works through zero alpha and leaves the image enabled;
    // TickCrosshair applies the same rule every frame.
    if (crosshairEnabled) {
        reticleColor.a = initialReticleColor.a;
        if (hitmarkerGuiTexture) hitmarkerGuiTexture->color = hitmarkerColor;
    } else {
        reticleColor.a = 0;
        if (CrosshairGuiTexture) CrosshairGuiTexture->color = reticleColor;
        if (hitmarkerGuiTexture) hitmarkerGuiTexture->color = reticleColor;
    }
}

// Fills the bars with the starting values before anything changes them. Health starts white
// whatever its value; its warning colours come with the first coloured ShowHealthBar.
void FPSPlayer::SetUpBars() {
    if (healthUiObj) uiHealth = healthUiObj->GetComponent<Controller::UIElement>();
    if (hungerUiObj) uiHunger = hungerUiObj->GetComponent<Controller::UIElement>();
    if (thirstUiObj) uiThirst = thirstUiObj->GetComponent<Controller::UIElement>();
    if (!uiHealth) engine::Log::Error("FPSPlayer: no health bar");
    if (uiHealth) {
        uiHealth->SetTextValue(hitPoints, maximumHitPoints);
        uiHealth->SetImageValue(hitPoints, maximumHitPoints);
        uiHealth->SetTextColor(engine::Color::White());
        uiHealth->SetImageColor(engine::Color::White());
        Need::ShowBar(uiHealth.Get(), showHealth);
    }
    if (uiHunger) {
        uiHunger->SetTextValue(hungerPoints, maxHungerPoints);
        uiHunger->SetImageValue(hungerPoints, maxHungerPoints);
        Need::ShowBar(uiHunger.Get(), usePlayerHunger);
    }
    if (uiThirst) {
        uiThirst->SetTextValue(thirstPoints, maxThirstPoints);
        uiThirst->SetImageValue(thirstPoints, maxThirstPoints);
        Need::ShowBar(uiThirst.Get(), usePlayerThirst);
    }
}

// Writes the current health to the bar. With withColour false the colours stay as they were, which
// is how UpdateHealth calls it.
void FPSPlayer::ShowHealthBar(bool withColour) {
    if (!uiHealth) return;
    uiHealth->SetTextValue(hitPoints, maximumHitPoints);
    uiHealth->SetImageValue(hitPoints, maximumHitPoints);
    if (withColour) {
        uiHealth->SetTextColor(HealthColour(hitPoints));
        uiHealth->SetImageColor(HealthColour(hitPoints));
    }
}

// --- helpers ---

GamePlay::GameplayUIController* FPSPlayer::Hud() const {
    auto* controller = GameController::Instance();
    return controller ? controller->uiController.Get() : nullptr;
}

// Without a level controller the level counts as still running.
bool FPSPlayer::LevelOver() const {
    auto* controller = GameController::Instance();
    return controller && controller->LevelEnded();
}

engine::fps::WeaponBehaviour* FPSPlayer::Weapon() const {
    return WeaponBehaviourComponent.Get();
}

// True only when a camera control exists, so code behind a true answer may use
// CameraControlComponent without testing it.
bool FPSPlayer::ThirdPerson() const {
    return CameraControlComponent && CameraControlComponent->thirdPerson;
}

// Scaled time, so delays measured with it stretch in slow motion and stand still while the time
// scale is 0.
float FPSPlayer::Now() const {
    return static_cast<float>(engine::Time::ScaledTime());
}

void FPSPlayer::PlayOnOtherFx(const std::shared_ptr<const engine::AudioClip>& clip, const char* what) {
    // A clip that is not set is normal and stays silent; only a missing audio source is reported.
    if (!clip) return;
    if (!otherfx) {
        engine::Log::Error(std::string("FPSPlayer: no audio source for the ") + what + " sound");
        return;
    }
    otherfx->PlayOneShot(clip);
}

// --- damage ---

void FPSPlayer::ApplyDamageEmerald(const std::vector<std::any>& DamageArray) {
    // The pointer form of any_cast gives null on a wrong type instead of throwing. The type must
    // match exactly: an int or a double in the damage slot is refused.
    const float* damage = DamageArray.size() > 0 ? std::any_cast<float>(&DamageArray[0]) : nullptr;
    engine::Transform* const* attacker =
        DamageArray.size() > 1 ? std::any_cast<engine::Transform*>(&DamageArray[1]) : nullptr;
    const bool* melee = DamageArray.size() > 2 ? std::any_cast<bool>(&DamageArray[2]) : nullptr;
    // An empty second element means damage without an attacker. An element holding some other type
    // is an error, so the two cases are told apart here.
    bool noAttacker = DamageArray.size() > 1 && !DamageArray[1].has_value();
    if (!damage || !melee || (!attacker && !noAttacker)) {
        engine::Log::Error(
            "FPSPlayer: ApplyDamageEmerald wants {float damage, Transform* attacker, bool melee}; ignored");
        return;
    }
    ApplyDamage(*damage, attacker ? *attacker : nullptr, *melee);
}

// The path for each hit: refuse it while paused, over or shielded, let a block reduce it, subtract
// it or open the death dialog, then show, sound and kick. Damage without an attacker skips the
// block test and the killer camera.
void FPSPlayer::ApplyDamage(float damage, engine::Transform* attacker, bool isMeleeAttack) {
    // NaN makes every ordering comparison false, so it would pass the death test below and stay in
    // hitPoints.
    if (!std::isfinite(damage)) {
        engine::Log::Error("FPSPlayer: damage that is not a number is ignored");
        return;
    }
    auto* controller = GameController::Instance();
    if ((controller && (controller->IsPaused || controller->LevelEnded())) || isShield) return;
    if (hitPoints < 1) {
        if (!showHpUnderZero) hitPoints = 0;
        return;
    }

    // Comes before the subtraction because it lowers damage through its reference and sets
    // blockState, which the flash, sound and kick below read.
    if (attacker) BlockTest(damage, *attacker, isMeleeAttack);

    // Taken even when invulnerable; health regeneration counts its delay from here.
    timeLastDamaged = Now();
    if (!invulnerable) {
        float health = hitPoints - damage;
        if (damage > 0)
            engine::Trace::Emit(
                "damage",
                {{"amount", damage}, {"attacker", attacker ? attacker->gameObject.name : std::string()}});
        // Anything below 1 is fatal: 30 less 29.5 leaves 0.5 and opens the dialog. The bar shows
        // 0, but hitPoints keeps the 30, since the dialog may still revive the player.
        if (health < 1) {
            if (uiHealth) {
                uiHealth->SetTextValue(0, maximumHitPoints);
                uiHealth->SetImageValue(0, maximumHitPoints);
            }
            ShowDieDialog();
            if (attacker) ShowEnemy(transform, *attacker);
            return;
        }
        hitPoints = health;
    }
    // Reached by invulnerable players too: they lose nothing but still get the flash, the sound
    // and the kick.
    ShowHealthBar(true);

    if (!blockState) PlacePainFlash();
    PlayPainSound(damage);
    if (!ThirdPerson()) KickCamera(damage);

    if (auto* weapon = Weapon(); weapon && weapon->aimIsBlock) {
        if (weapon->hitCancelsBlock) {
            weapon->StopAiming();
            zoomed = false;
        } else {
            // TickAiming takes a set blockState as a reason to leave aiming, so clearing it here
            // lets the player keep the guard up.
            blockState = false;
        }
    }
}

// Decides whether the raised weapon stops this hit. On success it plays the block effects, sets
// blockState, reduces damage in place and returns true; on refusal damage is unchanged.
bool FPSPlayer::BlockTest(float& damage, engine::Transform& attacker, bool isMeleeAttack) {
    auto* weapon = Weapon();
    if (!weapon || !weapon->aimIsBlock || !(weapon->blockFraction > 0) || !zoomed) return false;
    if (weapon->blocksMeleeOnly && !isMeleeAttack) return false;
    // A weapon that has just struck cannot block until more than its fireRate has passed.
    if (!(Now() - weapon->lastShotTime > weapon->fireRate)) return false;
    engine::Vector3 toAttacker = (attacker.Position() - transform.Position()).Normalized();
    // The body turns with the view; the root does not, so the view gives the facing.
    engine::Vector3 facing = transform.Forward();
    if (mainCamTransform) {
        engine::Vector3 view = mainCamTransform->Forward();
        view.y = 0;
        // Flattened, so looking up or down does not narrow the guard. Looking straight up or down
        // leaves almost no length to normalize, and the root's forward is used instead.
        if (view.SqrMagnitude() > engine::Mathf::Epsilon) facing = view.Normalized();
    }
    // A cosine, not an angle: 1 is straight ahead, 0 is level with the shoulder. A blockCoverage
    // of 0.5 therefore covers about 60 degrees to each side.
    blockAngle = engine::Vector3::Dot(toAttacker, facing);
    if (!(blockAngle > weapon->blockCoverage)) return false;

    PlayOnOtherFx(weapon->blockSound, "block");
    if (blockParticles && mainCamTransform) {
        engine::Vector3 forward = mainCamTransform->Forward();
        engine::Vector3 at;
        // In third person the sparks are placed from the body. In first person they start at the
        // camera, moved ahead by its zoom and current distance as well.
        if (ThirdPerson()) {
            at = transform.Position() + forward * blockParticlesPos + transform.Up() * 0.5f;
        } else {
            float distances = CameraControlComponent ? CameraControlComponent->zoomDistance +
                                                           CameraControlComponent->currentDistance
                                                     : 0.0f;
            at = mainCamTransform->Position() + forward * (blockParticlesPos + distances);
        }
        blockParticles->transform.SetPosition(at);
        blockParticles->SetActive(true);
        for (auto* sparks : blockParticles->GetComponentsInChildren<engine::ParticleSystem>())
            sparks->Emit(engine::Mathf::RoundToInt(sparks->emissionRate));
    }
    blockState = true;
    // A blockFraction of 0.75 turns 40 damage into 10; a fraction of 1 leaves none.
    damage *= 1 - weapon->blockFraction;
    return true;
}

void FPSPlayer::PlacePainFlash() {
    if (!painFadeObj || !PainFadeComponent) return;
    // Starts again from the authored colour, so the random extra opacity does not build up from
    // hit to hit.
    painFadeColor = PainColor;
    painFadeColor.a += engine::Random::Range(0.0f, 0.1f);
    painFadeObj->SetActive(true);
    PainFadeComponent->FadeIn(painFadeColor, 0.75f);
}

void FPSPlayer::PlayPainSound(float damage) {
    float now = Now();
    bool drowning = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
    std::shared_ptr<const engine::AudioClip> clip;
    if (drowning) {
        // Holding the breath decides the sound before anything else, so this clip plays even for a
        // blocked hit. Otherwise a block is silent.
        clip = painDrown;
    } else if (!blockState && painBig && painLittle) {
        // The heavy sound needs more than 30 damage or less than 40 health left; both clips must
        // be set for either to play.
        clip = damage > 30 || hitPoints < 40 ? painBig : painLittle;
    }
    if (!clip || !(now > gotHitTimer)) return;
    PlayOnOtherFx(clip, "pain");
    // The time until which further pain sounds are held back, so rapid hits do not pile up.
    gotHitTimer = now + engine::Random::Range(0.5f, 0.75f);
}

// Turns the view part of the way towards a random tilt. The kick value is the share of that turn
// which is applied, not a number of degrees.
void FPSPlayer::KickCamera(float damage) {
    if (!mainCamTransform) return;
    float kick;
    if (blockState) {
        kick = 0.025f;
    } else if (painScreenKickAmt > 0) {
        // With painScreenKickAmt at 20, a hit of 20 gives 0.1, or about 0.033 while aiming a
        // weapon that does not block.
        kick = damage / (painScreenKickAmt * 10);
        if (auto* weapon = Weapon(); zoomed && weapon && !weapon->aimIsBlock) kick /= 3;
    } else {
        return;  // no kick authored
    }
    // Caps heavy hits: 60 damage at the same setting would give 0.3 and is held to 0.15.
    kick = engine::Mathf::Clamp(kick, 0.0f, 0.15f);
    auto pick = [] {
        // Small values are pushed out to 50 or -50, so each axis gets either no tilt or a clear
        // one; only an exact 0 stays 0.
        int v = engine::Random::Range(-100, 101);
        if (v >= 1 && v <= 49) return 50;
        if (v <= -1 && v >= -49) return -50;
        return v;
    };
    float first = static_cast<float>(pick());
    float second = static_cast<float>(pick());
    engine::Vector3 euler = mainCamTransform->LocalEulerAngles() - engine::Vector3{first, second, 0};
    // With a tilt of 80 on one axis, 0 on the other and a kick of 0.1, the view turns by about 8
    // degrees.
    mainCamTransform->SetLocalRotation(
        engine::Quaternion::Slerp(mainCamTransform->LocalRotation(), engine::Quaternion::Euler(euler), kick));
}

// --- healing, hunger, thirst ---

void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (!std::isfinite(healAmt)) {
        engine::Log::Error("FPSPlayer: healing that is not a number is ignored");
        return;
    }
    // A player whose health is already below 1 cannot be healed back from here; the revive goes
    // through UpdateHealth.
    if (hitPoints < 1) return;
    // Tested first, so healing that would pass the maximum fills the bar exactly.
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt < 0 && !isHungryThirsty) {
        // Negative healing becomes an ordinary hit, subject to the shield, pause and death rules.
        // Losses from hunger or thirst carry the flag and are subtracted directly below.
        ApplyDamage(-healAmt, nullptr, false);
    } else {
        hitPoints += healAmt;
    }
    ShowHealthBar(true);
}

void FPSPlayer::UpdateHealth(float ammount) {
    if (!std::isfinite(ammount)) {
        engine::Log::Error("FPSPlayer: a health change that is not a number is ignored");
        return;
    }
    // With updateUpToMax set, the amount is ignored and health is filled. Otherwise it is added
    // and capped at the maximum: 90 plus 200 of 100 gives 100. Unlike HealPlayer, this also works
    // from below 1.
    hitPoints = updateUpToMax ? maximumHitPoints : std::min(maximumHitPoints, hitPoints + ammount);
    ShowHealthBar(false);
}

void FPSPlayer::UpdateHunger(float hungerAmt) {
    // The last argument tells the need whether the player is alive, by the same limit of 1 as the
    // damage code.
    hunger_.Add(hungerAmt, Now(), hitPoints >= 1);
}

void FPSPlayer::UpdateThirst(float thirstAmt) {
    thirst_.Add(thirstAmt, Now(), hitPoints >= 1);
}

void FPSPlayer::SetHungerAlert(bool isAlert) {
    hunger_.SetAlert(isAlert);
    // Started through its stored handle, so a repeated alert begins the recovery anew instead of
    // adding a second one.
    if (isAlert) RestartCoroutine(hungerRecovery_, hunger_.Recovery(0.1f, 0.1f));
}

void FPSPlayer::SetThirstAlert(bool isAlert) {
    thirst_.SetAlert(isAlert);
    if (isAlert) RestartCoroutine(thirstRecovery_, thirst_.Recovery(thirstFastRecover, 0));
}

void FPSPlayer::TellHungerAlert(bool isAlert) {
    if (InputComponent) InputComponent->OnHungerAlert(isAlert);
    if (auto* hud = Hud()) hud->HungerAlert(isAlert);
}

void FPSPlayer::TellThirstAlert(bool isAlert) {
    if (InputComponent) InputComponent->OnThirstAlert(isAlert);
    if (auto* hud = Hud()) hud->ThirstAlert(isAlert);
}

void FPSPlayer::HideActivePopup() {
    auto* dialog = Controller::Dialog::Instance();
    if (!dialog) return;
    // Only switches the box off; the button and timer subscriptions are left to the death dialog.
    if (engine::GameObject* box = dialog->getActivePopup()) box->SetActive(false);
}

// --- shield ---

void FPSPlayer::UseShield(float time) {
    if (!std::isfinite(time) || time < 0) {
        engine::Log::Error("FPSPlayer: a shield time of " + std::to_string(time) + " is ignored");
        return;
    }
    if (isShield) {
        // The running countdown compares against this total at every step, so adding to it extends
        // the shield: 10 seconds plus 5 ends at 15, however much is already used.
        shieldTotalTime += time;
        watchTime = engine::TimeSpan::FromSeconds(shieldTotalTime);
        endTimeString = GamePlay::GameplayUIController::FormatTime(shieldTotalTime);
        return;
    }
    isShield = true;
    // Set before the countdown starts, because the routine reads it for the end text and its loop.
    shieldTotalTime = time;
    if (uiShield) uiShield->gameObject.SetActive(true);
    RestartCoroutine(shield_, ShieldCountdown());
}

// Counts by adding shieldInterval per step rather than reading the clock. The shield ends at the
// first step at or past the total: 2.5 seconds with a step of 1 lasts 3.
engine::Routine FPSPlayer::ShieldCountdown() {
    float elapsed = 0;
    endTimeString = GamePlay::GameplayUIController::FormatTime(shieldTotalTime);
    while (elapsed < shieldTotalTime) {
        // With no step there is nothing to count down in: the shield ends at once.
        elapsed = shieldInterval > 0 ? elapsed + shieldInterval : shieldTotalTime;
        startTimeString = GamePlay::GameplayUIController::FormatTime(elapsed);
        if (uiShield) {
            uiShield->SetTextValue(startTimeString, endTimeString);
            uiShield->SetImageValue(elapsed, shieldTotalTime);
        }
        if (shieldInterval > 0) co_await engine::Seconds(shieldInterval);
    }
    isShield = false;
    if (uiShield) uiShield->gameObject.SetActive(false);
}

// --- death ---

void FPSPlayer::ShowDieDialog() {
    death_.Show();
}

// TimeEnds, EndMission, WatchVideo and RewardedVideoFinesh are what the death dialog subscribes to
// the events on the player's behalf; they hand the call back to it.
void FPSPlayer::TimeEnds() {
    death_.TimeEnds();
}

void FPSPlayer::EndMission() {
    death_.EndMission();
}

void FPSPlayer::WatchVideo() {
    death_.WatchVideo();
}

void FPSPlayer::RewardedVideoFinesh(RewardVideoResults result, RewardType type, int value) {
    (void)value;
    death_.VideoFinished(result, type);
}

void FPSPlayer::Die() {
    StopCoroutine(bulletTime_);
    // Stopping the routine keeps it from reaching its own last line, so the flag is cleared here.
    bulletTimeActive = false;
    isDead = true;
    bool drowning = FPSWalkerComponent && FPSWalkerComponent->drowning;
    PlayOnOtherFx(drowning ? dieDrown : die, "death");
    if (FPSWalkerComponent) {
        FPSWalkerComponent->inputX = FPSWalkerComponent->inputY = 0;
        FPSWalkerComponent->CancelSprint();
    }
    engine::Log::Info("<color=red> Player Died </color");
    engine::Trace::Emit("died");
    // Comes last, after the sound and the walker's stop, since this is what reports the level as
    // failed.
    if (auto* controller = GameController::Instance()) controller->OnGameFailed(LevelFailReason::Death);
}

void FPSPlayer::ShowEnemy(engine::Transform& startTransform, engine::Transform& endTransfrom) {
    if (!actionCamera) {
        engine::Log::Error("FPSPlayer: no action camera to show the killer");
        return;
    }
    actionCamera->transform.SetPosition(startTransform.Position());
    actionCamera->transform.LookAt(endTransfrom);
    // The flight ends 3 units behind the killer along its facing: one at z 10 facing up the z axis
    // gives z 7.
    endPos = endTransfrom.Position() - endTransfrom.Forward() * 3;
    // The handle lets the revive cancel a flight that is still waiting or under way.
    RestartCoroutine(flight_, ActionCameraFlight());
}

// Waits, switches the action camera on, moves it from the player to endPos, holds, then switches
// it off. The camera is tested again after each wait, as it may be gone by then.
engine::Routine FPSPlayer::ActionCameraFlight() {
    co_await engine::Seconds(3);
    if (!actionCamera) co_return;
    actionCamera->SetActive(true);
    startPos = transform.Position();
    isEnemyZoom = true;
    co_await engine::Until([this] {
        tempTime += engine::Time::DeltaTime();
        // An actionSpeed of 0.5 arrives once tempTime reaches 2; a speed of 0 or less jumps to the
        // end at once.
        float progress = actionSpeed > 0 ? engine::Mathf::Clamp01(tempTime * actionSpeed) : 1.0f;
        if (actionCamera)
            actionCamera->transform.SetPosition(engine::Vector3::Lerp(startPos, endPos, progress));
        return progress >= 1 || !actionCamera;
    });
    isEnemyZoom = false;
    co_await engine::Seconds(2);
    if (actionCamera) actionCamera->SetActive(false);
}

void FPSPlayer::RestartMap() {
    // Full speed again, so the fade and the reload are not slowed down.
    engine::Time::SetTimeScale(1);
    if (LevelLoadFadeComponent) {
        // Ends a fade still running, so that it does not work against the one that reloads.
        LevelLoadFadeComponent->StopAllCoroutines();
        LevelLoadFadeComponent->FadeAndReload(engine::Color::Black(), 1.2f);
    } else {
        engine::Log::Error("FPSPlayer: no level fade to restart the level with");
    }
    // From now on SlowMotion leaves the time scale alone.
    restarting = true;
    if (FPSWalkerComponent) {
        FPSWalkerComponent->inputX = FPSWalkerComponent->inputY = 0;
        FPSWalkerComponent->CancelSprint();
    }
    if (auto* weapon = Weapon()) weapon->StopShooting();
}

// --- frame loop ---

void FPSPlayer::UpdateHitTime() {
    hitTime = Now();
    // Cleared so that a new hit sounds again even while the marker of the last one is still up.
    hitMarkerState = false;
}

void FPSPlayer::ActivateBulletTime(float duration) {
    // A second request during slow motion is dropped; it does not lengthen the first.
    if (bulletTimeActive) return;
    bulletTime_ = StartCoroutine(BulletTime(duration));
}

engine::Routine FPSPlayer::BulletTime(float duration) {
    bulletTimeActive = true;
    // The duration is in scaled time, so slowing the game makes it last longer in real time.
    float began = Now();
    while (bulletTimeActive && Now() - began < duration) co_await engine::Seconds(0.1f);
    bulletTimeActive = false;
}

void FPSPlayer::Update() {
    // Refreshed before the ticks below, which read the weapon through Weapon(). Without a weapon
    // manager the last values stay.
    if (auto* weapons = PlayerWeaponsComponent.Get()) {
        WeaponBehaviourComponent = weapons->currentWeapon;
        weaponPivot = weapons->weaponPivot;
    }
    SlowMotion();
    if (IronsightsComponent) {
        // The mode only picks how long a press must last for its release to end aiming; TickAiming
        // does the rest.
        switch (IronsightsComponent->zoomMode) {
            case 0:
                zoomDelay = 0;
                break;
            case 1:
                zoomDelay = 999;
                break;
            case 2:
                zoomDelay = 0.4f;
                break;
            default:
                break;
        }
    }
    TickVitals();
    TickAiming();
    UpdateHitmarker();
    TickCrosshair();
    CastUseRay();
}

// Moves the time scale towards bulletTimeSpeed or back to 1, with the pitch of both audio sources
// following it. bullettimefxstate makes the entering and leaving sounds play once per change.
void FPSPlayer::SlowMotion() {
    if (!allowBulletTime) return;
    float scale = engine::Time::TimeScale();
    if (otherfx) otherfx->pitch = scale;
    if (hitmarkfx) hitmarkfx->pitch = scale;
    // A scale of 0 is left as it is; stepping it back towards 1 would set a halted game going
    // again.
    if (!(scale > 0) || restarting) return;
    // Scaled along with time, so physics keeps its rate of steps per real second: 0.02 becomes
    // 0.01 at half speed.
    engine::Time::SetFixedDeltaTime(initialFixedTime * scale);
    float step = kSlowMotionRate * engine::Time::DeltaTime();
    if (bulletTimeActive) {
        if (!bullettimefxstate) {
            PlayOnOtherFx(enterBulletTimeFx, "slow-motion");
            bullettimefxstate = true;
        }
        engine::Time::SetTimeScale(engine::Mathf::MoveTowards(scale, bulletTimeSpeed, step));
    } else {
        if (bullettimefxstate) {
            PlayOnOtherFx(exitBulletTimeFx, "slow-motion");
            bullettimefxstate = false;
            if (FPSWalkerComponent) FPSWalkerComponent->speedMult = 1;
        }
        engine::Time::SetTimeScale(scale < kSlowMotionSnap ? engine::Mathf::MoveTowards(scale, 1.0f, step)
                                                           : 1.0f);
    }
}

void FPSPlayer::TickVitals() {
    // The death dialog holds the vitals: a notice opened under it would take its place.
    if (isDialog || isDead) return;
    float now = Now();
    // Each hit pushes regeneration back by healthRegenDelay, and maxRegenHealth may stop it short
    // of full health.
    if (regenerateHealth && hitPoints < maxRegenHealth && now - timeLastDamaged > healthRegenDelay)
        HealPlayer(healthRegenRate * engine::Time::DeltaTime(), false);

    if (hunger_.RiseDue(now)) UpdateHunger(1);
    if (hunger_.AlertDue(now, hitPoints > 0)) {
        if (hitPoints < 1) Die();
        SetHungerAlert(true);
        // An alert counts as damage for regeneration, which starts its wait over.
        timeLastDamaged = now;
    }
    hunger_.HideIdleBar();

    // Thirst rises by an amount taken from the input component, where hunger rises by a fixed 1.
    if (thirst_.RiseDue(now)) UpdateThirst(InputComponent ? InputComponent->getThristValue() : 0);
    if (thirst_.AlertDue(now, hitPoints > 0)) {
        if (hitPoints < 1) Die();
        SetThirstAlert(true);
        timeLastDamaged = now;
    }
    thirst_.HideIdleBar();
}

// Turns the held aim button into the zoomed state, as a hold, a toggle or both depending on
// zoomDelay. zoomStartState and zoomEndState make the press and release branches run once for each
// change rather than every frame.
void FPSPlayer::TickAiming() {
    float now = Now();
    float scale = engine::Time::TimeScale();
    auto* weapon = Weapon();
    bool held = InputComponent && InputComponent->zoomHold;
    bool movingProne = FPSWalkerComponent && FPSWalkerComponent->MovingProne();
    // Anything that forbids aiming, such as a reload or a missing weapon, is handled like letting
    // go of the button.
    if (!held || !weapon || !weapon->canAim || blockState || weapon->reloading || movingProne ||
        weapon->hidden) {
        // A block ends with the button's release, not merely because aiming was interrupted.
        if (!held) blockState = false;
        if (!zoomEndState) {
            zoomEnd = now;
            zoomEndState = true;
            zoomStartState = false;
            // With a delay of 0 any release ends aiming. With 999 a release practically does not,
            // so presses toggle. With 0.4 a quick tap keeps aiming on and a longer hold ends it.
            // The scale keeps the delay the same in real time.
            if (zoomEnd - zoomStart > zoomDelay * scale) zoomed = false;
        }
    } else if (!zoomStartState) {
        zoomStart = now;
        zoomStartState = true;
        zoomEndState = false;
        // A press flips the state, so a second tap leaves the aiming that a first tap kept on.
        if (zoomEnd - now < zoomDelay * scale) zoomed = !zoomed;
    }

    // Crawling overrides the result above and sets the latches as if the button were up, so a
    // button still held afterwards counts as a new press.
    if (movingProne) {
        zoomed = false;
        zoomStartState = false;
        zoomEndState = true;
    }
    if (!zoomed) {
        if (!zoomBtnState) {
            // Noted once when aiming ends; the crosshair's return is timed from it.
            zoomStopTime = now;
            zoomBtnState = true;
        }
    } else {
        zoomBtnState = false;
    }
}

void FPSPlayer::UpdateHitmarker() {
    if (!hitmarkerGuiTexture) return;
    auto* weapon = Weapon();
    if (Now() - hitTime < kHitMarkerSeconds) {
        // A melee hit waits for the swing to finish; the marker then shows only if its time since
        // the hit has not run out.
        bool midSwing = weapon && weapon->IsMelee() && weapon->swinging;
        if (!hitMarkerState && !midSwing) {
            hitmarkerGuiTexture->SetEnabled(true);
            if (hitmarkfx && hitMarker) hitmarkfx->PlayOneShot(hitMarker);
            hitMarkerState = true;
        }
    } else {
        hitMarkerState = false;
        if (hitmarkerGuiTexture->Enabled()) hitmarkerGuiTexture->SetEnabled(false);
    }
}

// Decides first whether the image is enabled, then its alpha. The two are separate: an enabled
// crosshair can still be fully transparent.
void FPSPlayer::TickCrosshair() {
    if (!CrosshairGuiTexture) return;
    auto* weapon = Weapon();
    auto* weapons = PlayerWeaponsComponent.Get();
    bool reloading = weapon && weapon->reloading;
    bool showWhileAiming =
        (dzAiming && weapon && !weapon->aimIsBlock) || (weapon && weapon->showCrosshairWhenAiming);
    // Third person keeps the crosshair through both reloading and aiming.
    if ((!reloading && (!zoomed || showWhileAiming)) || ThirdPerson()) {
        // A weapon loaded shell by shell holds the crosshair back until its last shell step is
        // done.
        bool reloadDone = !weapon || weapon->wholeMagReload || weapon->shellReloadDone;
        if (reloadDone && Now() - zoomStopTime > kCrosshairReturnSeconds && !crosshairVisibleState) {
            CrosshairGuiTexture->SetEnabled(true);
            crosshairVisibleState = true;
        }
    } else {
        bool swinging = weapon && weapon->swinging && !weapon->aimIsBlock;
        bool unarmed = !weapons || weapons->unarmed;
        // While swinging or unarmed the crosshair is left as it is, even if the tests above would
        // hide it.
        if (!swinging && !unarmed && crosshairVisibleState) {
            CrosshairGuiTexture->SetEnabled(false);
            crosshairVisibleState = false;
        }
    }

    float alpha = initialReticleColor.a;
    // Tested first, so a switched-off crosshair stays transparent whatever the dead-zone settings
    // ask for.
    if (!crosshairEnabled || (weapon && weapon->hideAimCrosshair && zoomed)) {
        alpha = 0;
    } else if (CameraControlComponent && CameraControlComponent->deadzoneZooming) {
        if (ThirdPerson())
            alpha = initialReticleColor.a;
        else if (zoomed)
            alpha = 1;
        else if (CameraControlComponent->swayLeading)
            alpha = initialReticleColor.a;
        else
            alpha = 0;
    } else if (CameraControlComponent && CameraControlComponent->deadzoneLooking) {
        alpha = 1;
    }
    reticleColor.a = alpha;
    // This colour is replaced later in the same Update when the use ray finds a pickup, so this
    // step must come before CastUseRay.
    CrosshairGuiTexture->color = reticleColor;
}

// Tells whether the player's hands or legs are too busy to use anything: reloading, switching
// weapons, carrying an object, running, or just out of a sprint.
bool FPSPlayer::UseRayBusy() const {
    auto* weapon = Weapon();
    auto* walker = FPSWalkerComponent.Get();
    if (weapon && (weapon->reloading || weapon->lastReloadStep)) return true;
    if (PlayerWeaponsComponent && PlayerWeaponsComponent->switching) return true;
    if (!walker) return false;
    if (walker->holdingObject) return true;
    if (walker->canRun && walker->inputY != 0) return true;
    return Now() - walker->sprintStopTime < kUseAfterSprintSeconds;
}

// Looks at what lies within reach and picks the reticle and the backstab state from it. The ways
// out that find nothing clear canBackstab and bring the aiming reticle back, so no earlier target
// lingers on screen.
void FPSPlayer::CastUseRay() {
    if (!mainCamTransform) return;
    if (UseRayBusy()) {
        canBackstab = false;
        if (crosshairTextureState) UpdateReticle(true);
        return;
    }
    auto* weapon = Weapon();
    float length = reachDistance + (FPSWalkerComponent ? FPSWalkerComponent->playerHeightMod : 0.0f);
    const bool thirdPerson = ThirdPerson();
    // Moves the ray's start past the camera's distance from the player, so the reach is measured
    // from about the body.
    const float ahead =
        thirdPerson ? CameraControlComponent->zoomDistance + CameraControlComponent->currentDistance + 0.5f
                    : 0.0f;
    const auto ray =
        view_.UseRay(thirdPerson, weapon ? weapon->lookDirection : mainCamTransform->Forward(), ahead);
    // Emptied before the cast, so a miss does not leave the previous frame's object behind.
    hit.reset();
    if (auto found = engine::Physics::Raycast(ray.origin, ray.direction, length, rayMask))
        hit.emplace(*found);
    if (!hit || !hit->gameObject) {
        canBackstab = false;
        if (crosshairTextureState) UpdateReticle(true);
        return;
    }
    engine::GameObject& object = *hit->gameObject;
    engine::fps::NpcAi* npc = object.layer == kEnemyLayer ? engine::fps::NpcAi::Of(object) : nullptr;
    bool npcPart =
        object.GetComponent<engine::fps::NpcAi>() || object.GetComponent<engine::fps::LocationDamage>();
    // A backstab needs a melee weapon, a living NPC on the enemy layer with the player behind it,
    // and a ray that struck the NPC itself or one of its damage parts.
    if (weapon && weapon->IsMelee() && npc && npcPart)
        canBackstab = npc->PlayerIsBehind() && npc->hitPoints > 0;
    else
        canBackstab = false;

    // The pickup tag is tested before the NPC case, so a tagged object is shown as a pickup on any
    // layer.
    if (object.CompareTag(engine::fps::Pickup::kTag)) {
        pickupTex = PickupReticleFor(object);
        UpdateReticle(false);
    } else if (auto* own =
                   object.layer == kEnemyLayer ? object.GetComponent<engine::fps::NpcAi>() : nullptr) {
        // An enabled NPC of faction 1 that follows on use shows the pickup reticle, as it can be
        // used too.
        if (own->faction == 1 && own->followOnUse && own->Enabled()) {
            pickupTex = pickupReticle;
            UpdateReticle(false);
        } else {
            UpdateReticle(true);
        }
    } else if (crosshairTextureState) {
        UpdateReticle(true);
    }
}

// Picks the reticle from what taking the object would do. A reticle set on the pickup itself comes
// before the general one.
std::shared_ptr<engine::Sprite> FPSPlayer::PickupReticleFor(const engine::GameObject& object) const {
    if (auto* weaponPickup = object.GetComponent<engine::fps::WeaponPickup>()) {
        auto* weapons = PlayerWeaponsComponent.Get();
        bool carried = weapons && weaponPickup->Carried(*weapons);
        if (!carried && !weaponPickup->duplicateWhenDropped) {
            // It fits when there is room or when the weapon does not count towards the total;
            // without a weapon manager it is taken to fit.
            bool fits = !weapons || !weapons->IsFull() || !weaponPickup->countsTowardTotal;
            if (!fits && useSwapReticle) return swapReticle;
            return Either(weaponPickup->reticle, pickupReticle);
        }
        // Reached for a weapon already carried or one that duplicates when dropped. If it also
        // stays in place after use, the no-pickup reticle is shown.
        if (!weaponPickup->removeOnUse) return noPickupReticle;
        return Either(weaponPickup->reticle, pickupReticle);
    }
    if (auto* health = object.GetComponent<engine::fps::HealthPickup>())
        return Either(health->reticle, pickupReticle);
    if (auto* ammo = object.GetComponent<engine::fps::AmmoPickup>())
        return Either(ammo->reticle, pickupReticle);
    return pickupReticle;
}

// True restores the aiming reticle, false shows pickupTex, which the caller must have set first.
// crosshairTextureState records that a pickup reticle is up, so callers know whether there is
// anything to restore.
void FPSPlayer::UpdateReticle(bool reticleType) {
    if (!CrosshairGuiTexture) return;
    if (reticleType) {
        CrosshairGuiTexture->sprite = aimingReticle;
        CrosshairGuiTexture->color = reticleColor;
        crosshairTextureState = false;
    } else {
        CrosshairGuiTexture->sprite = pickupTex;
        CrosshairGuiTexture->color = pickupReticleColor;
        crosshairTextureState = true;
    }
}

// Runs after the Update work and places the crosshair where the weapon points, or at the screen's
// centre when free aiming is off, the player is unarmed or there is no camera.
void FPSPlayer::LateUpdate() {
    auto* weapon = Weapon();
    auto* weapons = PlayerWeaponsComponent.Get();
    bool armed = weapon && weapons && !weapons->unarmed;
    bool lookDz = MouseLookComponent && MouseLookComponent->dzAiming;
    if ((lookDz || raycastCrosshair) && armed && mainCamTransform) {
        auto aim =
            engine::Physics::Raycast(mainCamTransform->Position(), weapon->lookDirection, 100, rayMask);
        engine::Vector3 pivotForward = weaponPivot ? weaponPivot->Forward() : weapon->lookDirection;
        float fov = IronsightsComponent ? IronsightsComponent->fieldOfView : 65.0f;
        // Without a hit within 100 units, a point 200 units out along the weapon pivot's forward
        // stands in for the target, so the crosshair still follows the weapon against open sky.
        camCrosshairPos = view_.ViewportPoint(aim ? aim->point : weapon->origin + pivotForward * 200, fov);
    } else {
        camCrosshairPos = {0.5f, 0.5f, 0};
    }
    view_.Place(camCrosshairPos);
    hitmarkerColor.a = 0.7f;
    if (hitmarkerGuiTexture) hitmarkerGuiTexture->color = hitmarkerColor;
}

}  // namespace Korvane::Player
