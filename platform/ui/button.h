#pragma once
// A control that is clicked (pressed and released over it) or held. onClick fires on a click;
// onPress tells hold controls (fire, sprint, a steering button) when a press on the button
// begins (true) and ends (false). A button that is not interactable, or not active, ignores
// pointers but still covers what lies beneath it.

#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_event.h"

namespace engine {

class Button : public Behaviour, public PointerHandler {
public:
    Button();

    bool interactable = true;
    UiEvent<> onClick;
    UiEvent<bool> onPress;

    bool IsInteractable() const override;
    // Some pointer that pressed it is still down.
    bool IsPressed() const { return !pressedBy_.empty(); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    // A held button is let go when it is hidden, so a hold never sticks.
    void OnDisable() override;

private:
    std::vector<int> pressedBy_;  // pointer ids
};

}  // namespace engine
