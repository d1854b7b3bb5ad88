/*
 * Carries input from the overlay to the SkyDiver instance and switches overlay elements as the
 * dive moves from phase to phase. Awake puts this object into the diver's uiController and matches
 * the descent slider to the diver's speed range, so it needs a diver to exist by then. ChangeUI
 * receives the phase number and toggles buttons and controls, using the inputType picked earlier
 * through ChangeInputControls. The ShowTimerText forms end in SetTimer, which formats the time and
 * shows or hides the timer.
 */
#include "skydiver/sky_diver_ui.h"

#include <cstdio>
#include <cstdlib>

#include "platform/runtime/log.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "skydiver/sky_diver.h"

namespace Korvane::SkyDiver {

namespace {

// The instance is looked up again on each call and not kept. When it is missing, the log names the
// use that failed and the caller skips its work.
SkyDiver* Diver(const char* use) {
    auto* diver = SkyDiver::Instance();
    if (!diver) engine::Log::Error(std::string("SkyDiverUI: no sky diver for ") + use);
    return diver;
}

}  // namespace

void SkyDiverUI::Awake() {
    auto* diver = Diver("the overlay to register in");
    if (!diver) return;
    diver->uiController = this;
    if (auto* slider = uiElements.gravitySlider.Get()) {
        // Setting the range clamps the old value and reports it to the diver: keep the
        // diver's own descent, not the clamped leftover.
        const float descent = diver->verticalSpeed;
        slider->SetMinValue(diver->verticalSpeedMin);
        slider->SetMaxValue(diver->verticalSpeedMax);
        slider->SetValueWithoutNotify(descent);
        // SetValueWithoutNotify does not call back, so the diver is written by hand. This also
        // replaces whatever the two range calls left in verticalSpeed.
        diver->verticalSpeed = slider->Value();
    }
}

void SkyDiverUI::OnJumpButtonClick() {
    if (auto* diver = Diver("the jump button")) diver->JumpButton();
}

void SkyDiverUI::OnParachuteButtonClick() {
    if (auto* diver = Diver("the parachute button")) diver->ParachuteButton();
}

void SkyDiverUI::OnSliderValueChange() {
    if (!uiElements.gravitySlider) return;
    if (auto* diver = Diver("the descent slider")) diver->verticalSpeed = uiElements.gravitySlider->Value();
}

void SkyDiverUI::OnSliderHandleClick() {
    engine::Log::Info("i am here");
}

void SkyDiverUI::ChangeInputControls(int Index) {
    // The size is cast to int so that a negative Index compares as negative. With three controls,
    // 0 to 2 pass and 3 is refused.
    if (Index < 0 || Index >= static_cast<int>(uiElements.inputControls.size())) {
        engine::Log::Error("SkyDiverUI: no steering control " + std::to_string(Index));
        return;
    }
    // Only the choice is stored here; the control itself appears when ChangeUI reaches Parachute.
    inputType = static_cast<InputType>(Index);
    SetShown(uiElements.ControlsButton, false);
}

void SkyDiverUI::ActiveInput(int id) {
    if (id < 0 || id >= static_cast<int>(uiElements.inputControls.size())) {
        engine::Log::Error("SkyDiverUI: no steering control " + std::to_string(id));
        return;
    }
    // Other controls are not hidden, so showing a second one leaves the first in place.
    SetShown(uiElements.inputControls[static_cast<std::size_t>(id)], true);
}

void SkyDiverUI::SetShown(const engine::Ref<engine::GameObject>& element, bool shown) {
    if (element) element->SetActive(shown);
}

void SkyDiverUI::SetInputShown(bool shown) {
    if (shown) {
        ActiveInput(static_cast<int>(inputType));
        return;
    }
    // A negative value turns into a huge size_t, so one comparison covers both ends. Hiding a
    // control that is not there is silent, while showing one logs an error.
    auto id = static_cast<std::size_t>(inputType);
    if (id < uiElements.inputControls.size()) SetShown(uiElements.inputControls[id], false);
}

// Each case sets only the elements that change in that phase and leaves the rest as the previous
// phase left them.
void SkyDiverUI::ChangeUI(int current) {
    switch (static_cast<SkyDiver::States>(current)) {
        case SkyDiver::States::Idle:
            SetShown(uiElements.ControlsButton, true);
            SetShown(uiElements.jumpButton, true);
            break;
        case SkyDiver::States::FreeFall:
            SetShown(uiElements.parachuteButton, true);
            SetShown(uiElements.jumpButton, false);
            SetShown(uiElements.ControlsButton, false);
            break;
        case SkyDiver::States::Parachute:
            SetInputShown(true);
            SetShown(uiElements.updownSlider, true);
            SetShown(uiElements.parachuteButton, false);
            break;
        case SkyDiver::States::Ground:
            SetShown(uiElements.updownSlider, false);
            SetInputShown(false);
            // Hidden here as well as in Parachute, which covers a dive that goes from FreeFall
            // straight to Ground.
            SetShown(uiElements.parachuteButton, false);
            break;
        default:
            break;
    }
}

std::string SkyDiverUI::FormatTime(engine::TimeSpan span) {
    char text[32];
    // Each part drops its own sign, so minutes -1 and seconds -5 print as "01 : 05".
    std::snprintf(text, sizeof text, "%02d : %02d", std::abs(span.Minutes()), std::abs(span.Seconds()));
    return text;
}

void SkyDiverUI::SetTimer(float timeSec, const std::string& suffix, bool active) {
    timeSpan = engine::TimeSpan::FromSeconds(timeSec);
    if (timerText) timerText->text = FormatTime(timeSpan) + suffix;
    if (TimerObject) TimerObject->SetActive(active);
}

void SkyDiverUI::ShowTimerText(float timeSec) {
    // Zero or less still writes the text, but hides the timer object.
    SetTimer(timeSec, "", timeSec > 0);
}

void SkyDiverUI::ShowTimerText(float timeSec, bool isActive) {
    SetTimer(timeSec, "", isActive);
}

void SkyDiverUI::ShowTimerText(float timeSec, const std::string& description) {
    SetTimer(timeSec, " " + description, timeSec > 0);
}

void SkyDiverUI::PlayCounDownAnimation() {
    if (countDownAnimation) countDownAnimation->SetActive(true);
}

void SkyDiverUI::PerfectLand() {
    SetShown(uiElements.perfectLanding, true);
}

}  // namespace Korvane::SkyDiver
