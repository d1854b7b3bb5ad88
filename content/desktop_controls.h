#pragma once
// The desktop's keys and game-controller buttons on the level's HUD: a bound control held down
// holds its HUD button through the UI's pointer path, exactly as a finger would (so a hidden or
// covered button does nothing), and letting go lets it go. Losing the window's focus presses
// the pause button.

#include <array>

#include "platform/runtime/game_object.h"

namespace korvane::content {

class DesktopControls : public engine::Behaviour {
public:
    // The action of the binding table and the HUD button it holds.
    struct Mapping {
        const char* action;
        const char* button;
    };
    static const std::array<Mapping, 8>& Mappings();

    // Presses the HUD's pause button when a level is being played; true when it did.
    static bool PauseForFocusLoss();

    void Update() override;
    void OnDisable() override;

private:
    std::array<bool, 8> held_{};
};

}  // namespace korvane::content
