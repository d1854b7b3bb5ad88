/*
 * Listens to the inventory's two events while enabled and routes each item kind to the part of the
 * game it affects. A use is tried as a weapon first, then as a garment, and what remains goes
 * through a switch to the player's vitals or the level's stock. A pick matters only for the lock
 * key. The level controller is looked up on each event and supplies the player, input and game
 * data, and a missing player or input skips only its own effect.
 */
#include "inventory/player_inventory_action.h"

#include "core/game_controller.h"
#include "core/game_data.h"
#include "inventory/inventory_detail.h"
#include "inventory/inventory_system.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/runtime/log.h"
#include "player/fps_player.h"
#include "player/input_control.h"

namespace Korvane::Inventory {

using Generic::InventoryType;

void PlayerInventoryAction::OnEnable() {
    // The first action to be enabled claims the controller's slot; a later one leaves it alone.
    if (auto* controller = GameController::Instance(); controller && !controller->ivAction)
        controller->ivAction = this;
    InventorySystem::ItemUse.Add(this, &PlayerInventoryAction::InventoryAction);
    InventorySystem::ItemPick.Add(this, &PlayerInventoryAction::InventoryAdd);
}

void PlayerInventoryAction::Start() {
    // A key kept in the bag from an earlier session opens the doors as a picked one does.
    auto* inventory = InventorySystem::Instance();
    auto* records = inventory ? inventory->inventoryDetail : nullptr;
    const Details* key = records ? records->getCurrentDetail(InventoryType::LockKey) : nullptr;
    auto* controller = GameController::Instance();
    if (key && key->amount > 0 && controller && controller->gameData) controller->gameData->SetHasKey(true);
}

void PlayerInventoryAction::OnDisable() {
    InventorySystem::ItemUse.Remove(this, &PlayerInventoryAction::InventoryAction);
    InventorySystem::ItemPick.Remove(this, &PlayerInventoryAction::InventoryAdd);
}

// InventoryAction also relies on the -1 to tell that a kind is no weapon, so real slots must not
// be negative.
int PlayerInventoryAction::WeaponSlot(InventoryType type) {
    namespace Slot = engine::fps::WeaponSlot;
    switch (type) {
        case InventoryType::Knife:
            return Slot::Knife;
        case InventoryType::M1911:
            return Slot::M1911;
        case InventoryType::ShotGun:
            return Slot::ShotGun;
        case InventoryType::MP5:
            return Slot::MP5;
        case InventoryType::Ak47:
            return Slot::Ak47;
        case InventoryType::M4:
            return Slot::M4;
        case InventoryType::Sniper:
            return Slot::Sniper;
        case InventoryType::RPG_7:
            return Slot::RPG_7;
        default:
            return -1;
    }
}

void PlayerInventoryAction::InventoryAction(InventoryType type, float ammount) {
    auto* controller = GameController::Instance();
    if (!controller) {
        engine::Log::Error("PlayerInventoryAction: no level controller for " +
                           std::string(Generic::Name(type)));
        return;
    }
    // Whole numbers for the weapon manager and the level's stock, by truncation.
    int whole = static_cast<int>(ammount);
    Player::FPSPlayer* player = controller->fpsPlayer.Get();
    Player::InputControl* input = controller->inputControl.Get();
    if (int slot = WeaponSlot(type); slot >= 0) {
        // The fraction is dropped before the value becomes a float again: 2.7 is handed over as
        // 2.0.
        controller->ChangeWeapon(slot, static_cast<float>(whole));
        return;
    }
    if (Generic::IsWearable(type)) {
        Wear(type, ammount);
        return;
    }
    switch (type) {
        case InventoryType::Drinks:
            if (input) input->DrinkAnimation();
            // Thirst and hunger take the amount with its sign flipped, so a drink of 20 arrives as
            // a change of -20; health below takes it as it is.
            if (player) player->UpdateThirst(-ammount);
            break;
        case InventoryType::Foods:
            if (input) input->DrinkAnimation();
            if (player) player->UpdateHunger(-ammount);
            break;
        case InventoryType::Shield:
            if (player) player->UseShield(ammount);
            break;
        case InventoryType::Health:
            if (player) player->UpdateHealth(ammount);
            break;
        case InventoryType::DefuseKit:
            if (controller->gameData) controller->gameData->SetDefuseKit(whole);
            break;
        case InventoryType::Bomb:
            if (controller->gameData) controller->gameData->SetBomb(whole);
            break;
        case InventoryType::HE_Grenade:
            if (player && player->PlayerWeaponsComponent)
                player->PlayerWeaponsComponent->SetGrenade(whole);
            else
                engine::Log::Error("PlayerInventoryAction: no weapon manager to give grenades to");
            break;
        // The key has no effect on use because InventoryAdd already acts when it is picked.
        default:  // FlashLight, Armor, LockKey, None
            break;
    }
}

void PlayerInventoryAction::InventoryAdd(InventoryType type, float) {
    if (type != InventoryType::LockKey) return;
    auto* controller = GameController::Instance();
    if (controller && controller->gameData) controller->gameData->SetHasKey(true);
}

void PlayerInventoryAction::OnPlayerDrinkModel(bool isActive) {
    if (drinkModel) drinkModel->SetActive(isActive);
}

// Shows the garment's model, applies its amount to the health, hides the models it replaces and
// then works out which bare body parts remain visible. A kind with no entry in itemsList changes
// nothing.
void PlayerInventoryAction::Wear(InventoryType type, float ammount) {
    const PlayerItem* item = nullptr;
    for (const auto& candidate : itemsList)
        if (candidate.type == type) {
            item = &candidate;
            break;
        }
    if (!item) {
        engine::Log::Error("PlayerInventoryAction: no garment on the player for " +
                           std::string(Generic::Name(type)));
        return;
    }
    // A copy, so currentItem stays valid whatever later happens to itemsList.
    currentItem = *item;
    if (item->itemObject)
        item->itemObject->SetActive(true);
    else
        engine::Log::Error("PlayerInventoryAction: the garment " + item->name + " has no model");
    auto* controller = GameController::Instance();
    if (auto* player = controller ? controller->fpsPlayer.Get() : nullptr) player->UpdateHealth(ammount);
    // This runs after the new model is shown, so similarTypes must not name the garment's own
    // kind, or the garment would be hidden again.
    for (InventoryType similar : item->similarTypes)
        for (const auto& other : itemsList)
            if (other.type == similar && other.itemObject) other.itemObject->SetActive(false);
    // Only legwear and footwear decide which skin shows; other garments leave the bare parts as
    // they are.
    if (type == InventoryType::BoxerPant || type == InventoryType::Pant || type == InventoryType::Trouser) {
        lowerBodyType = type;
        ShowBareParts();
    } else if (Generic::IsFootwear(type)) {
        footType = type;
        ShowBareParts();
    }
}

// Picks at most one of the three skin models from the two remembered kinds. BoxerPant with no
// footwear gives legsFoot, BoxerPant with closed footwear gives onlyLegs, Trouser with Sandals
// gives onlyFoot, and Trouser with closed footwear gives none.
void PlayerInventoryAction::ShowBareParts() {
    bool bareLegs = lowerBodyType == InventoryType::BoxerPant;
    bool bareFeet = footType == InventoryType::None || footType == InventoryType::Sandals;
    engine::GameObject* shown =
        bareLegs ? (bareFeet ? legsFoot.Get() : onlyLegs.Get()) : (bareFeet ? onlyFoot.Get() : nullptr);
    // When shown is null no existing part can equal it, so all three are switched off.
    for (const auto& part : {onlyLegs, legsFoot, onlyFoot})
        if (part) part->SetActive(part.Get() == shown);
}

}  // namespace Korvane::Inventory
