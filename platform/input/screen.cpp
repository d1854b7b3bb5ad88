/*
 * Reads and writes the screen size held in the shared device state, so Width and Height return
 * whatever SetSize last stored there.
 */
#include "platform/input/screen.h"

#include <string>

#include "platform/input/device_state.h"
#include "platform/runtime/log.h"

namespace engine {

int Screen::Width() {
    return detail::Devices().screenWidth;
}
int Screen::Height() {
    return detail::Devices().screenHeight;
}

void Screen::SetSize(int width, int height) {
    constexpr int kLargest = 16384;
    // Both sides are checked before either is stored, so a bad height cannot leave a new width
    // behind.
    if (width < 1 || height < 1 || width > kLargest || height > kLargest) {
        Log::Error("Screen.SetSize: " + std::to_string(width) + " x " + std::to_string(height) +
                   " is not a usable screen size; ignored");
        return;
    }
    auto& s = detail::Devices();
    s.screenWidth = width;
    s.screenHeight = height;
}

}  // namespace engine
