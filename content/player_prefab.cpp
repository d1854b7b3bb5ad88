/*
 * Builds the first-person player as one tree of objects and connects it to the HUD, with small
 * builders for a damage zone and a shooting target beside it. BuildPlayer finds the canvas first,
 * then makes the body, the look and camera chain and the weapons, then the bars, reticles and
 * fades, and finally hands the player, its input and its camera to the game controller. The
 * helpers for bars and reticles reuse a widget the HUD already has under the same name. The HUD
 * should therefore exist before the player is built; otherwise the widgets go on a canvas of their
 * own and an error is logged.
 */
#include "content/player_prefab.h"

#include <functional>
#include <memory>

#include "content/assets.h"
#include "content/looks.h"
#include "content/rocket_prefab.h"
#include "content/ui_builder.h"
#include "content/weapon_arsenal.h"
#include "core/game_controller.h"
#include "core/ui_element.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/fpskit/camera_control.h"
#include "platform/fpskit/damage_zone.h"
#include "platform/fpskit/iron_sights.h"
#include "platform/fpskit/npc_registry.h"
#include "platform/fpskit/player_body.h"
#include "platform/fpskit/screen_fade.h"
#include "platform/fpskit/walker.h"
#include "platform/fpskit/weapon_behaviour.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/aniamtion_state_behavior.h"
#include "player/camera_handler.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "player/ui_aim.h"

namespace korvane::content {

namespace {

using engine::Vector2;
using engine::Vector3;
using Korvane::Generic::InventoryType;
namespace Slot = engine::fps::WeaponSlot;

// What the player's shots and use ray see: everything but the player's own colliders.
constexpr int kAllButPlayer = ~(1 << Layers::Player);

// One graph, built on first use and shared as const, so no player can alter it for another.
std::shared_ptr<const engine::AnimatorController> BodyController() {
    using engine::AnimatorParameterType;
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto body = std::make_shared<engine::AnimatorController>("PlayerBody");
        body->AddParameter("KS", AnimatorParameterType::Bool);
        body->AddParameter("MoveState", AnimatorParameterType::Int);
        body->AddParameter("Run", AnimatorParameterType::Bool);
        body->AddParameter("Cover", AnimatorParameterType::Bool);
        body->AddParameter("Jump", AnimatorParameterType::Trigger);
        body->AddParameter("LeftRight", AnimatorParameterType::Trigger);
        body->AddParameter("Victory", AnimatorParameterType::Trigger);

        auto& base = body->AddLayer("Base Layer");
        base.AddState("Locomotion", 1.0f).SetLoop(true);
        // Each action plays once and goes back to Locomotion by itself. No transition leads into
        // them, so they have to be started by state name, and renaming one breaks whoever starts
        // it.
        for (const char* action : {"PickItem", "OpenDoor", "KickDoor"})
            base.AddState(action, 1.0f).AddTransition("Locomotion").SetExitTime(1.0f).SetDuration(0.1f);
        base.AddState("DrinkWater", 2.0f)
            .AddBehaviour<Korvane::Player::AniamtionStateBehavior>(std::string("Drink"))
            .AddTransition("Locomotion")
            .SetExitTime(1.0f)
            .SetDuration(0.1f);
        // Leaves as soon as KS is false, so KS has to be true before this state is entered, or the
        // body blends straight back to Locomotion.
        base.AddState("Die", 1.5f).AddTransition("Locomotion").IfNot("KS").SetDuration(0.1f);
        base.AddState("Jump", 0.8f).AddTransition("Locomotion").SetExitTime(1.0f);
        base.AddAnyStateTransition("Jump").If("Jump").SetDuration(0.1f);

        // These two layers do nothing but hold an empty state, yet they take indices 1 and 2.
        // Removing one or adding another before Cover would move it from index 3.
        body->AddLayer("Arms", 1.0f).AddState("Empty");
        body->AddLayer("Upper Body", 1.0f).AddState("Empty");
        // Layer 3: the cover path's poses and the victory at its end.
        auto& cover = body->AddLayer("Cover", 0.0f);
        // The layer has weight 0, so none of its poses show until its weight is raised.
        cover.AddState("Empty");
        cover.AddState("CoverIdle").SetLoop(true);
        cover.AddState("LeftRight", 0.6f).AddTransition("CoverIdle").SetExitTime(1.0f);
        // No timed transition leaves this state, so the victory pose is not replaced by CoverIdle
        // when it ends.
        cover.AddState("Victory", 2.0f);
        cover.AddAnyStateTransition("LeftRight").If("LeftRight").SetDuration(0.1f);
        cover.AddAnyStateTransition("Victory").If("Victory").SetDuration(0.1f);
        return body;
    }();
    return controller;
}

// The named object anywhere below `root`, or null.
engine::GameObject* FindBelow(engine::Transform& root, const std::string& name) {
    // Searches depth first and returns the first match, so a deeper object can win over a nearer
    // one: with children A and X, where A has a child X of its own, A's X is returned. The root's
    // own name is not tested.
    for (int i = 0; i < root.ChildCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (child->gameObject.name == name) return &child->gameObject;
        if (auto* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

// The canvas the HUD sits on; a canvas of the player's own when the level has no HUD.
engine::Transform& HudCanvas() {
    if (auto* hud = engine::FindFirst<Korvane::GamePlay::GameplayUIController>(true)) {
        // When the HUD has no canvas above it, the widgets go directly under the HUD's own
        // transform.
        if (auto* canvas = hud->GetComponentInParent<engine::Canvas>()) return canvas->transform;
        return hud->transform;
    }
    engine::Log::Error("BuildPlayer: the level has no HUD; the player's bars get a canvas of their own");
    return ui::Canvas("PlayerHUD").transform;
}

// Returns the HUD's bar of that name as it stands, so the position, sprite and fill direction
// given here apply only to a bar made here. An object that has the name but no UIElement is left
// alone, and a new bar is added beside it.
Korvane::Controller::UIElement& Bar(engine::Transform& canvas, const std::string& name, Vector2 at,
                                    const char* sprite) {
    if (auto* existing = FindBelow(canvas, name)) {
        if (auto* bar = existing->GetComponent<Korvane::Controller::UIElement>()) return *bar;
        engine::Log::Error("BuildPlayer: the HUD's '" + name + "' is not a bar; adding one");
    }
    auto& root = ui::Rect(canvas, name, at, {320, 60});
    auto& bar = root.AddComponent<Korvane::Controller::UIElement>();
    auto& fill = ui::Image(root.transform, name + "Fill", {0, -20}, {320, 16}, Assets::Sprite(sprite));
    fill.type = engine::Image::Type::Filled;
    // The fill must not take presses, or dragging across a bar would not reach the aim area
    // beneath it.
    fill.raycastTarget = false;
    bar.uiImage = &fill;
    bar.uiText = &ui::Text(root.transform, name + "Text", "00/00", {0, 10}, {320, 40});
    // The bars fill with what the player has.
    bar.isMaxToMinFiller = true;
    return bar;
}

// Reuses an image of that name as Bar does, but says nothing when the name belongs to something
// else; it just adds a new image at the centre.
engine::Image& Reticle(engine::Transform& canvas, const std::string& name, Vector2 size, const char* sprite) {
    if (auto* existing = FindBelow(canvas, name))
        if (auto* image = existing->GetComponent<engine::Image>()) return *image;
    auto& image = ui::Image(canvas, name, {0, 0}, size, Assets::Sprite(sprite));
    image.raycastTarget = false;
    return image;
}

// A full-screen colour over the view; it never takes a press.
engine::GameObject& Fade(engine::Transform& canvas, const std::string& name, engine::Color color) {
    // Makes a new object on each call and returns it active, so a fade whose colour is visible has
    // to be hidden by the caller.
    auto& go = ui::Stretch(canvas, name);
    auto& image = go.AddComponent<engine::Image>();
    image.color = color;
    image.raycastTarget = false;
    go.AddComponent<engine::fps::ScreenFade>();
    return go;
}

// Makes one weapon under the given parent and returns it switched off, leaving it to the weapon
// manager to show the one in hand.
engine::fps::WeaponBehaviour& AddWeapon(engine::Transform& parent, const WeaponArsenal::Record& record) {
    auto& go = engine::GameObject::Create(record.name, &parent);
    go.layer = Layers::Weapons;
    auto& weapon = go.AddComponent<engine::fps::WeaponBehaviour>();
    record.ApplyTo(weapon);
    // Set after the record is applied, so this mask holds whatever the record brings. Without it
    // the player's shots could strike the player's own colliders.
    weapon.hitMask = kAllButPlayer;
    go.SetActive(false);
    return weapon;
}

void AddWeapons(engine::fps::WeaponManager& weapons) {
    // Sized before filling so that every slot below Count can be written by index. Slots without a
    // record stay null, which is why the launcher is tested before use.
    weapons.weaponOrder.resize(Slot::Count);
    const WeaponArsenal& arsenal = Assets::Arsenal();
    // The record's slot, not its place in the list, decides where the weapon goes. Two records
    // with one slot would both get an object, but only the later one would stay in the table.
    for (const auto& record : arsenal.weapons)
        weapons.weaponOrder[record.slot] = &AddWeapon(weapons.transform, record);
    // The launcher fires real rockets, which fly and hit on their own.
    if (auto* launcher = weapons.weaponOrder[Slot::RPG_7].Get())
        launcher->projectile = RocketPrefab(launcher->damage);
    // The grenade is optional and lives in its own field, outside weaponOrder. Its ammo is cleared
    // after the record is applied, since the record could set it again.
    if (arsenal.grenade) {
        auto& grenade = AddWeapon(weapons.transform, *arsenal.grenade);
        grenade.ammo = 0;  // the grenades are counted as they are picked up
        weapons.grenadeWeapon = &grenade;
    }
}

}  // namespace

// Takes the point on the ground where the player should stand, not the centre of the body. The
// steps depend on each other: the camera needs the head, the weapons need the camera, and
// FPSPlayer is filled in piece by piece as its widgets are made.
engine::GameObject& BuildPlayer(Korvane::GameController& controller, Vector3 position) {
    // Everything wakes once the whole player exists.
    engine::BuildScope scope;
    engine::Transform& canvas = HudCanvas();

    auto& player = engine::GameObject::Create("Player");
    player.layer = Layers::Player;
    player.tag = "Player";
    auto& cc = player.AddComponent<engine::CharacterController>();
    cc.radius = 0.4f;
    cc.height = 2;
    // The object's origin is the middle of the capsule, so it is lifted by half the height plus
    // the skin. With a height of 2 and a skin of 0.08, a point at y 0 gives an origin at 1.08.
    player.transform.SetPosition(position + Vector3{0, cc.height * 0.5f + cc.skinWidth, 0});
    // The first source plays pain, death and slow-motion sounds, the second the hit marker.
    player.AddComponent<engine::AudioSource>();
    player.AddComponent<engine::AudioSource>();
    auto& input = player.AddComponent<Korvane::Player::InputControl>();
    auto& fps = player.AddComponent<Korvane::Player::FPSPlayer>();
    auto& walker = player.AddComponent<engine::fps::Walker>();
    // Drives the player only along a cover path, which switches it on.
    auto& agent = player.AddComponent<engine::NavMeshAgent>();
    // The same lift as the spawn position, so the player neither sinks nor jumps when the agent
    // takes over on a cover path.
    agent.baseOffset = cc.height * 0.5f + cc.skinWidth;
    agent.radius = cc.radius;
    agent.stoppingDistance = 0.3f;
    agent.SetEnabled(false);

    auto& bodyObject = engine::GameObject::Create("Body", &player.transform);
    bodyObject.layer = Layers::Player;
    // Half the controller's height of 2 down, which puts the body's origin at the feet; the head's
    // 1.7 is measured from there. Change this along with cc.height.
    bodyObject.transform.SetLocalPosition({0, -1, 0});
    auto& head = engine::GameObject::Create("Head", &bodyObject.transform);
    head.transform.SetLocalPosition({0, 1.7f, 0});
    AddModel(bodyObject.transform, Look::PlayerBody, engine::PrimitiveType::Capsule, {0, 1, 0},
             {0.8f, 1, 0.8f});
    auto& animator = bodyObject.AddComponent<engine::Animator>();
    animator.SetController(BodyController());
    auto& body = bodyObject.AddComponent<engine::fps::PlayerBody>();
    body.animator = &animator;
    body.head = &head.transform;
    // Input and body share one animator, so both write the parameters and states of the same
    // graph.
    input.animator = &animator;

    // The chain is Player, Look, Main Camera, Weapons. The weapons hang from the camera, so they
    // stay in view however the player looks around.
    auto& lookObject = engine::GameObject::Create("Look", &player.transform);
    auto& look = lookObject.AddComponent<Korvane::Player::SmoothMouseLook>();
    // Sets both fields to 4, so they start out equal.
    look.sensitivity = look.sensitivityAmt = 4;
    // Stops 5 degrees short of straight up and straight down, so the view cannot tip over
    // backwards.
    look.minimumY = -85;
    look.maximumY = 85;
    look.minimumX = -360;
    look.maximumX = 360;
    look.smoothSpeed = 0.35f;
    look.OnUI = true;

    auto& cameraObject = engine::GameObject::Create("Main Camera", &lookObject.transform);
    AddMainCamera(cameraObject, Look::Sky).nearClipPlane = 0.05f;  // the weapon is held close
    auto& camera = cameraObject.AddComponent<engine::fps::CameraControl>();
    camera.playerObj = &player;
    // The camera gets the same head transform as the body, so moving the head's offset above
    // affects both.
    camera.head = &head.transform;
    walker.viewTransform = &cameraObject.transform;
    cameraObject.AddComponent<Korvane::Player::CameraHandler>();

    auto& weaponObject = engine::GameObject::Create("Weapons", &cameraObject.transform);
    weaponObject.layer = Layers::Weapons;
    camera.weaponObj = &weaponObject;
    auto& weapons = weaponObject.AddComponent<engine::fps::WeaponManager>();
    weapons.initialSlot = Slot::Unarmed;
    // Has to come before the view models, which are given only the manager and so find their
    // weapons through it.
    AddWeapons(weapons);
    AddWeaponViewModels(weapons);
    weaponObject.AddComponent<engine::fps::IronSights>().zoomMode = 2;

    // Stands outside the player's tree, so it does not follow the player's view, and starts off so
    // that the main camera is the one showing.
    auto& actionCamera = engine::GameObject::Create("ActionCamera");
    actionCamera.SetActive(false);
    engine::GameObject::Create(engine::fps::NpcRegistry::kObjectName)
        .AddComponent<engine::fps::NpcRegistry>();

    // The look is steered from a drag area under every HUD control.
    auto& aimArea = ui::Stretch(canvas, "AimArea");
    // The first sibling lies beneath all the others, so buttons and bars get a press before the
    // aim area does.
    aimArea.transform.SetAsFirstSibling();
    // Invisible, but needed: the image is what lets the area receive drags, so unlike the bars and
    // fades it keeps its raycast target.
    aimArea.AddComponent<engine::Image>().color = engine::Color::Clear();
    aimArea.AddComponent<Korvane::Player::UI_Aim>().PlayerAim = &look;

    // The bars step down by 70, from 470 to 260. Each is 60 high, so neighbours are 10 apart.
    fps.healthUiObj = &Bar(canvas, "HealthBar", {-700, 470}, "hud_health").gameObject;
    fps.hungerUiObj = &Bar(canvas, "HungerBar", {-700, 400}, "hud_hunger").gameObject;
    fps.thirstUiObj = &Bar(canvas, "ThirstBar", {-700, 330}, "hud_thirst").gameObject;
    auto& shield = Bar(canvas, "ShieldBar", {-700, 260}, "hud_shield");
    // Hidden from the start even when the HUD supplied the bar. FPSPlayer keeps the bar component
    // here, not just its object as for the other three.
    shield.gameObject.SetActive(false);
    fps.uiShield = &shield;
    fps.crosshairUiObj = &Reticle(canvas, "Crosshair", {64, 64}, "reticle_aim").gameObject;
    fps.hitmarkerUiObj = &Reticle(canvas, "HitMarker", {64, 64}, "reticle_hit").gameObject;
    fps.aimingReticle = Assets::Sprite("reticle_aim");
    fps.hitmarkerReticle = Assets::Sprite("reticle_hit");
    fps.pickupReticle = Assets::Sprite("reticle_pickup");
    fps.swapReticle = Assets::Sprite("reticle_swap");
    fps.noPickupReticle = Assets::Sprite("reticle_no_pickup");
    // The use ray gets the same mask as the weapons, so the player's own colliders do not block
    // it.
    fps.rayMask = kAllButPlayer;
    auto& blockSparks = engine::GameObject::Create("BlockSparks");
    AddSparks(blockSparks, Look::BlockSparks);
    fps.blockParticles = &blockSparks;

    // The fades lie over everything else on the screen.
    auto& painFade = Fade(canvas, "PainFade", {0.8f, 0, 0, 0.3f});
    // Its red is already at 0.3 opacity, so left active it would tint the screen from the first
    // frame.
    painFade.SetActive(false);
    fps.painFadeObj = &painFade;
    // Can stay active because its colour starts clear. It is added after the pain fade and so lies
    // over it.
    fps.levelLoadFadeObj = &Fade(canvas, "LevelFade", engine::Color::Clear());
    fps.actionCamera = &actionCamera;

    fps.painLittle = engine::AudioClip::Create("pain_little", 0.4f);
    fps.painBig = engine::AudioClip::Create("pain_big", 0.7f);
    fps.painDrown = engine::AudioClip::Create("pain_drown", 0.7f);
    fps.die = engine::AudioClip::Create("die", 1.2f);
    fps.dieDrown = engine::AudioClip::Create("die_drown", 1.2f);
    fps.hitMarker = engine::AudioClip::Create("hit_marker", 0.1f);
    fps.enterBulletTimeFx = engine::AudioClip::Create("bullet_time_enter", 0.5f);
    fps.exitBulletTimeFx = engine::AudioClip::Create("bullet_time_exit", 0.5f);

    // Published last, when the whole tree is wired; this replaces any player the controller held
    // before.
    controller.FPSMAIN = &player;
    controller.inputControl = &input;
    controller.mainCamera = &cameraObject;
    return player;
}

// Takes a ground position and lifts the box by half its height of 2, so it rests on the ground.
// The model is given the collider's size, so what is seen is exactly where the trigger is.
engine::GameObject& BuildDamageZone(Vector3 position, float damagePerSecond) {
    auto& go = engine::GameObject::Create("DamageZone");
    go.layer = Layers::DoorsAndDeadlyZones;
    go.transform.SetPosition(position + Vector3{0, 1, 0});
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = {4, 2, 4};
    box.isTrigger = true;
    AddModel(go.transform, Look::DamageZone, engine::PrimitiveType::Box, {}, box.size);
    go.AddComponent<engine::fps::DamageZone>().damagePerSecond = damagePerSecond;
    return go;
}

// Counts every call as a hit, even one with zero damage, and only adds up: there is no health to
// run out, so the target stays for as many shots as needed. The last two arguments are ignored.
void ShootingTarget::ApplyDamage(float damage, engine::Transform* attacker, bool, int) {
    ++hits;
    damageTaken += damage;
    // The attacker may be null, and then the name is left out. The number is printed with six
    // decimals, so 25 reads as 25.000000.
    engine::Log::Info("Target hit for " + std::to_string(damage) +
                      (attacker ? " by " + attacker->gameObject.name : ""));
}

// Returns the component rather than the object, so the caller can read hits and damageTaken
// directly. The collider is solid, not a trigger, and is lifted by 1 to stand on the given ground
// point.
ShootingTarget& BuildTarget(Vector3 position) {
    auto& go = engine::GameObject::Create("Target");
    go.layer = Layers::BodyParts;
    go.transform.SetPosition(position + Vector3{0, 1, 0});
    go.AddComponent<engine::BoxCollider>().size = {1, 2, 1};
    AddModel(go.transform, Look::Target, engine::PrimitiveType::Box, {}, {1, 2, 1});
    return go.AddComponent<ShootingTarget>();
}

}  // namespace korvane::content
