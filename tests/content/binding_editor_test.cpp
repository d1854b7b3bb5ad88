/*
 * Drives the key-binding editor on the settings screen as a player would, with button presses,
 * keys and pad input, then compares the binding table, the stored preference and the caption. The
 * fixture first walks through the game to that screen. A rebinding needs a fixed order: choose the
 * action, press the key button, step the world so that the editor is waiting, and only then send
 * the input.
 */
#include "content/binding_editor.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/input_bindings.h"
#include "platform/storage/prefs.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/text.h"
#include "tests/e2e/game_session.h"

namespace {

using engine::KeyCode;

class BindingEditorTest : public e2e::GameSession {
protected:
    korvane::content::BindingEditor& OpenSettings() {
        Start();
        EXPECT_TRUE(ReachScene(1));
        world->StepSeconds(1.2f);
        // The result is ignored here and for the daily bonus, so a missing button does not fail
        // the test; the settings button below has to be there.
        Press("TakeStartCashButton");
        world->Step(2);
        // The login gifts' calendar opens on a first visit; put it away.
        world->StepSeconds(1);
        Press("DailyBonusCloseButton");
        world->Step(2);
        EXPECT_TRUE(Press("SettingsButton"));
        // The menu's cross-promotion comes up once its feed is read; put it away too.
        world->StepSeconds(1);
        if (FindButton("MoreGamesExitButton")) Press("MoreGamesExitButton");
        world->Step(2);
        auto* editor = engine::FindFirst<korvane::content::BindingEditor>();
        // EXPECT and not ASSERT, which can't be used in a function that returns a value.
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
    void Choose(korvane::content::BindingEditor& editor, const char* action) {
        const auto& all = engine::InputBindings::All();
        // The dropdown is set by index and its entries follow the order of InputBindings::All, so
        // an action's place in that table is the value to pick. An unknown name leaves the choice
        // as it was.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].action == action) editor.actions->SetValue(static_cast<int>(i));
        world->Step();
    }
    void Tap(KeyCode key) {
        // One step with the key down and one with it up, so that it is not still held when the
        // next tap begins.
        engine::Input::SetKey(key, true);
        world->Step();
        engine::Input::SetKey(key, false);
        world->Step();
    }
    // The label is the Text on the button's first child, so that child has to stay first.
    static std::string Caption() {
        return engine::GameObject::Find("BindingKeyButton")
            ->transform.GetChild(0)
            ->gameObject.GetComponent<engine::Text>()
            ->text;
    }
};

TEST_F(BindingEditorTest, TheNextKeyPressedBecomesTheActionsKey) {
    auto& editor = OpenSettings();
    Choose(editor, "Fire");
    EXPECT_EQ(Caption(), "F / RightTrigger");
    Tap(KeyCode::G);  // not listening yet: nothing changes
    EXPECT_EQ(engine::InputBindings::Find("Fire")->key, KeyCode::F);

    ASSERT_TRUE(Press("BindingKeyButton"));
    // The step comes before the tap, so that the prompt is up and the editor is waiting when the
    // key arrives.
    world->Step();
    EXPECT_EQ(Caption(), "Press a key");
    Tap(KeyCode::G);
    EXPECT_EQ(engine::InputBindings::Find("Fire")->key, KeyCode::G);
    // The key is stored by its name under "binding." and the action.
    EXPECT_EQ(engine::Prefs::GetString("binding.Fire"), "G");
    EXPECT_EQ(Caption(), "G / RightTrigger");
    EXPECT_FALSE(editor.Listening());

    // A controller button while listening becomes the action's button; its key stays.
    ASSERT_TRUE(Press("BindingKeyButton"));
    world->Step();
    engine::Input::SetAxis("Pad RightShoulder", 1);
    world->Step();
    // No step follows the release, so the button must have been taken while the axis stood at 1.
    engine::Input::SetAxis("Pad RightShoulder", 0);
    EXPECT_EQ(engine::InputBindings::Find("Fire")->pad, engine::PadButton::RightShoulder);
    EXPECT_EQ(engine::InputBindings::Find("Fire")->key, KeyCode::G);
    EXPECT_EQ(Caption(), "G / RightShoulder");
}

TEST_F(BindingEditorTest, EscapeGivesUpExceptForPauseAndResetRestoresTheDefaults) {
    auto& editor = OpenSettings();
    Choose(editor, "Jump");
    ASSERT_TRUE(Press("BindingKeyButton"));
    world->Step();
    Tap(KeyCode::Escape);
    EXPECT_EQ(engine::InputBindings::Find("Jump")->key, KeyCode::Space);
    EXPECT_EQ(Caption(), "Space / A");

    Choose(editor, "Pause");
    ASSERT_TRUE(Press("BindingKeyButton"));
    world->Step();
    Tap(KeyCode::P);
    EXPECT_EQ(engine::InputBindings::Find("Pause")->key, KeyCode::P);

    ASSERT_TRUE(Press("BindingResetButton"));
    world->Step();
    EXPECT_EQ(engine::InputBindings::Find("Pause")->key, KeyCode::Escape);
    EXPECT_EQ(Caption(), "Escape / Start");
    // Resetting removes the stored entry instead of writing the default into it.
    EXPECT_FALSE(engine::Prefs::HasKey("binding.Pause"));
}

TEST_F(BindingEditorTest, LeavingTheScreenWhileWaitingKeepsTheOldKey) {
    auto& editor = OpenSettings();
    Choose(editor, "Reload");
    ASSERT_TRUE(Press("BindingKeyButton"));
    world->Step();
    ASSERT_TRUE(Press("MenuButton"));
    world->Step(2);
    Tap(KeyCode::K);
    EXPECT_EQ(engine::InputBindings::Find("Reload")->key, KeyCode::R);
    // The editor is read after its screen was left, which relies on the object still existing
    // then.
    EXPECT_FALSE(editor.Listening());
}

}  // namespace
