#pragma once
// A bar or counter of the HUD (health, hunger, thirst, shield, kills): a filled image and a
// text of the form value/maximum. Either widget may be left out.

#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Korvane::Controller {

class UIElement : public engine::Behaviour {
public:
    engine::Ref<engine::Text> uiText;
    engine::Ref<engine::Image> uiImage;  // a filled image
    // True fills with the value's share; false with the share still missing.
    bool isMaxToMinFiller = false;

    // A maximum of 0 or less shows an empty bar.
    void SetImageValue(float value, float maxValue);
    // Both as whole numbers of at least two digits: 7 of 100 reads "07/100".
    void SetTextValue(float value, float maxValue);
    void SetTextValue(const std::string& value, const std::string& maxValue);
    void SetTextColor(engine::Color color);
    void SetImageColor(engine::Color color);
};

}  // namespace Korvane::Controller
