/*
 * Turns a look, an enum value, into what is seen: coloured primitive meshes, a camera background,
 * a light or a particle setup. One constant table holds the colours and is indexed by the enum
 * value, with its row order proven at compile time. A second table maps inventory kinds to a look,
 * a shape and a size, and serves both the weapon in the hand and the one on the ground. Both
 * weapon paths end in AddModel, which creates a child object and gives it a renderer. Nothing here
 * remembers what was created, so a repeated call adds a second copy.
 */
#include "content/looks.h"

#include <array>

#include "core/generic.h"
#include "platform/fpskit/weapon_behaviour.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace korvane::content {

namespace {

using engine::Color;
using engine::PrimitiveType;
using engine::Vector3;

// The position of a row is its key, so a new look needs its row at the same place as in the enum.
// A fourth byte is alpha: the damage zone's 110 of 255 is about 0.43. The closing flag is the
// unlit setting, which AddModel copies to the material; the camera, the light and the particles
// below take the colour alone.
constexpr std::array<LookEntry, static_cast<std::size_t>(Look::Count)> kLooks = {{
    {Look::Sky, "sky", Color::FromBytes(132, 176, 214), false},
    {Look::Sun, "sun", Color::FromBytes(255, 244, 220), false},
    {Look::Ground, "ground", Color::FromBytes(118, 128, 92), false},
    {Look::PlayerBody, "player body", Color::FromBytes(64, 92, 140), false},
    {Look::Pistol, "pistol", Color::FromBytes(58, 58, 62), false},
    {Look::SubMachineGun, "sub-machine gun", Color::FromBytes(44, 48, 52), false},
    {Look::Rifle, "rifle", Color::FromBytes(96, 74, 52), false},
    {Look::Shotgun, "shotgun", Color::FromBytes(110, 66, 40), false},
    {Look::SniperRifle, "sniper rifle", Color::FromBytes(70, 84, 60), false},
    {Look::Launcher, "launcher", Color::FromBytes(78, 96, 58), false},
    {Look::Knife, "knife", Color::FromBytes(190, 194, 200), false},
    {Look::Grenade, "grenade", Color::FromBytes(60, 90, 50), false},
    {Look::Target, "shooting target", Color::FromBytes(230, 120, 40), false},
    {Look::DamageZone, "damage zone", Color::FromBytes(220, 40, 40, 110), true},
    {Look::BlockSparks, "block sparks", Color::FromBytes(255, 220, 120), true},
    {Look::CurrencyBurst, "currency burst", Color::FromBytes(255, 200, 40), true},
    {Look::MenuSky, "menu sky", Color::FromBytes(28, 34, 48), false},
    {Look::MenuGround, "menu ground", Color::FromBytes(52, 56, 50), false},
    {Look::MenuCrate, "menu crate", Color::FromBytes(140, 110, 70), false},
    {Look::LoadingSky, "loading", Color::FromBytes(0, 0, 0), false},
    {Look::Airplane, "airplane", Color::FromBytes(168, 172, 160), false},
    {Look::SkyDiver, "sky diver", Color::FromBytes(200, 96, 36), false},
    {Look::Canopy, "canopy", Color::FromBytes(226, 62, 58), false},
    {Look::Passenger, "passenger", Color::FromBytes(92, 104, 78), false},
    {Look::FlightPath, "flight path", Color::FromBytes(250, 230, 90), true},
    {Look::Street, "street", Color::FromBytes(70, 70, 74), false},
    {Look::BuildingWall, "building wall", Color::FromBytes(196, 180, 150), false},
    {Look::Roof, "roof", Color::FromBytes(140, 64, 48), false},
    {Look::GardenWall, "garden wall", Color::FromBytes(150, 146, 138), false},
    {Look::Fence, "fence", Color::FromBytes(120, 92, 60), false},
    {Look::Crate, "crate", Color::FromBytes(156, 120, 72), false},
    {Look::PoolWater, "pool water", Color::FromBytes(40, 120, 200, 200), false},
    {Look::SoldierUniform, "soldier uniform", Color::FromBytes(92, 100, 64), false},
    {Look::SoldierSkin, "soldier skin", Color::FromBytes(210, 168, 130), false},
    {Look::Helmet, "helmet", Color::FromBytes(70, 78, 52), false},
    {Look::Vest, "vest", Color::FromBytes(52, 56, 48), false},
    {Look::Tracer, "tracer", Color::FromBytes(255, 230, 140), true},
    {Look::Explosion, "explosion", Color::FromBytes(255, 140, 40, 200), true},
    {Look::MysteryBox, "mystery box", Color::FromBytes(230, 190, 40), false},
    {Look::DamageNumber, "damage number", Color::FromBytes(240, 40, 30), true},
    {Look::Rocket, "rocket", Color::FromBytes(120, 124, 96), false},
    {Look::CoverMarker, "cover marker", Color::FromBytes(70, 200, 230, 160), true},
    {Look::CoverPathStart, "cover path start", Color::FromBytes(70, 200, 230, 90), true},
    {Look::LootBox, "supply box", Color::FromBytes(60, 110, 70), false},
    {Look::LootBag, "bag", Color::FromBytes(110, 84, 56), false},
    {Look::Door, "door", Color::FromBytes(92, 60, 36), false},
    {Look::Skin, "skin", Color::FromBytes(224, 180, 142), false},
    {Look::Underpants, "boxer pants", Color::FromBytes(230, 230, 236), false},
    {Look::Pants, "pants", Color::FromBytes(60, 70, 110), false},
    {Look::Trousers, "trousers", Color::FromBytes(96, 92, 70), false},
    {Look::Sandals, "sandals", Color::FromBytes(150, 110, 70), false},
    {Look::Boots, "boots", Color::FromBytes(50, 40, 32), false},
    {Look::Sneakers, "sneakers", Color::FromBytes(236, 236, 236), false},
    {Look::Wig, "wig", Color::FromBytes(200, 170, 60), false},
    {Look::Cap, "cap", Color::FromBytes(180, 40, 40), false},
    {Look::CombatHelmet, "combat helmet", Color::FromBytes(84, 96, 64), false},
    {Look::Shirt, "shirt", Color::FromBytes(200, 200, 150), false},
    {Look::Jacket, "jacket", Color::FromBytes(70, 60, 50), false},
    {Look::Glasses, "glasses", Color::FromBytes(20, 20, 24), false},
    {Look::Mask, "mask", Color::FromBytes(40, 44, 40), false},
    {Look::Backpack, "backpack", Color::FromBytes(90, 100, 70), false},
    {Look::Bottle, "drink bottle", Color::FromBytes(120, 190, 230, 200), false},
    {Look::Bomb, "bomb", Color::FromBytes(60, 60, 55), false},
    {Look::BombIndicator, "bomb indicator", Color::FromBytes(255, 30, 20), true},
    {Look::Hostage, "hostage", Color::FromBytes(235, 200, 150), false},
    {Look::HostageMarker, "hostage marker", Color::FromBytes(60, 200, 255), true},
    {Look::PlantingPoint, "planting point", Color::FromBytes(255, 200, 0, 160), true},
    {Look::Keypad, "keypad", Color::FromBytes(40, 150, 70), false},
    {Look::BombTimer, "bomb timer", Color::FromBytes(255, 80, 40), true},
}};

// Runs in the compiler only, which is why the table has to be constexpr. Swapping the rows of
// Pistol and Rifle, for example, makes both indices differ from their enum values and stops the
// build, instead of showing one with the other's colour.
constexpr bool InOrder() {
    for (std::size_t i = 0; i < kLooks.size(); ++i)
        if (static_cast<std::size_t>(kLooks[i].look) != i) return false;
    return true;
}
static_assert(InOrder(), "one row per look, in the order of the enum");

// What a weapon looks like in the hand: a shape of a size held at a spot in front of the eye.
struct ViewModel {
    // Compared as an int, since the weapons carry their inventory type as a plain number.
    Korvane::Generic::InventoryType kind;
    Look look;
    PrimitiveType shape;
    // Becomes the local scale, so it is measured in the parent's units. For a cylinder Y is the
    // length, before the model is turned.
    Vector3 size;
};

// Searched from the top by kind, so the order of the rows has no meaning as long as each kind
// appears once. Ak47 and M4 share the rifle look and differ only in length, 0.7 against 0.65. A
// kind without a row gets no model and no error.
constexpr ViewModel kViewModels[] = {
    {Korvane::Generic::InventoryType::Knife, Look::Knife, PrimitiveType::Box, {0.02f, 0.04f, 0.3f}},
    {Korvane::Generic::InventoryType::M1911, Look::Pistol, PrimitiveType::Box, {0.05f, 0.12f, 0.2f}},
    {Korvane::Generic::InventoryType::ShotGun, Look::Shotgun, PrimitiveType::Box, {0.07f, 0.09f, 0.75f}},
    {Korvane::Generic::InventoryType::MP5, Look::SubMachineGun, PrimitiveType::Box, {0.06f, 0.12f, 0.45f}},
    {Korvane::Generic::InventoryType::Ak47, Look::Rifle, PrimitiveType::Box, {0.06f, 0.12f, 0.7f}},
    {Korvane::Generic::InventoryType::M4, Look::Rifle, PrimitiveType::Box, {0.06f, 0.12f, 0.65f}},
    {Korvane::Generic::InventoryType::Sniper, Look::SniperRifle, PrimitiveType::Box, {0.06f, 0.11f, 0.95f}},
    {Korvane::Generic::InventoryType::RPG_7, Look::Launcher, PrimitiveType::Cylinder, {0.1f, 0.5f, 0.1f}},
    {Korvane::Generic::InventoryType::HE_Grenade,
     Look::Grenade,
     PrimitiveType::Sphere,
     {0.08f, 0.08f, 0.08f}},
};

// Right of and below the eye, far enough ahead to clear the near plane.
constexpr Vector3 kHeldAt{0.22f, -0.2f, 0.6f};

// Hangs the model on the weapon's own transform, so it moves along with the weapon. A weapon whose
// type matches no row is left as it was.
void AddViewModel(engine::fps::WeaponBehaviour& weapon) {
    for (const ViewModel& m : kViewModels) {
        if (static_cast<int>(m.kind) != weapon.inventoryType) continue;
        auto& model =
            AddModel(weapon.transform, m.look, m.shape, kHeldAt, m.size, weapon.gameObject.name + "Model");
        // A launcher tube lies along the view.
        if (m.shape == PrimitiveType::Cylinder) model.transform.SetLocalEulerAngles({90, 0, 0});
        // One model per weapon is enough; the rest of the table need not be searched.
        return;
    }
}

}  // namespace

// Uses the same rows as the models in the hand, so a weapon keeps its colour, shape and size when
// it lies on the ground. The result is null for a type without a row, and the caller has to check
// for that before using it.
engine::MeshRenderer* AddGroundWeaponModel(engine::Transform& parent, int inventoryType,
                                           const std::string& name) {
    for (const ViewModel& m : kViewModels) {
        if (static_cast<int>(m.kind) != inventoryType) continue;
        // Lying flat just above the ground, a tube on its side.
        auto& model = AddModel(parent, m.look, m.shape, {0, 0.1f, 0}, m.size, name);
        // A quarter turn about X brings the cylinder's length from Y to Z; without it the tube
        // would stand upright.
        if (m.shape == PrimitiveType::Cylinder) model.transform.SetLocalEulerAngles({90, 0, 0});
        return &model;
    }
    return nullptr;
}

// Constant time, because the enum value is the index. The look must be a real entry below
// Look::Count, as the index is not checked. The reference points into the constant table and stays
// valid for the whole run.
const LookEntry& LookOf(Look look) {
    return kLooks[static_cast<std::size_t>(look)];
}

engine::Color ColorOf(Look look) {
    return LookOf(look).color;
}

// An empty name falls back to the parent's name, so a parent called "Door" gets a child
// "DoorModel". Position and size are local, so a scaled or rotated parent affects the model as
// well.
engine::MeshRenderer& AddModel(engine::Transform& parent, Look look, PrimitiveType shape,
                               Vector3 localPosition, Vector3 size, const std::string& name) {
    auto& go = engine::GameObject::Create(name.empty() ? parent.gameObject.name + "Model" : name, &parent);
    // Copied explicitly so the model is on the same layer as the object it depicts. It is read
    // once, so a later change of the parent's layer does not reach the model.
    go.layer = parent.gameObject.layer;
    go.transform.SetLocalPosition(localPosition);
    go.transform.SetLocalScale(size);
    auto& renderer = go.AddComponent<engine::MeshRenderer>();
    renderer.shape = shape;
    renderer.material.color = ColorOf(look);
    renderer.material.unlit = LookOf(look).unlit;
    return renderer;
}

// The sky is only a background colour here; no geometry is made for it. The tag marks the object
// as the main camera, so a scene should give it to one object.
engine::Camera& AddMainCamera(engine::GameObject& object, Look sky) {
    object.tag = engine::Camera::kMainTag;
    auto& camera = object.AddComponent<engine::Camera>();
    camera.backgroundColor = ColorOf(sky);
    return camera;
}

// Each call creates another light, and two would brighten the scene twice. AddMenuBackdrop already
// calls this, so a scene using the backdrop must not add its own.
void AddSun() {
    auto& go = engine::GameObject::Create("Sun");
    // Pitched 50 degrees down and turned 30 degrees aside, so the faces of a box are lit
    // unequally. A directional light needs no position.
    go.transform.SetRotation(engine::Quaternion::Euler(50, -30, 0));
    auto& sun = go.AddComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.color = ColorOf(Look::Sun);
    sun.intensity = 1.1f;
}

// Call it after the weapon slots are filled, since it sees only the weapons present at that
// moment. Empty slots are skipped, and the grenade has a slot of its own outside the order.
void AddWeaponViewModels(engine::fps::WeaponManager& weapons) {
    for (auto& weapon : weapons.weaponOrder)
        if (weapon) AddViewModel(*weapon.Get());
    if (weapons.grenadeWeapon) AddViewModel(*weapons.grenadeWeapon.Get());
}

// Does not start by itself: whoever adds the sparks has to play them.
engine::ParticleSystem& AddSparks(engine::GameObject& object, Look look) {
    auto& sparks = object.AddComponent<engine::ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.emissionRate = 12;
    sparks.startLifetime = 0.35f;
    sparks.startSpeed = 4;
    sparks.startSize = 0.05f;
    sparks.endSize = 0.01f;
    sparks.coneAngle = 60;
    sparks.gravityModifier = 1;
    sparks.startColor = ColorOf(look);
    // Same colour with zero alpha, so a spark fades out without shifting towards another hue.
    sparks.endColor = {sparks.startColor.r, sparks.startColor.g, sparks.startColor.b, 0};
    return sparks;
}

engine::ParticleSystem& AddCurrencyBurst(engine::GameObject& object) {
    auto& burst = object.AddComponent<engine::ParticleSystem>();
    burst.playOnAwake = false;
    // With no steady emission and no automatic start, particles appear only when the caller emits
    // them.
    burst.emissionRate = 0;
    burst.startLifetime = 0.8f;
    // Speed and size are far larger than the 4 and 0.05 of AddSparks, so the two setups do not
    // suit objects of the same scale.
    burst.startSpeed = 600;
    burst.startSize = 28;
    burst.endSize = 12;
    burst.coneAngle = 180;
    burst.gravityModifier = 60;
    burst.startColor = ColorOf(Look::CurrencyBurst);
    burst.endColor = {burst.startColor.r, burst.startColor.g, burst.startColor.b, 0};
    return burst;
}

// Moves the given camera as well as building the scene. From height 1.6 at z -6, a pitch of 8
// degrees drops the view by about 1.4 over 10 units, so its centre passes just above the floor
// near the first crate.
void AddMenuBackdrop(engine::Camera& camera) {
    camera.transform.SetPosition({0, 1.6f, -6});
    camera.transform.SetRotation(engine::Quaternion::Euler(8, 0, 0));
    auto& backdrop = engine::GameObject::Create("MenuBackdrop");
    AddModel(backdrop.transform, Look::MenuGround, PrimitiveType::Plane, {}, {4, 1, 4}, "Floor");
    // Y is half the edge length, which makes each crate rest on the floor: 0.6 gives a cube of 1.2
    // reaching from 0 to 1.2. Changing Y therefore resizes the crate too.
    const Vector3 crates[] = {{-3, 0.6f, 4}, {2.5f, 0.5f, 6}, {3.6f, 0.4f, 4.5f}};
    for (Vector3 at : crates)
        AddModel(backdrop.transform, Look::MenuCrate, PrimitiveType::Box, at, Vector3::One() * (at.y * 2),
                 "Crate");
    AddSun();
}

}  // namespace korvane::content
