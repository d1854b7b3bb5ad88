/*
 * Polls the mapped actions each frame and turns changes in their held state into presses and
 * releases of HUD buttons. held_ runs parallel to Mappings, so an index means the same action in
 * both. OnDisable reads it to release whatever is still down.
 */
#include "content/desktop_controls.h"

#include "platform/input/input_bindings.h"
#include "platform/runtime/log.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace korvane::content {

namespace {

// Looks the button up anew at each call, so no pointer is kept that could outlive the HUD; null
// when the object or its Button is absent.
engine::Button* HudButton(const char* name) {
    auto* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

const std::array<DesktopControls::Mapping, 8>& DesktopControls::Mappings() {
    static const std::array<Mapping, 8> kMappings{{
        {"Fire", "FireButton"},
        {"Aim", "ZoomButton"},
        {"Reload", "ReloadButton"},
        {"Jump", "JumpButton"},
        {"Crouch", "CrouchButton"},
        {"Sprint", "SprintButton"},
        {"Pause", "PauseButton"},
        {"Use", "GenericButton"},
    }};
    return kMappings;
}

bool DesktopControls::PauseForFocusLoss() {
    engine::Button* pause = HudButton("PauseButton");
    if (!pause || !pause->gameObject.ActiveInHierarchy()) return false;
    engine::Log::Info("DesktopControls: the window lost its focus; pausing");
    return engine::Ui::Click(*pause);
}

void DesktopControls::Update() {
    const auto& mappings = Mappings();
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        bool held = engine::InputBindings::Held(mappings[i].action);
        if (held == held_[i]) continue;
        // Recorded even when no button is found, so a key pressed before the HUD exists sends no
        // late press once it appears.
        held_[i] = held;
        engine::Button* button = HudButton(mappings[i].button);
        if (!button) continue;
        if (held)
            engine::Ui::Press(*button);
        else
            engine::Ui::Release(*button);
    }
}

void DesktopControls::OnDisable() {
    // Nothing stays held down behind the player's back.
    const auto& mappings = Mappings();
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        if (!held_[i]) continue;
        held_[i] = false;
        if (engine::Button* button = HudButton(mappings[i].button)) engine::Ui::Release(*button);
    }
}

}  // namespace korvane::content
