#pragma once
// How each kind of thing looks. Simple shapes and colours are the art, and every colour is
// chosen in the one table in looks.cpp: add a row there for a new kind of thing rather than
// writing a colour where it is built.

#include <string>

#include "platform/render/mesh.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {
class Camera;
class MeshRenderer;
class ParticleSystem;
namespace fps {
class WeaponManager;
}
}  // namespace engine

namespace korvane::content {

enum class Look {
    Sky,
    Sun,
    Ground,
    PlayerBody,
    Pistol,
    SubMachineGun,
    Rifle,
    Shotgun,
    SniperRifle,
    Launcher,
    Knife,
    Grenade,
    Target,
    DamageZone,
    BlockSparks,
    CurrencyBurst,
    MenuSky,
    MenuGround,
    MenuCrate,
    LoadingSky,
    Airplane,
    SkyDiver,
    Canopy,
    Passenger,
    FlightPath,
    Street,
    BuildingWall,
    Roof,
    GardenWall,
    Fence,
    Crate,
    PoolWater,
    SoldierUniform,
    SoldierSkin,
    Helmet,
    Vest,
    Tracer,
    Explosion,
    MysteryBox,
    DamageNumber,
    Rocket,
    CoverMarker,
    CoverPathStart,
    LootBox,
    LootBag,
    Door,
    Skin,
    Underpants,
    Pants,
    Trousers,
    Sandals,
    Boots,
    Sneakers,
    Wig,
    Cap,
    CombatHelmet,
    Shirt,
    Jacket,
    Glasses,
    Mask,
    Backpack,
    Bottle,
    Bomb,
    BombIndicator,
    Hostage,
    HostageMarker,
    PlantingPoint,
    Keypad,
    BombTimer,
    Count
};

struct LookEntry {
    Look look;
    const char* name;
    engine::Color color;
    bool unlit;  // reads the same in any light (markers, effects, hazards)
};

const LookEntry& LookOf(Look look);
engine::Color ColorOf(Look look);

// A child object on the parent's layer with a primitive of `size` metres, named `name` or
// else after the parent ("Target" gets "TargetModel").
engine::MeshRenderer& AddModel(engine::Transform& parent, Look look, engine::PrimitiveType shape,
                               engine::Vector3 localPosition, engine::Vector3 size,
                               const std::string& name = "");
// A weapon of an item kind as it lies on the ground, centred on the parent and named `name`;
// none for a kind with no weapon model.
engine::MeshRenderer* AddGroundWeaponModel(engine::Transform& parent, int inventoryType,
                                           const std::string& name);
// The scene's main camera on `object`, clearing to the look's colour.
engine::Camera& AddMainCamera(engine::GameObject& object, Look sky);
// The level's sun.
void AddSun();
// A first-person model in front of the camera for every weapon the manager holds.
void AddWeaponViewModels(engine::fps::WeaponManager& weapons);
// A short burst effect, emitted on demand (rate is what a block emits at once).
engine::ParticleSystem& AddSparks(engine::GameObject& object, Look look);
// Coins sprayed over the menu's canvas, in canvas units.
engine::ParticleSystem& AddCurrencyBurst(engine::GameObject& object);
// A floor and a few crates in front of the menu's camera, behind its screens.
void AddMenuBackdrop(engine::Camera& camera);

}  // namespace korvane::content
