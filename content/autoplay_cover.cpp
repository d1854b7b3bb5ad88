#include "content/autoplay_cover.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "content/autoplay_bot.h"
#include "content/cover_path_trigger.h"
#include "platform/input/input.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"

namespace korvane::content {

namespace {

using engine::KeyCode;
using engine::Vector3;

void Step(const std::string& what) {
    std::printf("korvane: autoplay: %s\n", what.c_str());
    std::fflush(stdout);
}

bool Shown(const char* name) {
    auto* go = engine::GameObject::Find(name);
    return go && go->ActiveInHierarchy();
}

bool Press(const char* name) {
    auto* go = engine::GameObject::Find(name);
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    return button && engine::Ui::Click(*button);
}

// The player is still playing: no death dialog, no end screen.
bool Playing() {
    return engine::GameObject::Find("Player") && engine::GameObject::Find("Main Camera") &&
           !Shown("LargePopUp") && !Shown("GameFailed") && !Shown("GameCompleted");
}

Vector3 Where() {
    auto* player = engine::GameObject::Find("Player");
    return player ? Flat(player->transform.Position()) : Vector3{};
}

Vector3 Facing() {
    auto* view = engine::GameObject::Find("Main Camera");
    const Vector3 f = view ? Flat(view->transform.Forward()) : Vector3::Forward();
    return f.SqrMagnitude() > 1e-6f ? f.Normalized() : Vector3::Forward();
}

// The movement keys (the keyboard's stick) held for a heading relative to the view.
struct Keys {
    bool up = false, down = false, left = false, right = false;

    void Set(bool u, bool d, bool l, bool r) {
        engine::Input::SetKey(KeyCode::UpArrow, up = u);
        engine::Input::SetKey(KeyCode::DownArrow, down = d);
        engine::Input::SetKey(KeyCode::LeftArrow, left = l);
        engine::Input::SetKey(KeyCode::RightArrow, right = r);
    }
    void Toward(Vector3 to) {
        const Vector3 forward = Facing();
        const Vector3 side = Vector3::Cross(Vector3::Up(), forward);
        const float length = to.Magnitude();
        const float ahead = Vector3::Dot(to, forward), across = Vector3::Dot(to, side);
        // Eight headings: a key is held while the goal lies more than 22.5 degrees its way.
        const float lean = length * 0.38f;
        Set(ahead > lean, ahead < -lean, across<-lean, across> lean);
    }
    void Release() { Set(false, false, false, false); }
};

// Walks on the stick until `arrived` holds, the goal is within `near` metres or `seconds` of
// game time have gone by.
template <typename Arrived>
engine::Routine WalkTo(Vector3 goal, float near, double seconds, Arrived arrived) {
    Keys keys;
    const double until = engine::Time::ScaledTime() + seconds;
    while (Playing() && engine::Time::ScaledTime() < until) {
        const Vector3 to = Flat(goal) - Where();
        if (arrived() || to.Magnitude() < near) break;
        keys.Toward(to);
        co_await engine::NextFrame();
    }
    keys.Release();
}

// Drags over the aiming area until the view faces `facing` again, within a few degrees.
engine::Routine TurnTo(Vector3 facing) {
    engine::Vector2 at{1300, 540};
    engine::Input::SetPointer(at, true);
    co_await engine::NextFrame();
    for (int i = 0; i < 600 && Playing(); ++i) {
        const float angle = Vector3::SignedAngle(Facing(), facing, Vector3::Up());
        if (std::fabs(angle) < 4) break;
        at.x += angle > 0 ? 2.0f : -2.0f;
        // Lifted and put back in the area's middle before the drag runs off it.
        if (at.x < 1100 || at.x > 1500) {
            engine::Input::SetPointer(at, false);
            co_await engine::NextFrame();
            at.x = 1300;
        }
        engine::Input::SetPointer(at, true);
        co_await engine::NextFrame();
    }
    engine::Input::SetPointer(at, false);
    co_await engine::NextFrame();
}

bool InCover() {
    return Playing() && Shown("LeftCoverButton");
}

// A press hides the side buttons for the move; their return is the arrival in cover.
engine::Routine Settle(double seconds) {
    const double until = engine::Time::ScaledTime() + seconds;
    co_await engine::NextFrame();
    while (Playing() && !Shown("LeftCoverButton") && engine::Time::ScaledTime() < until)
        co_await engine::NextFrame();
    if (InCover()) co_await engine::Seconds(0.5f);
}

}  // namespace

engine::Routine AutoplayCover::Play() {
    auto* start = engine::GameObject::Find("CoverPathTrigger");
    engine::Ref<CoverPathTrigger> trigger = start ? start->GetComponent<CoverPathTrigger>() : nullptr;
    if (!trigger || trigger->started || !Playing()) co_return;
    const Vector3 home = Where(), facing = Facing(), goal = start->transform.Position();
    Step("walking to the cover path");
    // By reference: a handle copied into a temporary in the awaited call was released twice by
    // this compiler's coroutines, freeing the trigger's control block under it.
    auto reached = [&trigger] { return !trigger || trigger->started; };
    co_await WalkTo(goal, 0, 30, reached);
    if (!trigger || !trigger->started) {
        Step("did not reach the cover path");
        co_return;
    }
    Step("on the cover path");
    co_await Settle(30);
    // At the first point: to the right side, back to the middle, over to the left side; then on
    // to each point after it. Past the last one there is only the victory, so it stops there.
    for (const char* button :
         {"RightCoverButton", "LeftCoverButton", "LeftCoverButton", "NextCoverButton", "NextCoverButton"}) {
        if (!InCover() || !Press(button)) break;
        Step(std::string("pressed ") + button);
        co_await Settle(30);
    }
    if (!InCover()) {
        Step("the cover path did not settle; going on from here");
        co_return;
    }
    Step("ran the cover path; walking back");
    co_await WalkTo(home, 1, 40, [] { return false; });
    co_await TurnTo(facing);
}

}  // namespace korvane::content
