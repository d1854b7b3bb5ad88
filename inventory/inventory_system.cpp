/*
 * Runs the inventory during a level by listening to its own static pick and use events. A pick
 * makes the screen entry if needed, adds to the record, then flies the icon to the HUD button; a
 * use subtracts from the record and, for a weapon, fills a quick slot and closes the screen. The
 * records in inventoryDetail hold the amounts, and entries and slots only display them. The
 * handlers work only between OnEnable and OnDisable.
 */
#include "inventory/inventory_system.h"

#include "core/game_controller.h"
#include "inventory/inventory_detail.h"
#include "inventory/inventory_item.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/image.h"
#include "player/input_control.h"

namespace Korvane::Inventory {

using Generic::InventoryType;

engine::Ref<InventorySystem> InventorySystem::_instance;

InventorySystem* InventorySystem::Instance() {
    return engine::CachedInstance(_instance, true);
}

// Decides whether a use earns a quick slot and closes the inventory screen. RPG_7 and Knife are
// named here in addition to what IsFirearm accepts.
bool InventorySystem::IsWeapon(InventoryType type) {
    return type == InventoryType::RPG_7 || type == InventoryType::Knife || Generic::IsFirearm(type);
}

void InventorySystem::OnEnable() {
    ItemPick.Add(this, &InventorySystem::AddItem);
    ItemUse.Add(this, &InventorySystem::InventoryItemUse);
}

void InventorySystem::OnDisable() {
    // The events are static and outlive this object, so the handlers must be taken off or a later
    // pick would call into a disabled inventory.
    ItemPick.Remove(this, &InventorySystem::AddItem);
    ItemUse.Remove(this, &InventorySystem::InventoryItemUse);
}

void InventorySystem::Start() {
    if (!inventoryDetail) {
        engine::Log::Error("InventorySystem: no inventory records; the inventory screen stays empty");
        return;
    }
    // What the player owns or holds is on the screen from the start of the level.
    for (auto& d : inventoryDetail->ivList) {
        // An owned item is listed even at 0, while one that is not owned needs an amount above 0.
        if (!d.purchased && d.amount <= 0) continue;
        // Without this flag InventoryItem::Use would refuse an item held from an earlier level.
        d.picked = true;
        if (InventoryItem* entry = getItem(d.type)) playerInventoryItems.emplace_back(entry);
    }
}

void InventorySystem::OnInventoryItemPick(InventoryType type, float ammount) {
    ItemPick.Invoke(type, ammount);
}
void InventorySystem::OnInventoryItemUse(InventoryType type, float ammount) {
    ItemUse.Invoke(type, ammount);
}
void InventorySystem::OnInventoryItemDrop(InventoryType type, float ammount) {
    ItemDrop.Invoke(type, ammount);
}

void InventorySystem::ShowPlayerInventory() {
    if (!playerInventoryObj) {
        engine::Log::Error("InventorySystem: the level has no inventory screen");
        return;
    }
    playerInventoryObj->SetActive(!playerInventoryObj->ActiveSelf());
}

void InventorySystem::DirectUse(InventoryType type, float amount) {
    StartCoroutine(DirectUseAfter(type, amount));
}

engine::Routine InventorySystem::DirectUseAfter(InventoryType type, float amount) {
    co_await engine::Seconds(1);
    // The inventory is looked up again after the wait, and the amount is the one passed in, not
    // one worked out from what is held by then.
    if (InventorySystem* inventory = Instance()) inventory->OnInventoryItemUse(type, amount);
}

// Makes a new entry on every call and points the record at it, so callers must first make sure the
// kind has none. Start runs once per record; AddItem asks HasEntry.
InventoryItem* InventorySystem::getItem(InventoryType type) {
    Details* d = inventoryDetail ? inventoryDetail->getCurrentDetail(type) : nullptr;
    if (!d) return nullptr;
    const ivGroup* group = nullptr;
    // The record's uiGroup selects both the template and the container; the first matching group
    // wins.
    for (const auto& g : ivGroups)
        if (g.type == d->uiGroup) {
            group = &g;
            break;
        }
    if (!group || !group->entryTemplate || !group->uiParrent) {
        engine::Log::Error("Add Canvas Group Item Of :" +
                           (group ? group->name : std::to_string(static_cast<int>(d->uiGroup))));
        return nullptr;
    }
    auto& copy = engine::Instantiate(group->entryTemplate);
    copy.name = std::string(Generic::Name(type));
    auto* entry = copy.GetComponent<InventoryItem>();
    if (!entry) return nullptr;
    copy.transform.SetParent(group->uiParrent.Get(), true);
    // Set after parenting, since local scale is relative to the container.
    copy.transform.SetLocalScale({1, 1, 1});
    copy.transform.SetAsFirstSibling();
    copy.SetActive(true);
    d->inventoryItem = entry;
    entry->SetDetail(*d);
    return entry;
}

bool InventorySystem::HasEntry(InventoryType type) const {
    for (const auto& entry : playerInventoryItems)
        if (entry && entry->getType() == type) return true;
    return false;
}

void InventorySystem::AddItem(InventoryType type, float ammount) {
    // The entry must exist before PickItem runs, because PickItem shows and refreshes it through
    // the link that getItem sets on the record.
    if (!HasEntry(type))
        if (InventoryItem* entry = getItem(type)) playerInventoryItems.emplace_back(entry);
    if (inventoryDetail) inventoryDetail->PickItem(type, ammount);
    IconAnimation(engine::Input::PointerPosition(), type);
    auto* controller = GameController::Instance();
    if (auto* input = controller ? controller->inputControl.Get() : nullptr) input->PickAnimation();
}

void InventorySystem::InventoryItemUse(InventoryType type, float ammount) {
    if (inventoryDetail) inventoryDetail->UseItem(type, ammount);
    // The amount has already been subtracted for every kind; what follows is for weapons alone.
    if (!IsWeapon(type)) return;
    SetShortInventory(type);
    if (playerInventoryObj) playerInventoryObj->SetActive(false);
}

void InventorySystem::SetShortInventory(InventoryType type) {
    // A kind that already has a slot keeps it where it is, with no second slot and no reordering.
    for (const auto& slot : selectedItemList)
        if (slot && slot->getType() == type) return;
    if (maxSelectedLenght < 1 || !selectedItemTemplate || !selectedCanvasTransform) {
        engine::Log::Error("InventorySystem: the quick slots are not set up (" +
                           std::to_string(maxSelectedLenght) + " slots); " +
                           std::string(Generic::Name(type)) + " gets none");
        return;
    }
    // Slots whose object has gone no longer count.
    std::erase_if(selectedItemList, [](const engine::Ref<InventoryItem>& slot) { return !slot; });
    if (static_cast<int>(selectedItemList.size()) >= maxSelectedLenght) {
        engine::Log::Info("i am here");
        // When full, the slot at the last allowed index gives way. With maxSelectedLenght 2 and
        // slots Knife and RPG_7, a new firearm replaces RPG_7 and Knife stays.
        auto at = selectedItemList.begin() + (maxSelectedLenght - 1);
        if (InventoryItem* replaced = at->Get()) engine::Destroy(replaced->gameObject);
        selectedItemList.erase(at);
    }
    auto& copy = engine::Instantiate(selectedItemTemplate, selectedCanvasTransform.Get());
    copy.name = "QuickSlot" + std::string(Generic::Name(type));
    auto* slot = copy.GetComponent<InventoryItem>();
    Details* d = inventoryDetail ? inventoryDetail->getCurrentDetail(type) : nullptr;
    if (!slot || !d) return;
    slot->SetDetail(*d);
    // On screen the new slot comes first, though in the list it goes last.
    copy.transform.SetAsFirstSibling();
    selectedItemList.emplace_back(slot);
}

engine::GameObject* InventorySystem::getPickItem(InventoryType type) {
    if (!pickObject || !pickUpInventoryObj) {
        engine::Log::Error("InventorySystem: the level has no pick-up panel");
        return nullptr;
    }
    auto& copy = engine::Instantiate(pickObject, &pickUpInventoryObj->transform);
    copy.name = std::string(Generic::Name(type));
    copy.SetActive(false);
    Details* d = inventoryDetail ? inventoryDetail->getCurrentDetail(type) : nullptr;
    // Shows what picking would add, not what the player holds.
    if (auto* entry = copy.GetComponent<InventoryItem>(); entry && d) entry->SetPickDetail(*d);
    return &copy;
}

void InventorySystem::IconAnimation(engine::Vector3 from, InventoryType type) {
    // Without a HUD button the icon flies to the last endPos, which is the previous flight's
    // target or the value set beforehand.
    IconAnimation(from, ivButton ? ivButton->transform.Position() : endPos, type);
}

void InventorySystem::IconAnimation(engine::Vector3 from, engine::Vector3 to, InventoryType type) {
    startPos = from;
    endPos = to;
    Details* d = inventoryDetail ? inventoryDetail->getCurrentDetail(type) : nullptr;
    if (!d || !moveImage) return;
    moveImage->sprite = d->ivSprite;
    moveImage->SetNativeSize();
    StartFlight();
}

void InventorySystem::StartFlight() {
    moveImage->gameObject.SetActive(true);
    animTempTime = 0;
    // One image, one pair of positions and one clock serve all flights, so a new pick takes over
    // from the flight in progress.
    RestartCoroutine(flight_, IconFlight());
}

engine::Routine InventorySystem::IconFlight() {
    if (moveImage) moveImage->transform.SetPosition(startPos);
    float factor = 0;
    while (factor < 1) {
        co_await engine::NextFrame();
        animTempTime += engine::Time::DeltaTime();
        // At a moveSpeed of 5 the icon is halfway after 0.1 s and lands after 0.2 s. The speed
        // must be above 0, or the factor never reaches 1 and the loop does not end.
        factor = engine::Mathf::Clamp01(animTempTime * moveSpeed);
        if (moveImage) moveImage->transform.SetPosition(engine::Vector3::Lerp(startPos, endPos, factor));
    }
    if (moveImage) moveImage->gameObject.SetActive(false);
}

}  // namespace Korvane::Inventory
