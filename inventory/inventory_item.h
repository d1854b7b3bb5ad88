#pragma once
// The on-screen entry of one item kind: an inventory-screen entry (its button uses the
// item), a quick slot (its button uses it too, and offers more when empty) or a pick-up
// panel entry (its button picks it). The scene binds the button to Use, QuickUse or Add.

#include <string>

#include "inventory/details.h"
#include "platform/runtime/game_object.h"
#include "services/ads_manager.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Korvane::Inventory {

class InventoryItem : public engine::Behaviour {
public:
    struct ItemDetail {
        engine::Ref<engine::Text> titleText;
        engine::Ref<engine::Text> ammountText;
        engine::Ref<engine::Text> ammountTitleText;
        engine::Ref<engine::Image> iconImage;
        Details* detail = nullptr;  // the shared record, not a copy

        void SetDetail();
        void SetPickUpDetail();

    private:
        void Show(float shownAmount, bool nativeSize);
    };

    ItemDetail itemDetail;

    void SetDetail(Details& parameter);
    void SetPickDetail(Details& parameter);
    Generic::InventoryType getType() const;

    // Bound to the entry's button: an inventory-screen entry, a quick slot, a pick-up entry.
    void Use();
    void QuickUse();
    void Add();

    // The text of an amount added by a video or a purchase: 25 gives "25 Is Added in Your Inventory".
    static std::string AddedText(float amount);

private:
    bool IsAvailable() const;
    float getTotalAmount() const;
    bool isReuse() const;
    bool isWatchVideo() const;
    bool isDirectApply() const;
    std::string getSKU() const;
    // The most used at once: the smaller of the amount held and pickAmount.
    float getUseAmount() const;

    void OpenOffer(const std::string& title);
    void WatchVideo();
    void BuyItem();
    void WatchVideoCallBack(RewardVideoResults result, RewardType type, int reward);
    void RemoveOfferHandlers();
};

}  // namespace Korvane::Inventory
