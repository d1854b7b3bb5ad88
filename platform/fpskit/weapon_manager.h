#pragma once
// The player's weapons in their fixed slot order and the one in hand: taking a weapon
// (ChangeWeapon), next and previous on the input's presses with a switch delay during which
// the new weapon is lowered, grenades (counted and thrown while the grenade input is held).

#include <vector>

#include "platform/fpskit/input_source.h"
#include "platform/fpskit/interface_ref.h"
#include "platform/fpskit/look_target.h"
#include "platform/fpskit/player_vitals.h"
#include "platform/fpskit/weapon_behaviour.h"
#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"

namespace engine::fps {

// Positions in WeaponManager::weaponOrder; the game's items name weapons by these numbers.
namespace WeaponSlot {
inline constexpr int Unarmed = 0;
inline constexpr int Knife = 1;
inline constexpr int M1911 = 2;
inline constexpr int ShotGun = 3;
inline constexpr int MP5 = 4;
inline constexpr int Ak47 = 5;
inline constexpr int M4 = 6;
inline constexpr int Sniper = 7;
inline constexpr int RPG_7 = 8;
inline constexpr int Count = 9;
}  // namespace WeaponSlot

class WeaponManager : public Behaviour {
public:
    // By slot; the unarmed slot may hold none. Only the current weapon's object is active.
    std::vector<Ref<WeaponBehaviour>> weaponOrder;
    Ref<WeaponBehaviour> grenadeWeapon;  // its ammo counts the grenades

    Ref<WeaponBehaviour> currentWeapon;
    int currentSlot = -1;                   // none selected yet
    int initialSlot = WeaponSlot::Unarmed;  // selected at start when nothing was
    Ref<Transform> weaponPivot;             // this object's transform unless set
    bool switching = false;
    float switchTime = 0.5f;
    bool unarmed = true;
    int maxWeapons = WeaponSlot::Count;  // carried weapons (besides unarmed) that make it full

    // The camera control's player, look and camera above this object unless set.
    InterfaceRef<InputSource> input;
    InterfaceRef<PlayerVitals> vitals;
    InterfaceRef<LookTarget> look;
    Ref<Transform> cameraTransform;  // where shots start and look

    // The grenade count after every change, for the counter on the screen.
    Event<int> grenadeCountChanged;

    // Marks the slot's weapon carried, adds ammo to its reserve and switches to it (a switch
    // under way is dropped).
    void ChangeWeapon(int slot, int ammo);
    void SetGrenade(int count);
    void SelectWeapon(int slot);
    // The next (previous) carried weapon after the current one, wrapping; unarmed is skipped.
    void SelectNext();
    void SelectPrevious();
    bool ThrowGrenade();
    bool IsFull() const;
    int CarriedCount() const;
    WeaponBehaviour* WeaponAt(int slot) const;
    Transform* ViewTransform();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Resolve();
    void Step(int direction);
    Routine FinishSwitch();
    RoutineHandle switch_;
    bool nextHeld_ = false;
    bool prevHeld_ = false;
};

}  // namespace engine::fps
