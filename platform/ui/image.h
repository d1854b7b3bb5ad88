#pragma once
// A UI picture: a sprite (or an override that wins while set) tinted by the graphic's colour.
// A filled image draws only its fillAmount, from the left, for bars and progress fillers.

#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };

    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Sprite> overrideSprite;
    Type type = Type::Simple;

    // The sprite shown: the override while there is one.
    const std::shared_ptr<Sprite>& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }

    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number is logged and ignored.
    void SetFillAmount(float amount);

    // Sizes the rectangle to the shown sprite's pixels (anchors brought together, as the size
    // is then the whole size). Without a valid sprite nothing changes.
    void SetNativeSize();

protected:
    void PopulateMesh(std::vector<UiVertex>& vertices) override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
