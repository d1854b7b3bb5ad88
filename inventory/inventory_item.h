#pragma once
// The on-screen entry of one item kind: an inventory-screen entry (its button uses the
// item), a quick slot (its button uses it too, and offers more when empty) or a pick-up
// panel entry (its button picks it). The scene binds the button to Use, QuickUse or Add.

#include "inventory/details.h"
#include "platform/runtime/game_object.h"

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
};

}  // namespace Korvane::Inventory
