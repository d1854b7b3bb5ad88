/*
 * Ties a control's place in the VJoy stack to its being enabled.
 */
#include "platform/joystick/vjoy_source.h"

#include "platform/joystick/vjoy.h"

namespace engine {

void VJoySource::OnEnable() {
    VJoy::Add(*this);
}

void VJoySource::OnDisable() {
    VJoy::Remove(*this);
}

}  // namespace engine
