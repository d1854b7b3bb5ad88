/*
 * Checks how a UI element turns a value and its maximum into an image fill and a "value/maximum"
 * text, and passes colours on to its widgets. The fixture attaches one image and one text; two
 * tests run tables of cases through the same element, and the last uses an element with neither
 * widget.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/ui_element.h"
#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using Korvane::Controller::UIElement;

namespace {

class UIElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& go = engine::GameObject::Create("HealthBar");
        image = &go.AddComponent<engine::Image>();
        image->type = engine::Image::Type::Filled;
        text = &engine::GameObject::Create("Value", &go.transform).AddComponent<engine::Text>();
        element = &go.AddComponent<UIElement>();
        element->uiImage = image;
        element->uiText = text;
    }
    engine::testing::World world;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    UIElement* element = nullptr;
};

// With the flag off the fill is 1 - value / maximum, so 25 of 100 gives 0.75; with it on, 0.25.
// Results are held within 0 to 1, and a maximum of zero or less gives 0 in both directions.
TEST_F(UIElementTest, TheFillIsTheShareMissingOrTheShareHeld) {
    struct Case {
        float value, maxValue;
        bool maxToMin;
        float fill;
    } cases[] = {
        {25, 100, false, 0.75f}, {25, 100, true, 0.25f}, {100, 100, false, 0}, {100, 100, true, 1},
        {0, 50, false, 1},       {150, 100, true, 1},    {150, 100, false, 0}, {-10, 100, true, 0},
        {10, 0, false, 0},       {10, 0, true, 0},       {10, -5, false, 0},   {10, -5, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.value << " of " << c.maxValue << (c.maxToMin ? " max-to-min" : ""));
        // No case expects 0.5, so a call that leaves the fill untouched fails every row.
        image->SetFillAmount(0.5f);
        element->isMaxToMinFiller = c.maxToMin;
        element->SetImageValue(c.value, c.maxValue);
        EXPECT_FLOAT_EQ(image->FillAmount(), c.fill);
    }
}

// Halves round away from zero, so 2.5 reads 03, where rounding to even would give 02. The minus
// sign is not counted as a digit (-3 reads -03), -0.4 loses its sign, and NaN reads 00.
TEST_F(UIElementTest, NumbersReadAsWholeNumbersOfAtLeastTwoDigits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value, maxValue;
        const char* shown;
    } cases[] = {
        {7, 100, "07/100"}, {0, 5, "00/05"},     {6.5f, 99.4f, "07/99"},  {2.5f, 10, "03/10"},
        {-3, 10, "-03/10"}, {-0.4f, 9, "00/09"}, {123, 1000, "123/1000"}, {nan, 10, "00/10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        element->SetTextValue(c.value, c.maxValue);
        EXPECT_EQ(text->text, c.shown);
    }
    EXPECT_TRUE(engine::Log::Contains("is not a number to show"));
    // The string overload joins its arguments as given, without padding or a number check.
    element->SetTextValue(std::string("3"), std::string("x"));
    EXPECT_EQ(text->text, "3/x");
}

TEST_F(UIElementTest, ColoursGoToTheirWidgets) {
    element->SetTextColor(engine::Color::Red());
    element->SetImageColor(engine::Color::Green());
    EXPECT_EQ(text->color, engine::Color::Red());
    EXPECT_EQ(image->color, engine::Color::Green());
}

TEST_F(UIElementTest, AnElementWithoutWidgetsIgnoresEverySetter) {
    auto& bare = engine::GameObject::Create("Counter").AddComponent<UIElement>();
    bare.SetImageValue(1, 2);
    bare.SetTextValue(1, 2);
    bare.SetTextValue(std::string("1"), std::string("2"));
    bare.SetTextColor(engine::Color::Red());
    bare.SetImageColor(engine::Color::Red());
    EXPECT_TRUE(engine::Log::Lines().empty()) << "the widgets are optional";
    // The fixture's own widgets must be untouched as well.
    EXPECT_EQ(text->text, "");
    EXPECT_FLOAT_EQ(image->FillAmount(), 1);
}

}  // namespace
