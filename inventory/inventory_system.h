#pragma once
// The player's inventory during a level: builds the inventory screen from the records, counts
// picks and uses, keeps the quick slots of recently used weapons and flies a picked item's icon
// to the HUD's inventory button. Picks and uses are published on ItemPick and ItemUse.

#include <string>
#include <vector>

#include "core/generic.h"
#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"
#include "platform/runtime/scene.h"

class MainMenuManager;

namespace engine {
class Image;
}

namespace Korvane::Inventory {

class InventoryDetail;
class InventoryItem;

class InventorySystem : public engine::Behaviour {
public:
    struct ivGroup {
        std::string name;
        Generic::InventoryGroup type = Generic::InventoryGroup::Weapon;
        engine::Prefab entryTemplate;
        engine::Ref<engine::Transform> uiParrent;  // the container listing the group's entries
    };
    // (kind, amount)
    using ivItem = engine::Event<Generic::InventoryType, float>;

    static inline ivItem ItemPick;
    static inline ivItem ItemDrop;  // nothing raises it
    static inline ivItem ItemUse;
    static InventorySystem* Instance();
    // The pick-up panel entry whose press is being published on ItemPick, so that its container
    // removes that entry rather than the first of its kind.
    static inline engine::Ref<engine::GameObject> pressedEntry;

    InventoryDetail* inventoryDetail = nullptr;  // the shared records
    MainMenuManager* menuManager = nullptr;      // the shared profile
    engine::Ref<engine::GameObject> playerInventoryObj;
    std::vector<ivGroup> ivGroups;
    std::vector<engine::Ref<InventoryItem>> playerInventoryItems;
    int maxSelectedLenght = 2;
    engine::Ref<engine::Transform> selectedCanvasTransform;
    engine::Prefab selectedItemTemplate;
    std::vector<engine::Ref<InventoryItem>> selectedItemList;  // in order of creation
    engine::Ref<engine::GameObject> pickUpInventoryObj;
    engine::Prefab pickObject;
    std::vector<engine::Ref<InventoryItem>> pickUpInventoryItems;  // nothing uses it
    engine::Ref<engine::GameObject> ivButton;
    engine::Ref<engine::Image> moveImage;
    float moveSpeed = 5;
    engine::Vector3 startPos, endPos;
    float animTempTime = 0;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    MainMenuManager* getMainMenuManager() const { return menuManager; }

    void OnInventoryItemPick(Generic::InventoryType type, float ammount);
    void OnInventoryItemUse(Generic::InventoryType type, float ammount);
    void OnInventoryItemDrop(Generic::InventoryType type, float ammount);
    void ShowPlayerInventory();
    // Uses the item 1 s of game time from now; calls do not cancel one another.
    void DirectUse(Generic::InventoryType type, float amount);
    InventoryItem* getItem(Generic::InventoryType type);
    // An inactive pick-up panel entry of the kind, or none when there is no panel template.
    engine::GameObject* getPickItem(Generic::InventoryType type);
    void IconAnimation(engine::Vector3 startPos, Generic::InventoryType type);
    void IconAnimation(engine::Vector3 startPos, engine::Vector3 endPos, Generic::InventoryType type);

    // Handlers of ItemPick and ItemUse.
    void AddItem(Generic::InventoryType type, float ammount);
    void InventoryItemUse(Generic::InventoryType type, float ammount);
    void SetShortInventory(Generic::InventoryType type);

    static bool IsWeapon(Generic::InventoryType type);

private:
    engine::Routine DirectUseAfter(Generic::InventoryType type, float amount);
    engine::Routine IconFlight();
    void StartFlight();
    bool HasEntry(Generic::InventoryType type) const;

    engine::RoutineHandle flight_;
    static engine::Ref<InventorySystem> _instance;
};

}  // namespace Korvane::Inventory
