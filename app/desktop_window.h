#pragma once
// The desktop front end's window: an SDL window with an OpenGL 3.3 core context, and its events
// turned into the engine's input — the mouse and touches onto the pointer path the UI reads,
// keys onto key codes, game controllers onto the "Pad ..." axes, and mouse or right-stick look
// onto "Mouse X" and "Mouse Y". Focus changes and the close button are reported to the program.

#include <functional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace korvane {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Korvane";
};

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // True when an X or Wayland display is there to open a window on.
    static bool DisplayAvailable();
    // False with the reason when no window could be made.
    bool Open(const WindowSettings& settings, std::string& error);
    bool IsOpen() const { return window_ != nullptr; }

    // Hands the events since the last call to the engine; call once before each frame.
    void PumpEvents();
    // Feeds one event (tests push synthetic ones through SDL's queue instead, where they can).
    void Handle(const SDL_Event& event);
    void Swap();

    // The drawable's size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool CloseRequested() const { return closeRequested_; }
    bool OverlayToggled();  // the developer overlay's key was pressed since the last call

    std::function<void()> onFocusLost;
    std::function<void()> onFocusGained;

    // How far the view turns per pixel of mouse movement and per frame of full right stick.
    float mouseLookScale = 0.1f;
    float stickLookScale = 1.5f;

private:
    void Resize();
    void OpenController(int deviceIndex);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool closeRequested_ = false;
    bool overlayToggled_ = false;
    bool looking_ = false;         // the right mouse button is held
    float lookX_ = 0, lookY_ = 0;  // mouse movement since the last frame, while looking
};

}  // namespace korvane
