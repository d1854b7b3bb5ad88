/*
 * Keeps three things of one container in step: the kinds still inside, their panel entries and the
 * models in view. The player's first approach builds the entries and subscribes Picked to the
 * shared ItemPick event. A pick removes a kind and its entry at the same index, then TakeEffect
 * plays and switches the object off if nothing is left. Switching off passes through OnDisable, so
 * a pooled container is refilled from a clean state.
 */
#include "inventory/pick_up_item.h"

#include <algorithm>

#include "inventory/inventory_system.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"

namespace Korvane::Inventory {

using Generic::InventoryType;

void PickUpItem::OnEnable() {
    ShowItem();
}

void PickUpItem::OnDisable() {
    // A container that goes (emptied, or switched off with the player inside) keeps no handler
    // and leaves no entries on the panel.
    InventorySystem::ItemPick.Remove(this, &PickUpItem::Picked);
    ClearEntries();
}

void PickUpItem::ClearEntries() {
    for (auto& entry : pickUpList)
        if (entry) engine::Destroy(*entry);
    pickUpList.clear();
    isCreated = false;
}

void PickUpItem::ShowItem() {
    for (auto& model : models)
        if (model) model->SetActive(false);
    for (auto& item : totalItems)
        if (item.itemObject) item.itemObject->SetActive(false);
    // A weapon container has no model of its own: it shows the model of each kind still inside.
    if (modelType == ModelType::Weapon) {
        for (auto& item : totalItems)
            if (item.itemObject &&
                std::find(pickUpItems.begin(), pickUpItems.end(), item.type) != pickUpItems.end())
                item.itemObject->SetActive(true);
        return;
    }
    auto index = static_cast<std::size_t>(modelType);
    if (index >= models.size() || !models[index]) {
        engine::Log::Error("PickUpItem " + gameObject.name + ": no model " + std::to_string(index) +
                           " for its kind of container");
        return;
    }
    models[index]->SetActive(true);
}

void PickUpItem::PickUpItemUI(bool isActive) {
    // Entries are built on the first approach only; later calls just show or hide them. Without an
    // inventory null entries are stored, which keeps pickUpList parallel to pickUpItems.
    if (!isCreated) {
        isCreated = true;
        ShowItem();
        pickUpList.clear();
        auto* inventory = InventorySystem::Instance();
        for (InventoryType kind : pickUpItems)
            pickUpList.emplace_back(inventory ? inventory->getPickItem(kind) : nullptr);
        if (!inventory)
            engine::Log::Error("PickUpItem: the level has no inventory to list " + gameObject.name);
    }
    for (auto& entry : pickUpList)
        if (entry) entry->SetActive(isActive);
    if (isActive)
        InventorySystem::ItemPick.Add(this, &PickUpItem::Picked);
    else
        InventorySystem::ItemPick.Remove(this, &PickUpItem::Picked);
}

void PickUpItem::SetPickUpItem(const std::vector<InventoryType>& inventoryList, ModelType type) {
    // A refilled pooled container builds new entries.
    ClearEntries();
    pickUpItems = inventoryList;
    modelType = type;
    // Activating an inactive object reaches ShowItem through OnEnable; an active one gets no
    // OnEnable, so it is called directly.
    if (gameObject.ActiveSelf())
        ShowItem();
    else
        gameObject.SetActive(true);
}

void PickUpItem::Picked(InventoryType type, float) {
    engine::GameObject* pressed = InventorySystem::pressedEntry.Get();
    std::size_t index = pickUpItems.size();
    // The pressed entry tells equal kinds apart: with two Foods inside and the second pressed,
    // index becomes 1.
    for (std::size_t i = 0; pressed && i < pickUpList.size() && i < pickUpItems.size(); ++i)
        if (pickUpList[i].Get() == pressed && pickUpItems[i] == type) index = i;
    // The press was on another container's entry or none, so the first item of that kind goes; if
    // there is none, this container ignores the pick.
    if (index == pickUpItems.size())
        index = static_cast<std::size_t>(std::find(pickUpItems.begin(), pickUpItems.end(), type) -
                                         pickUpItems.begin());
    if (index == pickUpItems.size()) return;
    pickUpItems.erase(pickUpItems.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < pickUpList.size()) {
        // The pressed entry destroys itself; an entry of the same kind in another container the
        // player stands in goes with its container's item.
        if (auto& entry = pickUpList[index]; entry && entry.Get() != pressed) engine::Destroy(*entry);
        pickUpList.erase(pickUpList.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (modelType == ModelType::Weapon) {
        pickedObject = nullptr;
        for (auto& item : totalItems)
            if (item.type == type && item.itemObject) {
                pickedObject = item.itemObject;
                break;
            }
    }
    RestartCoroutine(taking_, TakeEffect());
}

engine::Routine PickUpItem::TakeEffect() {
    if (particle) particle->SetActive(true);
    co_await engine::Seconds(0.5f);
    if (pickedObject) pickedObject->SetActive(false);
    co_await engine::Seconds(0.5f);
    if (particle) particle->SetActive(false);
    // Tested after the waits, so a container refilled during the effect stays active.
    if (pickUpItems.empty()) {
        isCreated = false;
        gameObject.SetActive(false);
    }
}

}  // namespace Korvane::Inventory
