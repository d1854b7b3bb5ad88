/*
 * Moves one need's points up and down on its owner's fields and mirrors them on the bar. RiseDue
 * and AlertDue only answer whether something is due, so the caller must follow up with Add or
 * SetAlert. SetAlert swaps use for alert, which stops the rise while Recovery brings the points
 * down.
 */
#include "player/need.h"

#include <algorithm>
#include <cmath>

#include "core/dialog.h"
#include "core/ui_element.h"

namespace Korvane::Player {
namespace {

// Each bound belongs to the lower colour: 65 is still white, 85 still yellow, 85.5 red.
engine::Color NeedColour(float value) {
    if (value <= 65) return engine::Color::White();
    if (value <= 85) return engine::Color::Yellow();
    return engine::Color::Red();
}

}  // namespace

Need::Need(const char* title, const char* instruction, Fields fields, std::function<void(bool)> tell)
    : title_(title), instruction_(instruction), f_(fields), tell_(std::move(tell)) {}

void Need::ShowBar(Controller::UIElement* bar, bool show) {
    if (bar && bar->gameObject.ActiveSelf() != show) bar->gameObject.SetActive(show);
}

void Need::ShowPoints() {
    Controller::UIElement* bar = f_.bar.Get();
    if (!bar) return;
    bar->SetTextValue(f_.points, f_.maxPoints);
    bar->SetImageValue(f_.points, f_.maxPoints);
    bar->SetTextColor(NeedColour(f_.points));
    bar->SetImageColor(NeedColour(f_.points));
}

void Need::Add(float amount, float now, bool alive) {
    if (!alive || !std::isfinite(amount)) return;
    // With a maximum of 100, adding 30 to 90 stores exactly 100; the equality test in AlertDue
    // relies on that.
    f_.points = std::max(0.0f, std::min(f_.maxPoints, f_.points + amount));
    ShowPoints();
    f_.lastTime = now;
}

bool Need::RiseDue(float now) {
    if (!f_.use) return false;
    ShowBar(f_.bar.Get(), true);
    return now - f_.lastTime > f_.interval;
}

bool Need::AlertDue(float now, bool alive) {
    if (f_.points == f_.maxPoints && now - f_.lastAlertTime > f_.alertInterval && alive) {
        f_.lastAlertTime = now;
        return true;
    }
    return false;
}

void Need::HideIdleBar() {
    if (!f_.use && !f_.alert) ShowBar(f_.bar.Get(), false);
}

void Need::SetAlert(bool on) {
    f_.use = !on;
    f_.alert = on;
    if (tell_) tell_(on);
    auto* dialog = Controller::Dialog::Instance();
    if (!dialog) return;
    if (on)
        dialog->Show(title_, nullptr, nullptr, instruction_, nullptr, false);
    else
        dialog->HideNotice(title_);
}

engine::Routine Need::Recovery(float step, float seconds) {
    // Steps are not shortened at the end: from 52 with a step of 5 the points finish at 47.
    while (f_.points > 50 && f_.alert) {
        f_.points -= step;
        ShowPoints();
        if (seconds > 0) {
            co_await engine::Seconds(seconds);
        } else {
            co_await engine::EndOfFrame();
            co_await engine::EndOfFrame();
        }
    }
    // An alert already ended elsewhere must not end (and stand the player up) twice.
    if (f_.alert) SetAlert(false);
}

}  // namespace Korvane::Player
