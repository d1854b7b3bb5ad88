/*
 * Makes the enemy soldiers, their weapons, ragdolls, shots and drops as templates, based on
 * soldier kinds read from an asset. SoldierKinds::Get parses that asset on first use and keeps the
 * result, or plain kinds when it cannot be used; the recipes look up weapon statistics and
 * body-part multipliers there as they run. The soldier and its ragdoll are built from one bone
 * table, so their parts agree in name and place. BuildPool gathers the templates into the pooling
 * manager before it wakes.
 */
#include "content/soldier_prefab.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "ai/damage_manager.h"
#include "ai/enemy.h"
#include "ai/pooling_manager.h"
#include "ai/ragdoll_settings.h"
#include "content/assets.h"
#include "content/inventory_content.h"
#include "content/json_fields.h"
#include "content/looks.h"
#include "content/player_prefab.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/text_mesh3d.h"
#include "platform/runtime/log.h"

namespace korvane::content {

namespace {

using engine::GameObject;
using engine::Vector3;
using Korvane::AI::AI;
using Korvane::AI::BodyPart;
using Korvane::AI::Weapon;
using Korvane::Generic::InventoryType;
using WeaponType = Weapon::WeaponType;

// What a soldier's line of fire and its weapons see: not the soldiers themselves (their own
// parts would block their aim), not the ragdolls, not the triggers' layers.
constexpr int kEnemyHitLayers =
    ~((1 << Layers::Enemies) | (1 << Layers::BodyParts) | (1 << Layers::Ragdolls) |
      (1 << Layers::PlayerTriggers) | (1 << SoldierLayers::CoverPoints) | (1 << Layers::Pickups) |
      (1 << Layers::BombPoints));

// Built once and shared by the soldiers, so it holds nothing that belongs to one of them. The base
// layer moves the body by MoveState and MoveDir, and the arms and the throwing motions have layers
// of their own, so a soldier can fire or throw while it walks.
std::shared_ptr<const engine::AnimatorController> SoldierController() {
    using engine::AnimatorParameterType;
    static std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Soldier");
        c->AddParameter("StrafeAmt", AnimatorParameterType::Float);
        c->AddParameter("MoveX", AnimatorParameterType::Float);
        c->AddParameter("MoveY", AnimatorParameterType::Float);
        c->AddParameter("MoveDir", AnimatorParameterType::Int);
        c->AddParameter("ProneTransition", AnimatorParameterType::Int);
        c->AddParameter("SwimBlend", AnimatorParameterType::Float);
        c->AddParameter("MoveState", AnimatorParameterType::Int);
        c->AddParameter("ForwardSpeed", AnimatorParameterType::Float);
        c->AddParameter("ShotgunAnim", AnimatorParameterType::Bool);
        c->AddParameter("OffhandMeleeBash", AnimatorParameterType::Bool);
        c->AddParameter("ArmsState", AnimatorParameterType::Int);
        c->AddParameter("Pull", AnimatorParameterType::Trigger);
        c->AddParameter("Throw", AnimatorParameterType::Trigger);
        c->AddParameter("Fire", AnimatorParameterType::Trigger);
        c->AddParameter("WeaponType", AnimatorParameterType::Int);
        c->AddParameter("RPG", AnimatorParameterType::Bool);
        c->AddParameter("EquipWeapon", AnimatorParameterType::Trigger);
        c->AddParameter("OnHit", AnimatorParameterType::Trigger);

        auto& base = c->AddLayer("Base Layer");
        base.AddState("Idle", 2.0f).SetLoop(true);
        base.AddState("Walk", 1.0f).SetLoop(true);
        base.AddState("Run", 0.7f).SetLoop(true);
        base.AddState("Crouch", 1.0f).SetLoop(true);
        // An exit time of 1 lets the 0.4 second clip play through once and then leave without any
        // condition. The return is to Idle, from where the movement transitions take over again.
        base.AddState("Hit", 0.4f).AddTransition("Idle").SetExitTime(1.0f).SetDuration(0.1f);
        // Starts from any state, so a crouch need not wait for the current motion. In the
        // conditions of this layer MoveState is 0 for a walk, 1 for a run and 2 for a crouch.
        base.AddAnyStateTransition("Crouch").IfEquals("MoveState", 2).SetDuration(0.2f);
        base.AddAnyStateTransition("Hit").If("OnHit").SetDuration(0.05f);
        for (const char* from : {"Idle", "Walk", "Run"}) {
            base.states[static_cast<std::size_t>(base.FindState(from))]
                .AddTransition("Run")
                .IfEquals("MoveState", 1)
                .IfEquals("MoveDir", 1)
                .SetDuration(0.2f);
        }
        // Idle is the one state that leads to Walk, so a runner gets there by way of Idle.
        base.states[static_cast<std::size_t>(base.FindState("Idle"))]
            .AddTransition("Walk")
            .IfEquals("MoveDir", 1)
            .IfEquals("MoveState", 0)
            .SetDuration(0.2f);
        // Leaving for Idle also requires that MoveState is not 2. Without that a soldier crouching
        // on the spot, with MoveDir 0, would go to Idle and be pulled straight back by the
        // any-state transition to Crouch.
        for (const char* from : {"Walk", "Run", "Crouch"}) {
            base.states[static_cast<std::size_t>(base.FindState(from))]
                .AddTransition("Idle")
                .IfEquals("MoveDir", 0)
                .IfNotEqual("MoveState", 2)
                .SetDuration(0.2f);
        }

        auto& arms = c->AddLayer("Arms", 0);
        arms.AddState("Lowered", 1.0f).SetLoop(true);
        arms.AddState("Ready", 1.0f).SetLoop(true);
        arms.AddState("Firing", 0.3f).AddTransition("Ready").SetExitTime(1.0f).SetDuration(0.05f);
        arms.AddState("InCover", 1.0f).SetLoop(true);
        arms.AddState("Equip", 0.5f).AddTransition("Ready").SetExitTime(1.0f).SetDuration(0.1f);
        arms.AddAnyStateTransition("Equip").If("EquipWeapon").SetDuration(0.1f);
        arms.AddAnyStateTransition("Firing").If("Fire").SetDuration(0.05f);
        // The states are picked by the order they were added in: 0 Lowered, 1 Ready, 2 Firing, 3
        // InCover, 4 Equip. A state inserted above would shift these numbers and attach the
        // transitions to the wrong ones. InCover and Lowered have no direct link, so a change
        // between them passes through Ready.
        arms.states[0].AddTransition("Ready").IfEquals("ArmsState", 1).SetDuration(0.2f);
        arms.states[1].AddTransition("InCover").IfEquals("ArmsState", 3).SetDuration(0.2f);
        arms.states[1].AddTransition("Lowered").IfEquals("ArmsState", 0).SetDuration(0.2f);
        arms.states[3].AddTransition("Ready").IfEquals("ArmsState", 1).SetDuration(0.2f);

        auto& upper = c->AddLayer("UpperBody", 0);
        // The resting state, with no motion of its own. Pull and Throw start from any state by
        // their triggers and come back here when their clip has played through.
        upper.AddState("Empty", 1.0f).SetLoop(true);
        upper.AddState("Pull", 0.6f).AddTransition("Empty").SetExitTime(1.0f).SetDuration(0.1f);
        upper.AddState("Throw", 0.8f).AddTransition("Empty").SetExitTime(1.0f).SetDuration(0.1f);
        upper.AddAnyStateTransition("Pull").If("Pull").SetDuration(0.05f);
        upper.AddAnyStateTransition("Throw").If("Throw").SetDuration(0.05f);
        return c;
    }();
    return controller;
}

// The bones the soldier and its ragdoll share by name, each a direct child of the root.
struct Bone {
    const char* name;
    Vector3 at;    // local position of the bone
    Vector3 size;  // of its part
    BodyPart part;
};
// The boxes stack up to a standing figure: the legs span 0.04 to 0.80, the hips 0.825 to 1.075,
// the spine 1.075 to 1.525 and the head 1.55 to 1.81, close to the 1.8 of the soldier's capsule.
// The order counts too, since helmet and vest are collected while walking this table, and the name
// "Spine" is what picks the bone that gets the vest.
constexpr Bone kBones[] = {
    {"Hips", {0, 0.95f, 0}, {0.36f, 0.25f, 0.24f}, BodyPart::Body},
    {"Spine", {0, 1.3f, 0}, {0.42f, 0.45f, 0.26f}, BodyPart::Body},
    {"Head", {0, 1.68f, 0}, {0.24f, 0.26f, 0.24f}, BodyPart::Head},
    {"LeftUpLeg", {-0.12f, 0.42f, 0}, {0.16f, 0.76f, 0.16f}, BodyPart::Leg},
    {"RightUpLeg", {0.12f, 0.42f, 0}, {0.16f, 0.76f, 0.16f}, BodyPart::Leg},
};

// AK47 and M4 share one look. The switch has no default, so a compiler can warn when a new type
// lacks a case; the return after it covers values outside the enum.
Look LookOf(WeaponType type) {
    switch (type) {
        case WeaponType::Knife:
            return Look::Knife;
        case WeaponType::Grenade:
            return Look::Grenade;
        case WeaponType::Pistol:
            return Look::Pistol;
        case WeaponType::Shotgun:
            return Look::Shotgun;
        case WeaponType::MP5:
            return Look::SubMachineGun;
        case WeaponType::AK47:
        case WeaponType::M4:
            return Look::Rifle;
        case WeaponType::Sniper:
            return Look::SniperRifle;
        case WeaponType::RPG:
            return Look::Launcher;
    }
    return Look::Rifle;
}

// A bone's shape, and the helmet or vest it may wear.
void AddBoneModel(engine::Transform& bone, const Bone& b) {
    AddModel(bone, b.part == BodyPart::Head ? Look::SoldierSkin : Look::SoldierUniform,
             engine::PrimitiveType::Box, {}, b.size, std::string(b.name) + "Model");
}
// The piece is a child of its bone and so moves with it. It is returned switched on, and the
// caller decides whether it shows.
GameObject& AddWearable(engine::Transform& bone, bool helmet) {
    auto& go = GameObject::Create(helmet ? "Helmet" : "Vest", &bone);
    if (helmet)
        AddModel(go.transform, Look::Helmet, engine::PrimitiveType::Sphere, {0, 0.1f, 0},
                 {0.3f, 0.16f, 0.3f});
    else
        AddModel(go.transform, Look::Vest, engine::PrimitiveType::Box, {}, {0.46f, 0.4f, 0.3f});
    return go;
}

// Makes one weapon of the type under `holder`, with its statistics taken from the soldiers' asset.
// It is left inactive, so a soldier can carry several at once without showing them all.
Weapon& AddWeapon(GameObject& holder, WeaponType type) {
    const EnemyWeaponStats& s = SoldierKinds::Get().Weapon(type);
    auto& go = GameObject::Create(Weapon::TypeName(type), &holder.transform);
    go.transform.SetLocalPosition({0.25f, 1.35f, 0.35f});
    auto& w = go.AddComponent<Weapon>();
    w.type = type;
    w.range = s.range;
    w.damage = s.damage;
    w.fireRate = s.fireRate;
    w.bulletPerClip = s.clip;
    // A new weapon starts with a full clip, so its first shot needs no reload.
    w.bulletLeft = s.clip;
    w.maxBullet = s.reserve;
    w.animtionIndex = s.animtionIndex;
    w.isShotgun = s.isShotgun;
    w.hitLayers = kEnemyHitLayers;
    // The length is used twice, as the model's depth and, halved, as its offset, so that the back
    // end stays at the weapon's origin for each type: a gun of 0.6 is centred at 0.3 and runs from
    // 0 to 0.6.
    const float length = type == WeaponType::Knife ? 0.25f : type == WeaponType::Grenade ? 0.1f : 0.6f;
    AddModel(go.transform, LookOf(type),
             type == WeaponType::Grenade ? engine::PrimitiveType::Sphere : engine::PrimitiveType::Box,
             {0, 0, length * 0.5f}, {0.06f, 0.1f, length});
    auto& muzzle = GameObject::Create("MuzzleFlash", &go.transform);
    muzzle.transform.SetLocalPosition({0, 0, 0.5f});
    muzzle.SetActive(false);
    w.muzzleFlash = &muzzle;
    w.audiosSources = &go.AddComponent<engine::AudioSource>();
    w.fireSound = engine::AudioClip::Create(std::string("enemy_") + Weapon::TypeName(type), 0.4f);
    w.reloadSound = engine::AudioClip::Create("enemy_reload", 1.2f);
    go.SetActive(false);
    return w;
}

}  // namespace

namespace {

struct KindsState {
    bool read = false;
    SoldierKinds kinds;
};
KindsState& Kinds() {
    static KindsState s;
    return s;
}

// Compares the text with TypeName of each value from 0 up to RPG, so there is no second table of
// names to keep in step. This relies on RPG being the last type and on the values having no gaps;
// a type added after it would not be found. On false, `out` is left as it was.
bool WeaponTypeOf(const std::string& name, WeaponType& out) {
    for (int i = 0; i <= static_cast<int>(WeaponType::RPG); ++i)
        if (name == Weapon::TypeName(static_cast<WeaponType>(i))) {
            out = static_cast<WeaponType>(i);
            return true;
        }
    return false;
}

bool InventoryTypeOf(const std::string& name, InventoryType& out) {
    for (int i = 0; i <= static_cast<int>(InventoryType::None); ++i) {
        auto t = static_cast<InventoryType>(i);
        // The second test matters if another value is also named "None": such a value is passed
        // over, so the text "None" always gives InventoryType::None itself.
        if (Korvane::Generic::Name(t) == name && (t == InventoryType::None || name != "None")) {
            out = t;
            return true;
        }
    }
    return false;
}

// The kinds kept when the asset cannot be used. The one template and the waves' template carry the
// same name, as Parse demands of the asset.
SoldierKinds PlainKinds() {
    SoldierKinds k;
    k.weapons.push_back({});
    SoldierTemplate rifleman;
    rifleman.name = "Rifleman";
    rifleman.firearms = {WeaponType::Pistol};
    k.templates.push_back(rifleman);
    k.waveTemplate = "Rifleman";
    return k;
}

}  // namespace

// Fills a local copy and moves it into `out` at the very end, so on false `out` is unchanged and
// `error` says why. Faults are noted in the field reader while reading goes on, and are judged
// once after the last check.
bool SoldierKinds::Parse(const std::string& text, SoldierKinds& out, std::string& error) {
    using nlohmann::json;
    // The last argument turns exceptions off: bad text gives a discarded value, which the next
    // line catches. Valid JSON that is not an object, such as [], is refused with the same
    // message.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not valid JSON";
        return false;
    }
    JsonFields f;
    SoldierKinds k;
    if (const json* list = f.List(j, "weapons"))
        for (const auto& w : *list) {
            EnemyWeaponStats s;
            std::string type;
            // The lookup runs only when the text was read, so a field that could not be read is
            // not also reported as an unknown type.
            if (f.Text(w, "type", type) && !WeaponTypeOf(type, s.type))
                f.Fail("no such weapon type: " + type);
            f.Integer(w, "range", s.range);
            f.Number(w, "damage", s.damage);
            f.Number(w, "fireRate", s.fireRate);
            f.Integer(w, "clip", s.clip);
            f.Integer(w, "reserve", s.reserve);
            f.Integer(w, "animtionIndex", s.animtionIndex);
            f.Flag(w, "isShotgun", s.isShotgun);
            // Nothing is clamped: one weapon out of range refuses the whole asset. A reserve of 0
            // is allowed and means no spare rounds, while a clip of 0 is not.
            if (s.range < 1 || s.clip < 1 || s.reserve < 0 || s.fireRate <= 0)
                f.Fail("weapon " + type + " has a range, clip, reserve or rate out of range");
            // Added even after a fault, which has no effect outside, because the local copy is
            // dropped when an error was noted.
            k.weapons.push_back(s);
        }
    // The test against end() must come first, since the iterator may not be followed when the key
    // is absent.
    if (auto parts = j.find("bodyParts"); parts != j.end() && parts->is_object()) {
        f.Number(*parts, "Head", k.head);
        f.Number(*parts, "Body", k.body);
        f.Number(*parts, "Leg", k.leg);
    } else {
        f.Fail("'bodyParts' is missing");
    }
    if (const json* list = f.List(j, "templates"))
        for (const auto& t : *list) {
            SoldierTemplate s;
            std::string name;
            f.Text(t, "name", s.name);
            if (f.Text(t, "startWeapon", name) && !WeaponTypeOf(name, s.startWeapon))
                f.Fail(s.name + " starts with no such weapon: " + name);
            if (const json* arms = f.List(t, "firearms"))
                for (const auto& a : *arms) {
                    WeaponType type{};
                    // The kind of value is tested first, because get<std::string>() throws on a
                    // number or an object. An unknown name is a fault and is not just left out of
                    // the list.
                    if (!a.is_string() || !WeaponTypeOf(a.get<std::string>(), type))
                        f.Fail(s.name + " carries an unknown firearm");
                    else
                        s.firearms.push_back(type);
                }
            f.Number(t, "health", s.health);
            f.Flag(t, "helmet", s.helmet);
            f.Flag(t, "useGrenadeInCover", s.useGrenadeInCover);
            if (const json* drops = f.List(t, "drops"))
                for (const auto& d : *drops) {
                    InventoryType kind{};
                    if (!d.is_string() || !InventoryTypeOf(d.get<std::string>(), kind))
                        f.Fail(s.name + " drops an unknown item kind");
                    else
                        s.drops.push_back(kind);
                }
            if (s.health <= 0) f.Fail(s.name + " has no health");
            k.templates.push_back(s);
        }
    if (k.templates.empty()) f.Fail("there are no soldier templates");
    if (auto pool = j.find("pool"); pool != j.end() && pool->is_object()) {
        // Goes through the pool types by value and reads one count under each type's name. Enemy
        // is taken to be the last type, so one added after it would not be read.
        for (int i = 0; i <= static_cast<int>(Korvane::AI::PoolObjectType::Enemy); ++i) {
            auto type = static_cast<Korvane::AI::PoolObjectType>(i);
            int count = 0;
            // The range is tested only when a number was read. Both ends are allowed: 0 and 1000
            // pass, -1 and 1001 are faults.
            if (f.Integer(*pool, Korvane::AI::PoolObjectTypeName(type), count) && (count < 0 || count > 1000))
                f.Fail(std::string("the pool of ") + Korvane::AI::PoolObjectTypeName(type) +
                       " is out of range");
            k.poolSizes[type] = count;
        }
        f.Text(*pool, "waveTemplate", k.waveTemplate);
    } else {
        f.Fail("'pool' is missing");
    }
    // Checked after both parts are read, because the name comes from the pool and must match a
    // template from the list. The comparison is exact, including upper and lower case.
    bool waveKnown = false;
    for (const auto& t : k.templates) waveKnown |= t.name == k.waveTemplate;
    if (!waveKnown) f.Fail("the waves' template is not one of the templates: " + k.waveTemplate);
    if (!f.error.empty()) {
        error = f.error;
        return false;
    }
    out = std::move(k);
    return true;
}

// The asset is read on the first call and later calls return what was kept. The reference itself
// stays valid, but Reset replaces the contents, so no pointer to a template or weapon may be held
// across one.
const SoldierKinds& SoldierKinds::Get() {
    KindsState& s = Kinds();
    if (s.read) return s.kinds;
    // Set before reading and so also when it fails: the asset is tried once and the error logged
    // once, not again for each soldier built.
    s.read = true;
    const std::string path = Assets::DefaultFolder() + "/soldiers.json";
    std::string text, error;
    // Parse runs only on text that was read. Either step leaves its reason in `error`, which the
    // log line then shows.
    if (!ReadAssetText(path, text, error) || !Parse(text, s.kinds, error)) {
        engine::Log::Error(path + ": " + error + "; the soldiers are plain riflemen with pistols");
        s.kinds = PlainKinds();
    }
    return s.kinds;
}

// Goes back to the unread state, so the next Get reads the asset again.
void SoldierKinds::Reset() {
    Kinds() = KindsState{};
}

// The first match wins, so a type listed twice uses its earlier entry. A type that is not listed
// gets the default statistics; they are static because a reference to them is returned.
const EnemyWeaponStats& SoldierKinds::Weapon(WeaponType type) const {
    static const EnemyWeaponStats plain;
    for (const auto& w : weapons)
        if (w.type == type) return w;
    return plain;
}

// Parts other than the head and the legs count as body, and so would a new part until it gets a
// case here.
float SoldierKinds::Multiplier(BodyPart part) const {
    switch (part) {
        case BodyPart::Head:
            return head;
        case BodyPart::Leg:
            return leg;
        default:
            return body;
    }
}

const std::vector<SoldierTemplate>& SoldierTemplates() {
    return SoldierKinds::Get().templates;
}

// Gives a pointer into the kept kinds, or null when no template has exactly this name, so callers
// test it before use. It holds until the next Reset.
const SoldierTemplate* FindSoldierTemplate(const std::string& name) {
    for (const auto& t : SoldierTemplates())
        if (t.name == name) return &t;
    return nullptr;
}

// The kind is copied into the recipe, which can therefore be kept after the kinds are reset.
// Weapon statistics and multipliers are not copied: they are looked up each time a soldier is
// built. The recipe makes the root first, then the bones with their hit boxes, and last the enemy
// component that is given references to them.
engine::Prefab SoldierPrefab(const SoldierTemplate& kind, AI::Behaviour behaviour, std::string name) {
    return {name, [kind, behaviour, name]() -> GameObject& {
                auto& root = GameObject::Create(name);
                root.layer = Layers::Enemies;
                root.tag = "Enemy";
                root.AddComponent<engine::Animator>().SetController(SoldierController());
                // The capsule lets shots through to the body parts inside it.
                auto& capsule = root.AddComponent<engine::CapsuleCollider>();
                // Centred at half its height, the capsule spans 0 to 1.8, which puts the root's
                // origin at the soldier's feet. The navigation agent below has the same height.
                capsule.center = {0, 0.9f, 0};
                capsule.height = 1.8f;
                capsule.radius = 0.35f;
                capsule.isTrigger = true;
                auto& body = root.AddComponent<engine::Rigidbody>();
                // The navigation agent moves the soldier, so physics must not move it as well.
                body.isKinematic = true;
                body.useGravity = false;
                root.AddComponent<engine::AudioSource>().spatialBlend = 1;
                auto& agent = root.AddComponent<engine::NavMeshAgent>();
                agent.radius = 0.4f;
                agent.height = 1.8f;
                agent.stoppingDistance = 0.5f;
                agent.acceleration = 8;
                agent.angularSpeed = 360;

                // Collects what can be worn, in the bone table's order: the spine comes before the
                // head, so the vest is entry 0 and the helmet entry 1. RagdollPrefab fills its own
                // list by the same walk, so one index means the same piece in both.
                std::vector<engine::Ref<GameObject>> visible;
                for (const Bone& bone : kBones) {
                    auto& b = GameObject::Create(bone.name, &root.transform);
                    b.transform.SetLocalPosition(bone.at);
                    AddBoneModel(b.transform, bone);
                    // The hit box has an object of its own under the bone, so that it can be on
                    // the body parts' layer without moving the bone there.
                    auto& part = GameObject::Create(std::string(bone.name) + "Part", &b.transform);
                    part.layer = Layers::BodyParts;
                    part.AddComponent<engine::BoxCollider>().size = bone.size;
                    auto& damage = part.AddComponent<Korvane::AI::DamageManager>();
                    damage.currentPart = bone.part;
                    damage.damageMultiplier = SoldierKinds::Get().Multiplier(bone.part);
                    if (bone.part == BodyPart::Head) {
                        auto& helmet = AddWearable(b.transform, true);
                        // Made for every kind and only switched off for those without one; leaving
                        // it out would make the list shorter than the ragdoll's.
                        helmet.SetActive(kind.helmet);
                        visible.emplace_back(&helmet);
                    } else if (std::string(bone.name) == "Spine") {
                        // The kind has no flag for the vest, so it stays switched on.
                        visible.emplace_back(&AddWearable(b.transform, false));
                    }
                }
                auto& aim = GameObject::Create("AimPoint", &root.transform);
                aim.transform.SetLocalPosition({0, 1.5f, 0.3f});
                auto& text = GameObject::Create("HealthText", &root.transform);
                text.transform.SetLocalPosition({0, 2.1f, 0});
                auto& mesh = text.AddComponent<engine::TextMesh3D>();
                mesh.color = ColorOf(Look::DamageNumber);
                mesh.characterSize = 0.2f;
                text.SetActive(false);

                auto& weapons = GameObject::Create("Weapons", &root.transform);
                auto& enemy = root.AddComponent<Korvane::AI::Enemy>();
                enemy.currentBehavior = behaviour;
                // The first state follows from the behaviour: an aggressive soldier starts in
                // PETROL, any other in IDLE.
                enemy.currentState =
                    behaviour == AI::Behaviour::AggressiveAttack ? AI::State::PETROL : AI::State::IDLE;
                enemy.startWeapon = kind.startWeapon;
                enemy.aimPoint = &aim.transform;
                enemy.currentHealth = kind.health;
                enemy.useGrenadeInCover = kind.useGrenadeInCover;
                enemy.coverLayerMask = 1 << SoldierLayers::CoverPoints;
                enemy.healthText = &mesh;
                enemy.hitSound = engine::AudioClip::Create("enemy_hit", 0.3f);
                enemy.deathSound = engine::AudioClip::Create("enemy_death", 1.0f);
                enemy.onDeathDropList = kind.drops;
                enemy.bodyParts = visible;
                // The weapons keep the order of the kind's list, so the first firearm listed is
                // heavyWeapons[0]. The knife and the grenade below are made for every kind in
                // fields of their own; naming one among the firearms would give the soldier a
                // second copy.
                for (WeaponType type : kind.firearms)
                    enemy.heavyWeapons.emplace_back(&AddWeapon(weapons, type));
                enemy.knifeWeapon = &AddWeapon(weapons, WeaponType::Knife);
                enemy.GrenadeWeapon = &AddWeapon(weapons, WeaponType::Grenade);
                return root;
            }};
}

// Has the soldier's bones at the same local places and under the same names, so a pose can be
// carried from one to the other bone by bone. Here each bone has a solid collider and a body of
// its own, where the soldier has one kinematic body at its root.
engine::Prefab RagdollPrefab() {
    return {"EnemyRagdoll", []() -> GameObject& {
                auto& root = GameObject::Create("EnemyRagdoll");
                root.layer = Layers::Enemies;
                auto& ragdoll = root.AddComponent<Korvane::AI::RagdollSettings>();
                for (const Bone& bone : kBones) {
                    auto& b = GameObject::Create(bone.name, &root.transform);
                    b.layer = Layers::Enemies;
                    b.transform.SetLocalPosition(bone.at);
                    AddBoneModel(b.transform, bone);
                    b.AddComponent<engine::BoxCollider>().size = bone.size;
                    auto& rb = b.AddComponent<engine::Rigidbody>();
                    // The head weighs 4 and each of the other four bones 10, so the whole ragdoll
                    // comes to 44.
                    rb.mass = bone.part == BodyPart::Head ? 4.0f : 10.0f;
                    rb.drag = 0.2f;
                    rb.angularDrag = 0.5f;
                    if (bone.part == BodyPart::Head || std::string(bone.name) == "Spine") {
                        auto& part = AddWearable(b.transform, bone.part == BodyPart::Head);
                        // Both pieces start hidden, whatever the soldier wore, and are reached
                        // through the list, vest first and then helmet.
                        part.SetActive(false);
                        ragdoll.bodyParts.emplace_back(&part);
                    }
                }
                return root;
            }};
}

engine::Prefab TracerPrefab() {
    return {"Bullet", []() -> GameObject& {
                auto& root = GameObject::Create("Bullet");
                root.layer = Layers::IgnoreRaycast;
                auto& rb = root.AddComponent<engine::Rigidbody>();
                rb.useGravity = false;
                auto& trigger = root.AddComponent<engine::SphereCollider>();
                trigger.radius = 0.05f;
                // A trigger reports what it meets without pushing it, and with gravity off the
                // tracer keeps a straight line.
                trigger.isTrigger = true;
                AddModel(root.transform, Look::Tracer, engine::PrimitiveType::Box, {}, {0.03f, 0.03f, 0.4f});
                return root;
            }};
}

engine::Prefab GrenadePrefab() {
    return {
        "Grenade", []() -> GameObject& {
            auto& root = GameObject::Create("Grenade");
            root.layer = Layers::IgnoreRaycast;
            root.AddComponent<engine::Rigidbody>().mass = 0.4f;
            // Solid, unlike the tracer's trigger, so the grenade can come to rest on the ground.
            // The radius of 0.08 is half the model's 0.16, so it lies where it is seen to lie.
            root.AddComponent<engine::SphereCollider>().radius = 0.08f;
            root.AddComponent<engine::AudioSource>().spatialBlend = 1;
            AddModel(root.transform, Look::Grenade, engine::PrimitiveType::Sphere, {}, {0.16f, 0.16f, 0.16f});
            return root;
        }};
}

// Sound and picture only: nothing here collides or does damage, so whatever sets it off must deal
// the damage itself. The pool and the player's rocket both use it.
engine::Prefab ExplosionPrefab() {
    return {"ExplosionParticle", []() -> GameObject& {
                auto& root = GameObject::Create("ExplosionParticle");
                root.AddComponent<engine::AudioSource>().spatialBlend = 1;
                AddModel(root.transform, Look::Explosion, engine::PrimitiveType::Sphere, {}, {3, 3, 3});
                return root;
            }};
}

engine::Prefab MysteryBoxPrefab() {
    return {"PickUpItem", []() -> GameObject& {
                auto& root = GameObject::Create("PickUpItem");
                root.layer = Layers::Pickups;
                auto& trigger = root.AddComponent<engine::BoxCollider>();
                trigger.size = {0.8f, 0.8f, 0.8f};
                // Raised by half its height, so the box stands on the object's origin and reaches
                // from 0 to 0.8.
                trigger.center = {0, 0.4f, 0};
                trigger.isTrigger = true;
                // Taken apart by the player like any container; waits inactive in the pool.
                AddPickUpItem(root, Korvane::Inventory::PickUpItem::ModelType::MysteryBox);
                root.SetActive(false);
                return root;
            }};
}

Korvane::AI::PoolingManager& BuildPool(int soldiers) {
    using Korvane::AI::PoolObjectType;
    // The pools fill as the manager wakes, so it must not wake before they are set.
    engine::BuildScope scope;
    auto& go = GameObject::Create("PoolingManager");
    auto& pool = go.AddComponent<Korvane::AI::PoolingManager>();
    const SoldierTemplate& wave = *FindSoldierTemplate("Assault");
    pool.pools = {
        {"Tracers", PoolObjectType::Bullet, TracerPrefab(), 20, {}},
        {"Grenades", PoolObjectType::Grenade, GrenadePrefab(), 4, {}},
        {"Explosions", PoolObjectType::ExplosionParticle, ExplosionPrefab(), 4, {}},
        {"Mystery boxes", PoolObjectType::PickUpItem, MysteryBoxPrefab(), 6, {}},
        {"Ragdolls", PoolObjectType::EnemyRagdoll, RagdollPrefab(), 6, {}},
        {"Soldiers",
         PoolObjectType::Enemy,
         SoldierPrefab(wave, AI::Behaviour::AggressiveAttack, "Enemy"),
         soldiers,
         {}},
    };
    // The scope ends as the function returns, so the manager can wake from here on with its pools
    // already set.
    return pool;
}

}  // namespace korvane::content
