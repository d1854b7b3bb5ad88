#pragma once
// One tab of the weapon store: the cards of one item group, one in view at a time, built
// from a card template on the tab's first frame.

#include <vector>

#include "core/generic.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

class MainMenuController;

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Korvane::Inventory {
struct Details;
}

namespace Korvane::Store {

class InventoryStore;
class StoreItem;

class ItemGroupHandler : public engine::Behaviour {
public:
    static ItemGroupHandler* Instance();

    int currentGunIndex = 0;
    engine::Ref<engine::Button> navigateNextButton;
    engine::Ref<engine::Button> navigatePreviousButton;
    engine::Ref<engine::RectTransform> buttonsParent;
    std::vector<engine::Ref<StoreItem>> weapons;
    engine::Ref<InventoryStore> weaponStore;
    engine::Ref<MainMenuController> mainMenu;
    Generic::InventoryGroup ivGroup = Generic::InventoryGroup::Weapon;
    engine::Prefab cardTemplate;  // builds a StoreItem card
    float itemGap = 700;
    std::vector<Korvane::Inventory::Details*> allWeapons;
    bool hasInApp = false;
    bool dataFetched = false;

    void Start() override;
    void OnEnable() override;

    void NavigateNext();
    void NavigatePrevious();
    void doneSelection();
    void updateButtonsInfo();
    void SetModel(StoreItem& card);
    void PlayClick();

private:
    void Navigate(int step);
    static engine::Ref<ItemGroupHandler> _instance;
};

}  // namespace Korvane::Store
