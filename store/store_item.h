#pragma once
// One card of the weapon store: an item's name, description, bars and price, bought with
// cash or with a video, and topped up with cash when it carries an amount. Whatever is
// bought is saved with the profile at once.

#include <string>

#include "platform/runtime/game_object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Korvane::Inventory {
struct Details;
}

namespace Korvane::Store {

class ItemGroupHandler;

class StoreItem : public engine::Behaviour {
public:
    Korvane::Inventory::Details* itemDetail = nullptr;  // the shared record
    int gunIndex = 0;
    engine::Ref<engine::Text> weaponNameText;
    engine::Ref<engine::Text> shortDetailsText;
    engine::Ref<engine::Image> damageBar;
    engine::Ref<engine::Image> ammoPerClipBar;
    engine::Ref<engine::Text> amountTitleText;
    engine::Ref<engine::Text> amounText;
    engine::Ref<engine::Text> addAmountText;
    engine::Ref<engine::Text> addItemPriceText;
    engine::Ref<engine::Image> itemIconImage;
    engine::Ref<engine::Button> addItemButton;
    engine::Ref<engine::Text> cashPrice;
    engine::Ref<engine::Text> localizedPrice;
    engine::Ref<engine::GameObject> selectedText;  // the "owned" marker
    engine::Ref<engine::GameObject> buyViaCash;
    engine::Ref<engine::GameObject> buyViaInApp;
    engine::Ref<engine::GameObject> itemModel;
    engine::Ref<ItemGroupHandler> groupHandler;

    void OnEnable() override;
    void OnDisable() override;

    void SetData(int _gunIndex, Korvane::Inventory::Details& record, ItemGroupHandler* handler);
    void PurchaseViaCash();
    void PurchaseViaInApp();
    void OnAddItemClick();
    void OnPurchaseAction();
    void selectWeapon();
    void setUpNewIndex(int index);
    void SetWeaponData();
    void SetSpecification();
    void SetLocalizePrice();

    // Counts as the top-up line prints them.
    static std::string ThreeDigits(int value);
    static std::string TwoDigits(float value);

private:
    void OnPurchased(bool result, std::string product);
    bool CanPay();
    void Spent();
    void ShowOwned();
    void ShowTopUp();
};

}  // namespace Korvane::Store
