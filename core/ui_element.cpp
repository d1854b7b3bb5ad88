/*
 * Puts values into a HUD element's image and text. Numbers for the text pass through TwoDigits,
 * those for the image become a fill share, and each setter does nothing when its widget is
 * missing.
 */
#include "core/ui_element.h"

#include <cmath>
#include <cstdio>

#include "platform/runtime/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Korvane::Controller {

namespace {

// Rounded half away from zero, at least two digits after the sign.
std::string TwoDigits(float value) {
    if (!std::isfinite(value)) {
        engine::Log::Warning("UIElement: " + std::to_string(value) + " is not a number to show; showing 00");
        value = 0;
    }
    double rounded = std::round(static_cast<double>(value));
    char buffer[48];
    // The sign is printed apart because the width of two would count it: -5 reads "-05". A value
    // such as -0.4 rounds to negative zero, which is not below 0, and reads "00". The largest
    // float has 39 digits, so the buffer is long enough.
    std::snprintf(buffer, sizeof buffer, "%s%02.0f", rounded < 0 ? "-" : "", std::fabs(rounded));
    return buffer;
}

}  // namespace

void UIElement::SetImageValue(float value, float maxValue) {
    if (!uiImage) return;
    // Written as a negation so that a NaN maximum also gives an empty bar.
    if (!(maxValue > 0)) {
        uiImage->SetFillAmount(0);
        return;
    }
    // 30 of 100 fills 0.3 when the flag is set and 0.7 when it is not.
    uiImage->SetFillAmount(isMaxToMinFiller ? value / maxValue : (maxValue - value) / maxValue);
}

void UIElement::SetTextValue(float value, float maxValue) {
    if (!uiText) return;
    uiText->text = TwoDigits(value) + "/" + TwoDigits(maxValue);
}

void UIElement::SetTextValue(const std::string& value, const std::string& maxValue) {
    if (uiText) uiText->text = value + "/" + maxValue;
}

void UIElement::SetTextColor(engine::Color color) {
    if (uiText) uiText->color = color;
}

void UIElement::SetImageColor(engine::Color color) {
    if (uiImage) uiImage->color = color;
}

}  // namespace Korvane::Controller
