#pragma once
// The virtual joystick: the axes "Horizontal" and "Vertical" that movement and steering read,
// fed by whichever steering control is in use. Controls are stacked in the order they were
// switched on (so showing a control selects it); the newest one that is being used drives
// the axes, and with no control in use both axes read 0.
//
// GetAxisRaw is the control's value as it is. GetAxis follows analogue controls (stick, tilt)
// directly and eases digital ones (buttons, keys) at 3 units per unscaled second, dropping to
// 0 first when the direction flips.

#include <string_view>

namespace engine {

class VJoySource;

class VJoy {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // The control that drives the axes now, or null.
    static VJoySource* ActiveSource();

private:
    friend class VJoySource;
    static void Add(VJoySource& source);
    static void Remove(VJoySource& source);
};

}  // namespace engine
