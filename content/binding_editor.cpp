/*
 * Lets the player pick an action from a dropdown and give it a new key or controller button. Build
 * lays out the controls and wires them to the editor. Listen sets listening_, and Update then
 * polls each frame until an input arrives, stores it in InputBindings and has Show redraw the
 * caption. Show draws either the prompt or the current binding depending on listening_, so the
 * flag must be changed before Show is called.
 */
#include "content/binding_editor.h"

#include <string>
#include <vector>

#include "content/ui_builder.h"
#include "platform/input/input.h"
#include "platform/input/input_bindings.h"
#include "platform/runtime/log.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace korvane::content {

BindingEditor& BindingEditor::Build(engine::Transform& screen) {
    auto& root = ui::Rect(screen, "Controls", {0, -280}, {900, 90});
    auto& editor = root.AddComponent<BindingEditor>();

    auto& drop = ui::Rect(root.transform, "BindingActionDropDown", {-280, 0}, {320, 80});
    drop.AddComponent<engine::Image>();
    auto& dropdown = drop.AddComponent<engine::Dropdown>();
    dropdown.captionText = &ui::Text(drop.transform, "BindingActionCaption", "", {0, 0}, {320, 80});
    std::vector<std::string> names;
    // The options follow the order of All(), because Action() uses the dropdown's index to look
    // the action up in that same list.
    for (const auto& b : engine::InputBindings::All()) names.push_back(b.action);
    dropdown.AddOptions(names);
    dropdown.onValueChanged.AddListener(root, [&editor](int) { editor.Show(); });
    editor.actions = &dropdown;

    auto& key = ui::Button(root.transform, "BindingKeyButton", "", {80, 0}, {300, 80});
    key.onClick.AddListener(editor, &BindingEditor::Listen);
    // Relies on the button's caption being its first child; without a Text there, Show returns
    // early and no caption is drawn.
    editor.keyCaption = key.gameObject.transform.GetChild(0)->gameObject.GetComponent<engine::Text>();
    auto& reset = ui::Button(root.transform, "BindingResetButton", "Reset", {360, 0}, {180, 80});
    reset.onClick.AddListener(editor, &BindingEditor::ResetAll);
    return editor;
}

// Gives an empty string when the index is outside the list. The pointer refers to the list's own
// string, so Update copies it before changing any binding.
const char* BindingEditor::Action() const {
    const auto& all = engine::InputBindings::All();
    int i = actions ? actions->Value() : 0;
    return i >= 0 && i < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(i)].action.c_str() : "";
}

void BindingEditor::Start() {
    Show();
}

void BindingEditor::Show() {
    if (!keyCaption) return;
    // Picking another action while waiting keeps the prompt, and the next input goes to the newly
    // picked action, since Update asks for it each frame.
    if (listening_) {
        keyCaption->text = "Press a key";
        return;
    }
    const engine::Binding* b = engine::InputBindings::Find(Action());
    if (!b) {
        keyCaption->text = "";
        return;
    }
    keyCaption->text = std::string(engine::InputBindings::KeyName(b->key));
    if (b->pad != engine::PadButton::None)
        keyCaption->text += " / " + std::string(engine::InputBindings::PadName(b->pad));
}

void BindingEditor::Listen() {
    listening_ = true;
    Show();
}

void BindingEditor::ResetAll() {
    engine::InputBindings::ResetAll();
    listening_ = false;
    Show();
}

void BindingEditor::Update() {
    if (!listening_) return;
    std::string action = Action();
    // A controller's button takes the action's button instead of its key.
    for (int i = 1; i < static_cast<int>(engine::PadButton::Count); ++i) {
        auto button = static_cast<engine::PadButton>(i);
        // An axis counts as pressed only above 0.5, so a trigger resting at 0.3 is ignored.
        // Controller buttons are looked at before keys and win if both arrive in one frame.
        if (engine::Input::GetAxisRaw(engine::InputBindings::PadAxis(button)) <= 0.5f) continue;
        listening_ = false;
        engine::InputBindings::SetPad(action, button);
        Show();
        return;
    }
    engine::KeyCode key = engine::InputBindings::KeyPressedThisFrame();
    if (key == engine::KeyCode::None) return;
    listening_ = false;
    // Escape cancels the wait and keeps the old key, except for Pause, which can itself be put on
    // Escape.
    if (key == engine::KeyCode::Escape && action != "Pause") {
        Show();
        return;
    }
    engine::InputBindings::SetKey(action, key);
    engine::Log::Info("BindingEditor: " + action + " is now on " +
                      std::string(engine::InputBindings::KeyName(key)));
    Show();
}

void BindingEditor::OnDisable() {
    // Leaving the screen while it waits for a key keeps the old one.
    listening_ = false;
    // Replaces the prompt with the binding's caption, so it isn't left standing when the screen is
    // opened again.
    Show();
}

}  // namespace korvane::content
