#pragma once
// The game in a desktop window: the window and its input, the OpenGL renderer on the engine's
// render phase, OpenAL sound, and the window's focus and close button tied to the game (focus
// lost pauses a level as its pause button does; close quits through the normal end, which saves).

#include <memory>
#include <string>

#include "app/desktop_window.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/screenshot.h"

namespace engine {
class World;
}

namespace korvane {

class DesktopFrontEnd {
public:
    DesktopFrontEnd() = default;
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // Needs a running World. False with the reason when there is no window to draw in; sound
    // that cannot start leaves the game silent, with one log line.
    bool Open(const WindowSettings& settings, std::string& error);

    // One frame of `dt` seconds: the window's events, the world's step (which draws), and the
    // buffer swap; with `capture`, the back buffer is read into it just before the swap.
    void Frame(engine::World& world, float dt, engine::Pixels* capture = nullptr);

    DesktopWindow& Window() { return window_; }
    engine::GlRenderer& Renderer() { return *renderer_; }

private:
    DesktopWindow window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

}  // namespace korvane
