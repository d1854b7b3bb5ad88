// The bot's sky dive: picks the touch steering, jumps as the airplane nears the drop point,
// opens the canopy, sets the descent fast and steers for the landing area by the fighting.

#include <string>

#include "content/autoplay_bot.h"
#include "content/game_content.h"
#include "platform/input/input.h"
#include "platform/runtime/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui.h"

namespace korvane::content {

namespace {

engine::GameObject* Seen(const char* name) {
    return engine::GameObject::Find(name);
}

engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0, v.z};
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

}  // namespace

engine::Routine AutoplayBot::PlayDive() {
    co_await engine::Until([] { return Seen("DiveJumpButton") || !Seen("SkyDiver"); });
    if (!Seen("SkyDiver")) co_return;
    Step("in the airplane");
    if (Press("ControlsButton") && Press("TOUCHChoice")) Step("chose the touch steering");

    // Out a little before the drop point.
    co_await engine::Until([] {
        auto* plane = Seen("Airplane");
        auto* drop = Seen("DropPoint");
        return !plane || !drop ||
               engine::Vector3::Distance(plane->transform.Position(), drop->transform.Position()) < 20;
    });
    if (Press("DiveJumpButton")) Step("jumped");
    co_await engine::Until([] { return Seen("ParachuteButton") != nullptr; });
    co_await engine::Seconds(1.2f);
    if (Press("ParachuteButton")) Step("opened the parachute");

    // Turn towards the landing area and glide on while it is far ahead; over it, hold back
    // and set the descent at its fastest with a press at the slider's far end.
    Step("steering for the fighting");
    Steering steering;
    bool fast = false;
    while (Seen("SteerTouch")) {
        auto* diver = Seen("SkyDiver");
        auto* goal = Seen("LandingArea");
        if (!diver || !goal) break;
        engine::Vector3 to = Flat(goal->transform.Position() - diver->transform.Position());
        float angle =
            engine::Vector3::SignedAngle(Flat(diver->transform.Forward()), to, engine::Vector3::Up());
        float height = diver->transform.Position().y - goal->transform.Position().y;
        bool over = to.Magnitude() < height * 0.5f;
        Steering::Hold(steering.side, angle > 10 ? "SteerRight" : angle < -10 ? "SteerLeft" : nullptr);
        Steering::Hold(steering.pitch, over ? "SteerDown" : "SteerUp");
        if (over && !fast) {
            if (auto* slider = Seen("GravitySlider")) {
                engine::Rect r = engine::RectTransform::Of(*slider).ScreenRect();
                engine::Vector2 end{r.x + r.width * 0.98f, r.y + r.height * 0.5f};
                engine::Input::SetPointer(end, true);
                co_await engine::NextFrame();
                engine::Input::SetPointer(end, false);
                Step("over the landing area; descending fast");
            }
            fast = true;
        }
        co_await engine::NextFrame();
    }
    steering.Release();

    co_await engine::Until([] { return Seen("StartMessage") || Seen("GameFailed"); });
    if (Seen("GameFailed")) {
        Step("landed in free fall; the level failed");
        co_await engine::Until([] { return Seen("FailedHomeButton") != nullptr; });
        co_await LeaveFailedLevel();
        co_await engine::Until([] { return engine::SceneManager::ActiveBuildIndex() != 2; });
        co_return;
    }
    Step("landed; on foot");
}

}  // namespace korvane::content
