/*
 * Keeps one weapon of a fixed slot list in hand. Start, ChangeWeapon and the next and previous
 * steps all end in SelectWeapon, which activates the slot's object and starts the timed switch.
 * Update turns held next and previous inputs into single steps, and passes a held grenade input to
 * the grenade weapon's own Fire. It does nothing until input is set, directly or by Resolve.
 */
#include "platform/fpskit/weapon_manager.h"

#include <string>

#include "platform/fpskit/camera_control.h"
#include "platform/runtime/log.h"

namespace engine::fps {

void WeaponManager::Awake() {
    if (!weaponPivot) weaponPivot = &transform;
    Resolve();
}

void WeaponManager::Start() {
    Resolve();
    // A weapon taken before Start has already set currentSlot, which keeps the initial slot from
    // replacing it.
    if (currentSlot < 0) SelectWeapon(initialSlot);
}

// Fills just the references still empty, so ones set beforehand survive and it can run again.
void WeaponManager::Resolve() {
    auto* control = GetComponentInParent<CameraControl>();
    if (!control) return;
    if (!input) input = control->Input();
    if (!vitals) vitals = control->Vitals();
    if (!look) look = control->Look();
    if (!cameraTransform) cameraTransform = &control->transform;
}

Transform* WeaponManager::ViewTransform() {
    if (!cameraTransform) Resolve();
    return cameraTransform ? cameraTransform.Get() : &transform;
}

WeaponBehaviour* WeaponManager::WeaponAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) return nullptr;
    return weaponOrder[slot].Get();
}

int WeaponManager::CarriedCount() const {
    int carried = 0;
    for (std::size_t i = 1; i < weaponOrder.size(); ++i)
        if (weaponOrder[i] && weaponOrder[i]->have) ++carried;
    return carried;
}

bool WeaponManager::IsFull() const {
    return CarriedCount() >= maxWeapons;
}

void WeaponManager::ChangeWeapon(int slot, int ammo) {
    WeaponBehaviour* weapon = WeaponAt(slot);
    if (!weapon) {
        Log::Error("WeaponManager.ChangeWeapon: no weapon in slot " + std::to_string(slot));
        return;
    }
    weapon->have = true;
    // A negative amount is dropped, but the weapon is still marked carried and selected.
    if (ammo < 0)
        Log::Error("WeaponManager.ChangeWeapon: negative ammunition " + std::to_string(ammo) + " ignored");
    else
        weapon->reserve += ammo;
    SelectWeapon(slot);
}

void WeaponManager::SetGrenade(int count) {
    WeaponBehaviour* grenade = grenadeWeapon.Get();
    if (!grenade) {
        Log::Error("WeaponManager.SetGrenade: there is no grenade weapon");
        return;
    }
    // The count is added to what is left, and a negative one takes away: 2 with -5 gives 0, which
    // also clears have.
    grenade->ammo = std::max(grenade->ammo + count, 0);
    grenade->have = grenade->ammo > 0;
    grenadeCountChanged.Invoke(grenade->ammo);
}

void WeaponManager::SelectWeapon(int slot) {
    // An empty list still accepts slot 0, so being unarmed needs no weapons at all.
    if (slot < 0 || slot >= std::max(static_cast<int>(weaponOrder.size()), 1)) {
        Log::Error("WeaponManager.SelectWeapon: slot " + std::to_string(slot) + " is out of range");
        return;
    }
    // A routine left from an earlier switch would raise the new weapon too soon: with 0.5 s
    // switches begun at 0 and 0.3, at 0.5 instead of 0.8.
    StopCoroutine(switch_);
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i)
        if (WeaponBehaviour* w = weaponOrder[i].Get()) w->gameObject.SetActive(i == slot);
    currentSlot = slot;
    currentWeapon = WeaponAt(slot);
    unarmed = slot == WeaponSlot::Unarmed || !currentWeapon;
    switching = false;
    if (currentWeapon) currentWeapon->hidden = false;
    // A switch needs this object's routine; without it the weapon is ready at once.
    if (switchTime > 0 && IsActiveAndEnabled()) {
        switching = true;
        if (currentWeapon) currentWeapon->hidden = true;
        switch_ = StartCoroutine(FinishSwitch());
    }
}

Routine WeaponManager::FinishSwitch() {
    co_await Seconds(switchTime);
    switching = false;
    if (currentWeapon) currentWeapon->hidden = false;
}

void WeaponManager::Step(int direction) {
    int count = static_cast<int>(weaponOrder.size());
    if (count < 2) return;
    // With 9 slots the ring is 1 to 8. Forward from 8 gives (8 - 1 + 1) % 8 + 1 = 1; backward from
    // 1 gives -1, lifted to 7, so slot 8. Unarmed, 0 makes the first forward step land on 1, and
    // count makes the first backward one land on 8.
    int from = currentSlot < 1 ? (direction > 0 ? 0 : count) : currentSlot;
    for (int n = 1; n < count; ++n) {
        // Slots 1..count-1 in a ring.
        int slot = ((from - 1 + direction * n) % (count - 1) + (count - 1)) % (count - 1) + 1;
        WeaponBehaviour* w = WeaponAt(slot);
        if (w && w->have) {
            if (slot != currentSlot) SelectWeapon(slot);
            return;
        }
    }
}

void WeaponManager::SelectNext() {
    Step(1);
}
void WeaponManager::SelectPrevious() {
    Step(-1);
}

bool WeaponManager::ThrowGrenade() {
    WeaponBehaviour* grenade = grenadeWeapon.Get();
    if (!grenade || switching) return false;
    if (!grenade->Fire()) return false;
    grenadeCountChanged.Invoke(grenade->ammo);
    return true;
}

void WeaponManager::Update() {
    InputSource* in = input.Get();
    if (!in) return;
    if (in->selectNextPress && !nextHeld_) SelectNext();
    if (in->selectPrevPress && !prevHeld_) SelectPrevious();
    nextHeld_ = in->selectNextPress;
    prevHeld_ = in->selectPrevPress;
    if (in->grenadeHold) ThrowGrenade();
}

}  // namespace engine::fps
