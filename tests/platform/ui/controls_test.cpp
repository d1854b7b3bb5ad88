/*
 * Checks how sliders and dropdowns limit their values, report changes and react to the pointer.
 * Tests set values directly or feed pointer positions into the input and step the world, then
 * compare the control's value with the list that a Counter component recorded from its change
 * event. That list shows both the order of the reports and the absence of extra ones. The dropdown
 * fixture builds on the slider tests' fixture and shares its counter.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using engine::testing::AddWidget;
using engine::testing::Counter;
using engine::testing::MakeButton;
using engine::testing::MakeCanvas;
using engine::testing::Tap;

namespace {

class UiControls : public engine::testing::UiTest {
protected:
    Counter& counter = world.Spawn<Counter>();
};

TEST_F(UiControls, SliderValuesAreClampedAndRounded) {
    // The value is set last, after the range and the rounding, so the limits are in place when it
    // arrives. With whole numbers 5.5 becomes 6 and 9.2 is held at 6; a range without width, 2 to
    // 2, turns 5 into 2.
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    } cases[] = {
        {0, 6, false, 1.4f, 1.4f}, {0, 6, false, -1, 0},  {0, 6, false, 7, 6},  {0, 6, true, 2.6f, 3},
        {0, 6, true, 5.5f, 6},     {0, 6, true, 9.2f, 6}, {-1, 1, false, 0, 0}, {2, 2, false, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
        auto& slider = AddWidget<Slider>("Slider", canvas.transform, {960, 300}, {400, 40});
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.Value(), c.expected);
    }
}

TEST_F(UiControls, SliderReportsEachChangeOnce) {
    auto& slider = AddWidget<Slider>("Descent", canvas.transform, {960, 300}, {400, 40});
    slider.onValueChanged.AddListener(counter, &Counter::Value);
    slider.SetMaxValue(6);
    EXPECT_TRUE(counter.values.empty()) << "a wider range leaves the value alone";
    slider.SetValue(1.4f);
    slider.SetValue(1.4f);
    slider.SetValue(10);
    slider.SetValue(11);  // still the maximum
    EXPECT_EQ(counter.values, (std::vector<float>{1.4f, 6}));
    // Lowering the maximum under the current 6 changes the value, so it is reported like any other
    // change and is the third entry.
    slider.SetMaxValue(4);  // re-clamps
    EXPECT_EQ(counter.values.back(), 4);
    slider.SetValueWithoutNotify(1);
    EXPECT_EQ(counter.values.size(), 3u);
    EXPECT_EQ(slider.Value(), 1);
    // NaN fails every comparison, so limiting to the range would not catch it. It is refused with
    // a log line and the old value stays.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider.Value(), 1);
    EXPECT_TRUE(Log::Contains("not a finite number"));
}

TEST_F(UiControls, SliderFollowsThePointerAlongIt) {
    auto& slider = AddWidget<Slider>("Sensitivity", canvas.transform, {960, 300}, {400, 40});
    slider.SetMaxValue(8);
    AddWidget<Image>("Background", slider.transform, {200, 20}, {400, 40});
    slider.onValueChanged.AddListener(counter, &Counter::Value);
    // The slider is 400 wide around x = 960, so it runs from 760 to 1160. At 860 the pointer is
    // 100 / 400 along, and a quarter of 8 is 2.
    Input::SetPointer({860, 300}, true);  // a quarter along
    world.Step();
    EXPECT_FLOAT_EQ(slider.Value(), 2);
    // Still pressed, the pointer has left the slider, yet the drag goes on and the value stops at
    // the maximum. Releasing it there adds no report.
    Input::SetPointer({1300, 310}, true);  // past the right end
    world.Step();
    EXPECT_FLOAT_EQ(slider.Value(), 8);
    Input::SetPointer({1300, 310}, false);
    world.Step();
    EXPECT_EQ(counter.values, (std::vector<float>{2, 8}));

    slider.interactable = false;
    Tap(world, {860, 300});
    EXPECT_FLOAT_EQ(slider.Value(), 8);
}

class UiDropdown : public UiControls {
protected:
    // The base class's counter and the `dropdown` member exist before this body runs. The listener
    // is added last, so filling the options leaves no entries in the counter.
    UiDropdown() {
        dropdown.AddOptions({"Low", "Medium", "High"});
        dropdown.captionText = &AddWidget<Text>("Label", dropdown.transform, {100, 20}, {200, 40});
        dropdown.RefreshShownValue();
        dropdown.onValueChanged.AddListener(counter, &Counter::Index);
    }
    Dropdown& dropdown = AddWidget<Dropdown>("Graphics", canvas.transform, {960, 700}, {200, 40});
};

TEST_F(UiDropdown, TheValueIsAValidIndexAndEachChangeIsReportedOnce) {
    EXPECT_EQ(dropdown.captionText->text, "Low");
    dropdown.SetValue(1);
    dropdown.SetValue(1);
    EXPECT_EQ(dropdown.captionText->text, "Medium");
    // Three options allow the indices 0 to 2, so 7 becomes 2 and -3 becomes 0. Both are real
    // changes and are reported with the limited index.
    dropdown.SetValue(7);
    EXPECT_EQ(dropdown.Value(), 2);
    dropdown.SetValue(-3);
    EXPECT_EQ(dropdown.Value(), 0);
    dropdown.SetValueWithoutNotify(2);
    EXPECT_EQ(dropdown.captionText->text, "High");
    EXPECT_EQ(counter.values, (std::vector<float>{1, 2, 0}));
    // The index falls from 2 to 0 without a report: the counter still has three entries.
    dropdown.ClearOptions();
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_EQ(dropdown.captionText->text, "");
    EXPECT_EQ(counter.values.size(), 3u);
}

TEST_F(UiDropdown, ClickingOpensTheListAndAnOptionChoosesIt) {
    EXPECT_TRUE(Ui::Click(dropdown));
    ASSERT_TRUE(dropdown.IsExpanded());
    ASSERT_NE(dropdown.ItemButton(2), nullptr);
    // An index past the last option gives null instead of a button.
    EXPECT_EQ(dropdown.ItemButton(3), nullptr);
    EXPECT_EQ(dropdown.ItemButton(2)->GetComponentInChildren<Text>()->text, "High");
    EXPECT_TRUE(Ui::Click(*dropdown.ItemButton(2)));
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(dropdown.captionText->text, "High");
    EXPECT_FALSE(dropdown.IsExpanded());
    // The list object is looked up after a step, once its removal has taken effect, although
    // IsExpanded is false right after the click.
    world.Step();
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);
    EXPECT_EQ(counter.values, (std::vector<float>{2}));
}

TEST_F(UiDropdown, WhileOpenTheRestOfTheScreenOnlyClosesIt) {
    Button& back = MakeButton("Back", canvas.transform, {100, 100});
    Counter& backClicks = GameObject::Create("Back clicks").AddComponent<Counter>();
    back.onClick.AddListener(backClicks, &Counter::Click);
    Tap(world, {960, 700});
    ASSERT_TRUE(dropdown.IsExpanded());
    // While the list is open the button behind it cannot be clicked, so Click reports false. The
    // tap that follows is used up by closing the list, and the next one reaches the button.
    EXPECT_FALSE(Ui::Click(back));
    Tap(world, {100, 100});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(backClicks.clicks, 0);
    EXPECT_EQ(dropdown.Value(), 0);
    Tap(world, {100, 100});
    EXPECT_EQ(backClicks.clicks, 1);
}

}  // namespace
