#pragma once
// One card of the in-app store: buying it plays a rewarded video through the ads manager's
// purchase call and, when that purchase of this card's product succeeds, credits the
// reward to the profile and saves it at once.

#include <string>

#include "platform/runtime/game_object.h"
#include "store/in_app_item_data.h"

class MainMenuManager;

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Korvane::InAppStore {

class InAppItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Image> rewardImage;
    ItemData myData;
    int num = 0;
    // The profile used when there is no main menu (in a level).
    MainMenuManager* profile = nullptr;

    void Buy();
    void BuyButtonCallBack(bool result, std::string sku);
    void SetValue();
    void SetCash(int cash);

    static std::string PriceText(float price);
    std::string PurchaseNotice() const;

private:
    void Credit(TypeOfReward type, int amount);
    void ShowNotice();
};

}  // namespace Korvane::InAppStore
