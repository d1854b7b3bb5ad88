#include "inventory/inventory_item.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Korvane::Inventory {

namespace {
// At least two digits, as the amount counters print.
std::string TwoDigits(float value) {
    char out[32];
    std::snprintf(out, sizeof out, "%02lld", static_cast<long long>(std::llround(value)));
    return out;
}
}  // namespace

void InventoryItem::ItemDetail::Show(float shownAmount, bool nativeSize) {
    if (!detail) return;
    if (titleText) titleText->text = std::string(Generic::Name(detail->type));
    if (ammountText) ammountText->text = TwoDigits(shownAmount);
    if (ammountTitleText) ammountTitleText->text = detail->amountTitle;
    if (iconImage) {
        iconImage->sprite = detail->ivSprite;
        if (nativeSize) iconImage->SetNativeSize();
    }
    bool showAmount = shownAmount > 0;
    if (ammountText) ammountText->gameObject.SetActive(showAmount);
    if (ammountTitleText) ammountTitleText->gameObject.SetActive(showAmount);
}

void InventoryItem::ItemDetail::SetDetail() {
    if (detail) Show(detail->amount, true);
}

void InventoryItem::ItemDetail::SetPickUpDetail() {
    if (detail) Show(detail->pickAmount, false);
}

void InventoryItem::SetDetail(Details& parameter) {
    itemDetail.detail = &parameter;
    itemDetail.SetDetail();
}

void InventoryItem::SetPickDetail(Details& parameter) {
    itemDetail.detail = &parameter;
    itemDetail.SetPickUpDetail();
}

Generic::InventoryType InventoryItem::getType() const {
    return itemDetail.detail ? itemDetail.detail->type : Generic::InventoryType::None;
}

}  // namespace Korvane::Inventory
