// The bot's sky dive: picks the touch steering, jumps as the airplane nears the drop point,
// opens the canopy and steers and sets the descent to land on the landing area by the fighting.

#include <algorithm>
#include <cmath>
#include <string>

#include "content/autoplay_bot.h"
#include "content/game_content.h"
#include "platform/input/input.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui.h"

namespace korvane::content {

namespace {

engine::GameObject* Seen(const char* name) {
    return engine::GameObject::Find(name);
}

// The touch steering's buttons held now; a change releases the old and presses the new.
struct Steering {
    const char* side = nullptr;
    const char* pitch = nullptr;

    static void Hold(const char*& held, const char* wanted) {
        if (held == wanted) return;
        if (held)
            if (auto* b = Seen(held)) engine::Ui::Release(*b->GetComponent<engine::Button>());
        held = nullptr;
        if (wanted)
            if (auto* b = Seen(wanted); b && engine::Ui::Press(*b->GetComponent<engine::Button>()))
                held = wanted;
    }
    void Release() {
        Hold(side, nullptr);
        Hold(pitch, nullptr);
    }
};

// The reach of a glide that is not coming down: beyond any distance left.
constexpr float kFar = 1e6f;
// Close enough to stop gliding and come down.
constexpr float kArrival = 2;
// Below this height the descent stays as it is: the last metres are slowed anyway.
constexpr float kLastAdjust = 10;

// Drags the slider's handle to `value`, as a finger would: press on the handle, move, let go.
engine::Routine SetSlider(engine::Ref<engine::Slider> slider, float value) {
    if (!slider || !slider->handleRect) co_return;
    engine::Rect bar = engine::RectTransform::Of(slider->gameObject).ScreenRect();
    engine::Rect handle = slider->handleRect->ScreenRect();
    engine::Vector2 from{handle.x + handle.width * 0.5f, handle.y + handle.height * 0.5f};
    float t = engine::Mathf::InverseLerp(slider->MinValue(), slider->MaxValue(), value);
    engine::Vector2 to{bar.x + bar.width * t, from.y};
    if (std::abs(to.x - from.x) < 1) co_return;
    engine::Input::SetPointer(from, true);
    co_await engine::NextFrame();
    engine::Input::SetPointer(to, true);
    co_await engine::NextFrame();
    engine::Input::SetPointer(to, false);
    co_await engine::NextFrame();
}

}  // namespace

engine::Routine AutoplayBot::PlayDive() {
    co_await engine::Until([] { return Seen("DiveJumpButton") || !Seen("SkyDiver"); });
    if (!Seen("SkyDiver")) co_return;
    Step("in the airplane");
    if (Press("ControlsButton") && Press("TOUCHChoice")) Step("chose the touch steering");

    // Out just before the airplane would push: the later the jump, the shorter the glide.
    co_await engine::Until([] {
        auto* plane = Seen("Airplane");
        auto* drop = Seen("DropPoint");
        return !plane || !drop ||
               engine::Vector3::Distance(plane->transform.Position(), drop->transform.Position()) < 12;
    });
    if (Press("DiveJumpButton")) Step("jumped");
    co_await engine::Until([] { return Seen("ParachuteButton") != nullptr; });
    // Open soon: the free fall loses height fast, and the glide needs it to reach the fighting.
    co_await engine::Seconds(0.4f);
    if (Press("ParachuteButton")) Step("opened the parachute");

    // The steering shows on the diver's next step, once the canopy is out.
    co_await engine::Until([] { return Seen("SteerTouch") || Seen("StartMessage") || Seen("GameFailed"); });
    // Turn towards the landing area, glide on while it is ahead and set the descent so the
    // glide reaches it as the ground does: what the glide would cover at the speeds seen lately
    // is compared with the distance left.
    Step("steering for the fighting");
    Steering steering;
    engine::Vector3 last = Seen("SkyDiver") ? Seen("SkyDiver")->transform.Position() : engine::Vector3{};
    double lastTime = engine::Time::ScaledTime(), lastSet = lastTime;
    float across = 0, down = 0;  // metres a second over the last half second
    while (Seen("SteerTouch")) {
        auto* diver = Seen("SkyDiver");
        auto* goal = Seen("LandingArea");
        auto* sliderObject = Seen("GravitySlider");
        if (!diver || !goal || !sliderObject) break;
        auto& slider = *sliderObject->GetComponent<engine::Slider>();
        engine::Vector3 at = diver->transform.Position();
        engine::Vector3 to = Flat(goal->transform.Position() - at);
        float left = to.Magnitude();
        float height = at.y - goal->transform.Position().y;
        float angle =
            engine::Vector3::SignedAngle(Flat(diver->transform.Forward()), to, engine::Vector3::Up());
        double now = engine::Time::ScaledTime();
        if (now - lastTime >= 0.5) {
            auto dt = static_cast<float>(now - lastTime);
            across = Flat(at - last).Magnitude() / dt;
            down = (last.y - at.y) / dt;
            last = at;
            lastTime = now;
        }
        float reach = down > 0.1f ? across * height / down : kFar;
        bool arrived = std::abs(angle) > 90 || left < kArrival;
        bool fastest = slider.Value() >= slider.MaxValue();
        // Over the area, or carried past it even at the fastest descent: stop the glide.
        bool brake = arrived || (reach > left * 1.2f && (fastest || height < kLastAdjust));
        Steering::Hold(steering.side, angle > 10 ? "SteerRight" : angle < -10 ? "SteerLeft" : nullptr);
        Steering::Hold(steering.pitch, brake ? "SteerDown" : "SteerUp");
        if (height > kLastAdjust && now - lastSet >= 1.5 && down > 0.1f) {
            float want = arrived ? slider.MaxValue() : slider.Value() * reach / std::max(left, 1.0f);
            want = engine::Mathf::Clamp(want, slider.MinValue(), slider.MaxValue());
            if (std::abs(want - slider.Value()) > 0.25f) {
                co_await SetSlider(&slider, want);
                lastSet = engine::Time::ScaledTime();
            }
        }
        co_await engine::NextFrame();
    }
    steering.Release();
    if (auto* diver = Seen("SkyDiver"))
        if (auto* goal = Seen("LandingArea"))
            Step("touched down " +
                 std::to_string(static_cast<int>(std::lround(
                     Flat(goal->transform.Position() - diver->transform.Position()).Magnitude()))) +
                 " m from the landing area");

    co_await engine::Until([] { return Seen("StartMessage") || Seen("GameFailed"); });
    if (Seen("GameFailed")) {
        Step("landed in free fall; the level failed");
        co_await engine::Until([] { return Seen("FailedHomeButton") != nullptr; });
        co_await LeaveLevel();
        co_await engine::Until([] { return engine::SceneManager::ActiveBuildIndex() != 2; });
        co_return;
    }
    Step("landed; on foot");
}

}  // namespace korvane::content
