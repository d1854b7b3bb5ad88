#pragma once
// The size of the screen (or window) in pixels; the window layer sets it, tests too. Each
// World starts at 1920 x 1080.

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    // A size below 1 pixel (or above 16384) is logged and ignored.
    static void SetSize(int width, int height);
};

}  // namespace engine
