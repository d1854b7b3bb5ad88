#pragma once
// One of the player's needs, hunger or thirst: points that rise while the need is in use, an
// alert with its own small notice once they reach the maximum, and a recovery down to half while
// the alert lasts. The points and settings stay fields of FPSPlayer under their own names; a
// Need works on them, so both needs share one piece of code.

#include <functional>

#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"

namespace Korvane::Controller {
class UIElement;
}

namespace Korvane::Player {

class Need {
public:
    // The owner's fields for this need.
    struct Fields {
        bool& use;  // the points rise and the bar shows
        float& maxPoints;
        float& interval;  // seconds between rises
        float& points;
        float& lastTime;       // of the last change
        float& lastAlertTime;  // of the last alert's start
        float& alertInterval;  // seconds at the maximum before an alert may start again
        bool& alert;
        engine::Ref<Controller::UIElement>& bar;
    };

    // `title` and `instruction` are the notice's texts; `tell` passes each alert change to the
    // rest of the player (the forced crouch, the HUD).
    Need(const char* title, const char* instruction, Fields fields, std::function<void(bool)> tell);
    Need(const Need&) = delete;
    Need& operator=(const Need&) = delete;

    // Adds within 0..max, shows it on the bar and restarts the interval; a dead player's or a
    // non-number change is ignored.
    void Add(float amount, float now, bool alive);
    // While in use the bar shows; true when the interval has passed and the points should rise.
    bool RiseDue(float now);
    // True (and the alert's time noted) when the points are at their maximum and the last alert
    // was long enough ago; the caller starts the alert.
    bool AlertDue(float now, bool alive);
    // Hides the bar once the need is neither in use nor alerting.
    void HideIdleBar();
    // Starts or ends the alert. Ending it hides its own notice and nothing else, so a box shown
    // since (the death dialog, a revive offer) stays under the player's finger.
    void SetAlert(bool on);
    // While the alert lasts: `step` points down each `seconds` of game time (0: every second
    // frame), down to half, then the alert ends. The owner runs it as its routine.
    engine::Routine Recovery(float step, float seconds);

    static void ShowBar(Controller::UIElement* bar, bool show);

private:
    void ShowPoints();

    const char* title_;
    const char* instruction_;
    Fields f_;
    std::function<void(bool)> tell_;
};

}  // namespace Korvane::Player
