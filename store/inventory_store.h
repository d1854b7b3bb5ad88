#pragma once
// The weapon store screen: one tab per item group over the shared inventory records, one
// card in view at a time. Buying marks the record purchased (what the level then hands the
// player); short of cash, the no-cash panel takes over.

#include <vector>

#include "platform/runtime/game_object.h"

namespace Korvane::Inventory {
class InventoryDetail;
struct Details;
}  // namespace Korvane::Inventory

namespace Korvane::Store {

class ItemGroupHandler;
class ItemModels;
class StoreItem;

class InventoryStore : public engine::Behaviour {
public:
    // The first store created, or the one found in the loaded scenes once it is gone.
    static InventoryStore* Instance();

    int selectedGunIndex = 0;
    engine::Ref<engine::GameObject> noCashPanel;
    engine::Ref<engine::GameObject> noVideoEffect;
    std::vector<engine::Ref<ItemGroupHandler>> itemGroupHandlers;  // in tab order
    engine::Ref<StoreItem> currentStoreItem;
    engine::Ref<ItemModels> itemModels;
    // The shared records; the main menu's when unset.
    Korvane::Inventory::InventoryDetail* inventory = nullptr;
    std::vector<Korvane::Inventory::Details*> allWeaponsList;
    int selectedWeaponPanel = -1;
    std::vector<engine::Ref<engine::GameObject>> listOfGroupButtons;  // highlight of each tab button

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OpenWeaponPanel(int weaponsPanelIndex);
    void WatchVideo(bool isFlashBang);
    void AddGrenade(bool isFlash, int amount);
    void OffEffect();
    void buyFlashbangOnClick() {}
    void buyGrenadeOnClick() {}
    void checkGunStats() {}

private:
    static engine::Ref<InventoryStore> _instance;
};

}  // namespace Korvane::Store
