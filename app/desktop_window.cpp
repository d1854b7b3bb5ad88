/*
 * Opens the SDL window with its OpenGL context and turns SDL events into engine input. PumpEvents
 * drains SDL's queue through Handle, which passes keys, pointer, touches and pads on at once but
 * sums mouse look in lookX_ and lookY_; PumpEvents then joins that sum with the right stick and
 * publishes the look axes. width_ and height_, kept by Resize, are the drawable's pixels, and
 * pointer and touch positions are scaled to them. Open must succeed before events are pumped or
 * the size is read.
 */
#include "app/desktop_window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/input/input.h"
#include "platform/input/input_bindings.h"
#include "platform/input/screen.h"
#include "platform/runtime/log.h"
#include "platform/web/application.h"

namespace korvane {

namespace {

using engine::KeyCode;
using engine::PadButton;

// Works from the key's physical position, not the letter the layout gives it. Letters and digits
// map by offset, so KeyCode must keep A to Z and Alpha1 to Alpha9 in unbroken order: D is A plus 3
// on both sides.
KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    // SDL lists 1..9 and then 0.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    switch (s) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

PadButton FromControllerButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DPadRight;
        default:
            return PadButton::None;
    }
}

// Sint16 reaches one step further below zero than above, so each side has its own divisor: -32768
// gives exactly -1 and 32767 exactly 1.
float AxisValue(Sint16 v) {
    return v >= 0 ? static_cast<float>(v) / 32767.0f : static_cast<float>(v) / 32768.0f;
}

}  // namespace

// A failed Open leaves window_ null, so SDL_Quit runs only for a window that was really made. The
// context goes before the window it belongs to.
DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) {
        SDL_DestroyWindow(window_);
        // All of SDL: it is ours alone, and only a full quit lets go of its desktop-bus link.
        SDL_Quit();
    }
}

bool DesktopWindow::DisplayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

bool DesktopWindow::Open(const WindowSettings& settings, std::string& error) {
    // Touches come as touches; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!window_) {
        error = std::string("SDL cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        // Each failure undoes the steps before it; window_ goes back to null so that IsOpen and
        // the destructor see no window.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return false;
    }
    // The swap interval belongs to the current context, so this follows its creation. A refusal is
    // logged only if vsync was asked for, and the window still opens.
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
        engine::Log::Warning(std::string("Window: no vsync here (") + SDL_GetError() + ")");
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
    Resize();
    return true;
}

void DesktopWindow::Resize() {
    // On a high-density display the drawable can have more pixels than the window has units, so
    // the drawable's size is the one asked for.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    engine::Screen::SetSize(width_, height_);
}

void DesktopWindow::OpenController(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are left alone. The opened handle is not
    // kept; removal finds it again by instance id.
    if (!SDL_IsGameController(deviceIndex)) return;
    if (SDL_GameControllerOpen(deviceIndex))
        engine::Log::Info(std::string("Window: game controller '") +
                          SDL_GameControllerNameForIndex(deviceIndex) + "' connected");
}

void DesktopWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    float stickX = engine::Input::GetAxisRaw("Pad RightX");
    float stickY = engine::Input::GetAxisRaw("Pad RightY");
    // Stick values from -0.2 to 0.2 count as rest, and larger ones pass unscaled. A mouse move of
    // 12 with the stick at 0.5 gives 12 * 0.1 + 0.5 * 1.5 = 1.95 with the default scales.
    auto dead = [](float v) { return v > 0.2f || v < -0.2f ? v : 0.0f; };
    engine::Input::SetAxis("Mouse X", lookX_ * mouseLookScale + dead(stickX) * stickLookScale);
    engine::Input::SetAxis("Mouse Y", lookY_ * mouseLookScale + dead(stickY) * stickLookScale);
    // Without this reset the view would go on turning after the mouse stopped. The axes above are
    // set on every call for the same reason, zero included.
    lookX_ = lookY_ = 0;
}

void DesktopWindow::Handle(const SDL_Event& e) {
    // SDL's y runs down the window; the engine's runs up from the bottom.
    auto pointer = [&](int x, int y) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // SDL gives mouse positions in window units and the engine gets drawable pixels. In a
        // 1280x720 window with a 2560x1440 drawable, (100, 50) becomes (200, 1340). A window side
        // of 0 takes a scale of 1 to avoid dividing by zero.
        float sx = w > 0 ? static_cast<float>(width_) / static_cast<float>(w) : 1.0f;
        float sy = h > 0 ? static_cast<float>(height_) / static_cast<float>(h) : 1.0f;
        return engine::Vector2{static_cast<float>(x) * sx,
                               static_cast<float>(height_) - static_cast<float>(y) * sy};
    };
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            engine::Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && onFocusLost) onFocusLost();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && onFocusGained) onFocusGained();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Resize();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                closeRequested_ = true;
                engine::Application::Quit();
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            engine::Input::SetPointer(pointer(e.motion.x, e.motion.y),
                                      (e.motion.state & SDL_BUTTON_LMASK) != 0);
            if (looking_) {
                lookX_ += static_cast<float>(e.motion.xrel);
                // yrel is negative when the mouse moves up, so subtracting makes up positive: -8
                // adds 8.
                lookY_ -= static_cast<float>(e.motion.yrel);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.button.button == SDL_BUTTON_LEFT)
                engine::Input::SetPointer(pointer(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
            if (e.button.button == SDL_BUTTON_RIGHT) looking_ = e.type == SDL_MOUSEBUTTONDOWN;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come as fractions of the window, from 0 to 1, with y running down:
            // at a height of 720, a y of 0.25 becomes 540.
            engine::Vector2 at{e.tfinger.x * static_cast<float>(width_),
                               (1.0f - e.tfinger.y) * static_cast<float>(height_)};
            // Finger ids are large on some systems; the engine's are small and non-negative.
            int finger = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            engine::Input::SetTouch(finger, at, e.type != SDL_FINGERUP);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key repeats SDL_KEYDOWN; only the first press and the release go on.
            if (e.key.repeat) break;
            // F3 is kept from the game and only raises the overlay flag, on the press and not the
            // release.
            if (e.key.keysym.scancode == SDL_SCANCODE_F3) {
                if (e.type == SDL_KEYDOWN) overlayToggled_ = true;
                break;
            }
            if (KeyCode k = FromScancode(e.key.keysym.scancode); k != KeyCode::None)
                engine::Input::SetKey(k, e.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, as SDL_GameControllerOpen wants; in the removal event
            // it is an instance id.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                SDL_GameControllerClose(pad);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons become axes too, 1 on the press and 0 on the release, under the names that
            // PadAxis gives.
            if (PadButton b = FromControllerButton(e.cbutton.button); b != PadButton::None)
                engine::Input::SetAxis(engine::InputBindings::PadAxis(b),
                                       e.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            float v = AxisValue(e.caxis.value);
            switch (e.caxis.axis) {
                // The engine's sticks read up as positive; SDL's read down.
                case SDL_CONTROLLER_AXIS_LEFTX:
                    engine::Input::SetAxis("Pad LeftX", v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    engine::Input::SetAxis("Pad LeftY", -v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    engine::Input::SetAxis("Pad RightX", v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    engine::Input::SetAxis("Pad RightY", -v);
                    break;
                // Triggers rest at 0 and run to 32767, so v spans 0 to 1 and needs no change of
                // sign.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    engine::Input::SetAxis(engine::InputBindings::PadAxis(PadButton::LeftTrigger), v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    engine::Input::SetAxis(engine::InputBindings::PadAxis(PadButton::RightTrigger), v);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

// Reading clears the flag, so one press is reported once and two presses between calls count as
// one.
bool DesktopWindow::OverlayToggled() {
    bool t = overlayToggled_;
    overlayToggled_ = false;
    return t;
}

void DesktopWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace korvane
