#include "app/desktop_front_end.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "content/looks.h"
#include "platform/audio/audio_listener.h"
#include "platform/fpskit/weapon_manager.h"
#include "platform/joystick/vjoy.h"
#include "platform/render/camera.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui.h"
#include "platform/web/application.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

using engine::Vector2;

// As a player does: take the welcome gift, then play through the inventory and mission screens.
class DesktopFrontEnd : public WindowSession {
protected:
    void PlayFromMenu() {
        ASSERT_TRUE(ReachScene(1));
        StepUndrawnSeconds(1.25f);
        ASSERT_TRUE(ClickWithMouse("TakeStartCashButton"));
        for (int i = 0; i < 3 && engine::SceneManager::ActiveBuildIndex() != 2; ++i)
            ASSERT_TRUE(ClickWithMouse("PlayButton")) << "click " << i;
        ASSERT_TRUE(ReachScene(2));
    }
    // The level begins in the air: be pushed out and open the canopy; then the briefing comes
    // first on the ground: start the mission and let the fades end. Only the click is drawn, as
    // the waits are not what these tests look at.
    void StartMission() {
        auto parachute = [] {
            auto* go = Find("ParachuteButton");
            return go ? go->GetComponent<engine::Button>() : nullptr;
        };
        ASSERT_TRUE(StepUndrawnUntil([&] { return parachute() != nullptr; }, 60 * 90));
        StepUndrawnSeconds(1);
        ASSERT_TRUE(parachute() && engine::Ui::Click(*parachute()));
        ASSERT_TRUE(StepUndrawnUntil([] { return Find("StartMissionButton") != nullptr; }, 60 * 90));
        ASSERT_TRUE(StepUndrawnUntil(
            [&] { return Find("StartMissionButton") && Find("StartMissionButton")->ActiveInHierarchy(); },
            600));
        StepUndrawnSeconds(0.5f);
        ASSERT_TRUE(ClickWithMouse("StartMissionButton"));
        StepUndrawnSeconds(2);
    }
    // A point inside the object's rectangle at (fx, fy) of its width and height from its
    // bottom-left corner, on the picture read back (top-left origin).
    static SDL_Point Inside(const char* name, float fx, float fy) {
        auto* go = engine::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        if (!go) return {0, 0};
        engine::Rect r = engine::RectTransform::Of(*go).ScreenRect();
        return OnWindow({r.x + r.width * fx, r.y + r.height * fy});
    }
};

TEST_F(DesktopFrontEnd, TheMenuOpensAndRenders) {
    ASSERT_TRUE(ReachScene(1));
    Frames(75);
    engine::Pixels shot = Capture();
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < shot.height; y += 8)
        for (int x = 0; x < shot.width; x += 8) colours.insert(shot.At(x, y));
    EXPECT_GE(colours.size(), 4u) << "a blank frame";
    // The welcome gift's button, off its caption, in its own colour over the menu's shade.
    auto* take = Find("TakeStartCashButton");
    ASSERT_NE(take, nullptr);
    SDL_Point p = Inside("TakeStartCashButton", 0.08f, 0.15f);
    EXPECT_TRUE(Near(ColorAt(shot, p.x, p.y), ToRgb(take->GetComponent<engine::Image>()->DrawnColor())))
        << ColorAt(shot, p.x, p.y);
}

TEST_F(DesktopFrontEnd, MouseClicksPlayThroughTheInventoryAndMissionScreensIntoTheLevel) {
    PlayFromMenu();
    EXPECT_EQ(Traced("scene_loaded", "\"scene\":\"Gameplay\""), 1);
    EXPECT_EQ(Traced("screen", "\"name\":\"Inventory\""), 1);
    EXPECT_EQ(Traced("screen", "\"name\":\"Mission\""), 1);
    EXPECT_GE(Traced("button", "\"name\":\"PlayButton\""), 2);
}

TEST_F(DesktopFrontEnd, TheLevelShowsItsHudAtItsPlaces) {
    PlayFromMenu();
    StartMission();
    engine::Pixels shot = Capture();
    ASSERT_NE(engine::AudioListener::Active(), nullptr);
    EXPECT_EQ(&engine::AudioListener::Active()->gameObject, &engine::Camera::Main()->gameObject)
        << "the level is heard from its main camera";
    if (const char* keep = std::getenv("KORVANE_KEEP_SHOT")) engine::Screenshot::WritePng(keep, shot);
    // Buttons: sampled near a corner, clear of their captions.
    for (const char* name :
         {"FireButton", "JumpButton", "ReloadButton", "ZoomButton", "CrouchButton", "PauseButton"}) {
        SCOPED_TRACE(name);
        auto* image = Find(name)->GetComponent<engine::Image>();
        SDL_Point p = Inside(name, 0.1f, 0.12f);
        EXPECT_TRUE(Near(ColorAt(shot, p.x, p.y), ToRgb(image->DrawnColor()))) << ColorAt(shot, p.x, p.y);
    }
    // A bar shows its picture's colour, tinted by the image, from the left up to its fill and
    // nothing of it beyond.
    auto* health = Find("HealthBarFill")->GetComponent<engine::Image>();
    float fill = health->FillAmount();
    ASSERT_GT(fill, 0.2f);
    ASSERT_LT(fill, 0.8f);
    const auto& px = health->ActiveSprite()->GetTexture()->Pixels();
    engine::Color c = health->DrawnColor();
    Rgb bar{static_cast<int>(px[0] * c.r + 0.5f), static_cast<int>(px[1] * c.g + 0.5f),
            static_cast<int>(px[2] * c.b + 0.5f)};
    SDL_Point in = Inside("HealthBarFill", fill * 0.5f, 0.5f);
    SDL_Point out = Inside("HealthBarFill", (1 + fill) * 0.5f, 0.5f);
    EXPECT_TRUE(Near(ColorAt(shot, in.x, in.y), bar)) << ColorAt(shot, in.x, in.y) << " vs " << bar;
    EXPECT_FALSE(Near(ColorAt(shot, out.x, out.y), bar, 20)) << ColorAt(shot, out.x, out.y);

    // The world: sky over the horizon, lit ground under it, on both sides of the player.
    using korvane::content::Look;
    Rgb sky = ToRgb(korvane::content::ColorOf(Look::Sky));
    Rgb ground = ToRgb(korvane::content::ColorOf(Look::Ground));
    for (int x : {450, 830}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(Near(ColorAt(shot, x, 150), sky, 3)) << ColorAt(shot, x, 150);
        // Ground is its own colour under some light: a scaled copy of it, far from the sky's.
        Rgb g = ColorAt(shot, x, 420);
        double k = double(g.r * ground.r + g.g * ground.g + g.b * ground.b) /
                   double(ground.r * ground.r + ground.g * ground.g + ground.b * ground.b);
        EXPECT_GT(k, 0.3) << g;
        EXPECT_LT(k, 1.6) << g;
        EXPECT_TRUE(Near(g, {int(ground.r * k), int(ground.g * k), int(ground.b * k)}, 20)) << g;
        EXPECT_FALSE(Near(g, sky, 40)) << g;
    }
}

TEST_F(DesktopFrontEnd, AVirtualGameControllerFiresAndPauses) {
    PlayFromMenu();
    StartMission();
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    Frames(2);
    // Armed as a player arms: the sidearm out of the bag.
    ASSERT_TRUE(ClickWithMouse("InventoryButton"));
    Frames(10);
    ASSERT_TRUE(ClickWithMouse("M1911"));
    StepUndrawnSeconds(1.5f);  // the sidearm being drawn
    auto* weapons = engine::FindFirst<engine::fps::WeaponManager>();
    ASSERT_NE(weapons, nullptr);
    ASSERT_TRUE(weapons->currentWeapon);
    auto* fire = Find("FireButton")->GetComponent<engine::Button>();
    int before = weapons->currentWeapon->ammo;

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frames(30);
    EXPECT_TRUE(fire->IsPressed());
    EXPECT_LT(weapons->currentWeapon->ammo, before) << "half a second of fire";
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Frames(3);
    EXPECT_FALSE(fire->IsPressed());
    int after = weapons->currentWeapon->ammo;
    Frames(30);
    EXPECT_EQ(weapons->currentWeapon->ammo, after) << "the trigger let go stops the fire";

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    Frames(3);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
    Frames(3);
    EXPECT_EQ(Traced("screen", "\"name\":\"Paused\""), 1);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
}

TEST_F(DesktopFrontEnd, KeysHoldTheirHudButtonsAndMoveThePlayer) {
    PlayFromMenu();
    StartMission();
    auto key = [&](SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    };
    auto* fire = Find("FireButton")->GetComponent<engine::Button>();
    key(SDL_SCANCODE_F, true);
    Frames(2);
    EXPECT_TRUE(fire->IsPressed());
    // Held, the button shows darker than its colour.
    engine::Pixels shot = Capture();
    engine::Rect r = engine::RectTransform::Of(fire->gameObject).ScreenRect();
    SDL_Point p = OnWindow({r.x + r.width * 0.1f, r.y + r.height * 0.12f});
    engine::Color c = fire->GetComponent<engine::Image>()->DrawnColor();
    EXPECT_TRUE(Near(ColorAt(shot, p.x, p.y), ToRgb({c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1})))
        << ColorAt(shot, p.x, p.y);
    key(SDL_SCANCODE_F, false);
    Frames(2);
    EXPECT_FALSE(fire->IsPressed());

    key(SDL_SCANCODE_W, true);
    Frames(30);
    EXPECT_FLOAT_EQ(engine::VJoy::GetAxisRaw("Vertical"), 1.0f);
    key(SDL_SCANCODE_W, false);
    Frames(2);
    EXPECT_FLOAT_EQ(engine::VJoy::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(DesktopFrontEnd, AFingerOrTheMouseDragsTheOnScreenStick) {
    PlayFromMenu();
    StartMission();
    engine::Vector2 centre = engine::RectTransform::Of(*Find("Joystick")).ScreenCenter();
    SDL_Point at = OnWindow(centre);
    // A finger: SDL gives its place as a share of the window.
    auto finger = [&](Uint32 type, SDL_Point p) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 3;
        e.tfinger.x = static_cast<float>(p.x) / 1280.0f;
        e.tfinger.y = static_cast<float>(p.y) / 720.0f;
        Push(e);
    };
    finger(SDL_FINGERDOWN, at);
    Frames();
    finger(SDL_FINGERMOTION, {at.x + 200, at.y});
    Frames(2);
    EXPECT_GT(engine::VJoy::GetAxisRaw("Horizontal"), 0.5f) << "dragged right";
    finger(SDL_FINGERUP, {at.x + 200, at.y});
    Frames(2);
    EXPECT_EQ(engine::VJoy::GetAxisRaw("Horizontal"), 0.0f);

    MouseButton(at, true);
    Frames();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = at.x;
    move.motion.y = at.y - 200;  // up the window
    move.motion.state = SDL_BUTTON_LMASK;
    Push(move);
    Frames(2);
    EXPECT_GT(engine::VJoy::GetAxisRaw("Vertical"), 0.5f) << "dragged up";
    MouseButton({at.x, at.y - 200}, false);
    Frames(2);
    EXPECT_EQ(engine::VJoy::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(DesktopFrontEnd, LosingFocusPausesALevelAndOnlyALevel) {
    ASSERT_TRUE(ReachScene(1));
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(3);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(3);
    EXPECT_EQ(Traced("screen", "\"name\":\"Paused\""), 0) << "the menu has nothing to pause";

    PlayFromMenu();
    StartMission();
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(40);
    EXPECT_EQ(Traced("screen", "\"name\":\"Paused\""), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the pause screen froze the level";
    // Coming back does not resume by itself, and losing focus again does not pause twice.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(10);
    EXPECT_EQ(Traced("screen", "\"name\":\"Paused\""), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
}

TEST_F(DesktopFrontEnd, TheCloseButtonAsksTheGameToQuit) {
    ASSERT_TRUE(ReachScene(1));
    EXPECT_FALSE(engine::Application::QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frames();
    EXPECT_TRUE(front->Window().CloseRequested());
    EXPECT_TRUE(engine::Application::QuitRequested());
}

// The program itself, on the test's display: N frames, then the last one as a PNG.
TEST(Program, WritesAScreenshotOfTheLastFrame) {
    if (!korvane::DesktopWindow::DisplayAvailable()) GTEST_SKIP() << "no display";
    struct Case {
        const char* size;
        int width, height;
    } cases[] = {{nullptr, 1280, 720}, {"640x360", 640, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size ? c.size : "default size");
        auto dir = std::filesystem::temp_directory_path() / ("korvane-shot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string png = (dir / "shot.png").string();
        std::string command = std::string(KORVANE_BINARY) + " --frames 20 --screenshot " + png +
                              " --data-dir " + (dir / "data").string() +
                              (c.size ? std::string(" --window ") + c.size : "") + " > " +
                              (dir / "out.txt").string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        int w = 0, h = 0, channels = 0;
        unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(data, nullptr) << "no PNG at " << png;
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        stbi_image_free(data);
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace window_test
