#pragma once
// A steering control that feeds the virtual joystick (an on-screen stick, tilt, touch buttons,
// the keyboard). Switching one on puts it on top of the others; see VJoy.

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {

class VJoySource : public Behaviour {
public:
    // x is "Horizontal", y is "Vertical", each in -1..1; (0, 0) while the control is not used.
    virtual Vector2 Axes() const = 0;
    // A control that is only ever off or fully on (buttons, keys), whose smoothed axes ease in.
    virtual bool Digital() const { return false; }

    // Subclasses that override these call them too.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
