/*
 * Draws a picture as one quad, cut short when filled, and can size its rectangle from the sprite.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/runtime/log.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        Log::Error("Image '" + gameObject.name + "': fill amount is not a number; ignored");
        return;
    }
    fillAmount_ = Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    const auto& shown = ActiveSprite();
    if (!shown || !shown->Valid()) return;
    RectTransform& r = GetRectTransform();
    r.anchorMax = r.anchorMin;
    // A sprite with twice the standard pixels per unit comes out at half its size.
    r.sizeDelta = shown->Size() * (Sprite::kPixelsPerUnit / shown->PixelsPerUnit());
}

void Image::PopulateMesh(std::vector<UiVertex>& vertices) {
    Rect r = GetRectTransform().LocalRect();
    Rect uv{0, 0, 1, 1};
    if (type == Type::Filled) {
        if (fillAmount_ <= 0) return;
        // Width and texture range shrink together, so the picture is cropped, not squeezed: 200
        // wide at 0.25 draws 50.
        r.width *= fillAmount_;
        uv.width = fillAmount_;
    }
    AddQuad(vertices, r, DrawnColor(), uv);
}

}  // namespace engine
