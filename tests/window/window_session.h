#pragma once
// The real game in a real window (on the Xvfb server the test program runs on), driven through
// SDL's event queue as a player's mouse, keyboard and game controller would drive it.

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/storage/prefs.h"

#include <memory>
#include <string>

#include "app/desktop_front_end.h"
#include "content/game_content.h"
#include "platform/input/screen.h"
#include "platform/render/render_backend.h"
#include "platform/render/rendering.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace window_test {

inline int Traced(const char* event, const std::string& fragment = "") {
    int n = 0;
    for (const auto& line : engine::Trace::RecordedEvents(event))
        if (fragment.empty() || line.find(fragment) != std::string::npos) ++n;
    return n;
}

// Red, green and blue of a pixel read back (top-left origin), 0..255.
struct Rgb {
    int r, g, b;
};
inline Rgb ColorAt(const engine::Pixels& p, int x, int y) {
    std::uint32_t v = p.At(x, y);
    return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff)};
}
inline bool Near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
inline Rgb ToRgb(engine::Color c) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}
inline ::std::ostream& operator<<(::std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class WindowSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!korvane::DesktopWindow::DisplayAvailable())
            GTEST_SKIP() << "no display: the window tests run under scripts/with-display, which needs Xvfb";
        engine::sdk::AdNetwork::Instance().Reset();
        world = std::make_unique<engine::testing::World>();
        // A player who answered the age and privacy prompts long ago: they cover nothing.
        engine::Prefs::SetString("ConsentReceived", "true");
        engine::Prefs::SetFloat("PolicyAgreed", 1);
        front = std::make_unique<korvane::DesktopFrontEnd>();
        std::string error;
        ASSERT_TRUE(front->Open({1280, 720, false, false}, error)) << error;
        ASSERT_EQ(engine::Screen::Width(), 1280);
        ASSERT_EQ(engine::Screen::Height(), 720);
        ASSERT_TRUE(korvane::content::StartGame({}, error)) << error;
    }
    void TearDown() override {
        if (!world) return;
        korvane::content::EndGame();
        front.reset();
        world.reset();
        engine::sdk::AdNetwork::Instance().Reset();
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) front->Frame(world->Engine(), engine::testing::World::kStep);
    }
    engine::Pixels Capture() {
        engine::Pixels p;
        front->Frame(world->Engine(), engine::testing::World::kStep, &p);
        return p;
    }
    template <class F>
    bool FramesUntil(F done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames();
        }
        return done();
    }
    // Steps the game with the renderer taken off, so waits that look at nothing cost no GL frames
    // (each is a software-rendered picture here).
    template <class F>
    bool StepUndrawnUntil(F done, int limit) {
        engine::RenderBackend* backend = engine::Rendering::Backend();
        engine::Rendering::SetBackend(nullptr);
        const bool reached = world->StepUntil(done, limit);
        engine::Rendering::SetBackend(backend);
        return reached;
    }
    void StepUndrawnSeconds(float seconds) {
        StepUndrawnUntil([] { return false; }, static_cast<int>(seconds / engine::testing::World::kStep));
    }
    bool ReachScene(int index) {
        return StepUndrawnUntil([&] { return engine::SceneManager::ActiveBuildIndex() == index; }, 3000);
    }
    static engine::GameObject* Find(const char* name) { return engine::GameObject::Find(name); }

    // SDL counts from the window's top-left corner.
    static SDL_Point OnWindow(engine::Vector2 screen) {
        return {static_cast<int>(screen.x), engine::Screen::Height() - static_cast<int>(screen.y)};
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void MouseButton(SDL_Point at, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = at.x;
        e.button.y = at.y;
        Push(e);
    }
    // Moves the mouse onto the object's centre and clicks it, a frame for each step.
    bool ClickWithMouse(const char* name) {
        auto* go = Find(name);
        if (!go || !go->ActiveInHierarchy()) return false;
        SDL_Point at = OnWindow(engine::RectTransform::Of(*go).ScreenCenter());
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = at.x;
        move.motion.y = at.y;
        Push(move);
        Frames();
        MouseButton(at, true);
        Frames();
        MouseButton(at, false);
        Frames(2);
        return true;
    }
    void WindowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        Push(e);
    }

    std::unique_ptr<engine::testing::World> world;
    std::unique_ptr<korvane::DesktopFrontEnd> front;
};

}  // namespace window_test
