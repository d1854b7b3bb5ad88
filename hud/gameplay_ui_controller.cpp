/*
 * Turns HUD button presses into calls on the player's input component and runs two timed routines,
 * the defuse and the countdown. Awake registers the HUD in the level controller, and Input asks
 * that controller for the component at each press. Both routines measure time with Now and read a
 * flag after each frame, so a release or a stop takes effect on their next step. Both level
 * outcomes pass through EndLevel, which lets one through; the ad call and the end screen follow.
 */
#include "hud/gameplay_ui_controller.h"

#include <cmath>
#include <cstdio>

#include "core/game_controller.h"
#include "core/game_data.h"
#include "core/sound_controller.h"
#include "core/start_message.h"
#include "core/ui_element.h"
#include "hud/game_completed.h"
#include "hud/game_failed.h"
#include "hud/paused.h"
#include "inventory/inventory_system.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/input_control.h"
#include "services/ads_manager.h"

namespace Korvane::GamePlay {

namespace {

// Scaled time stands still at time scale 0, so a frozen pause screen uses up neither the countdown
// nor a defuse.
float Now() {
    return static_cast<float>(engine::Time::ScaledTime());
}

// A whole percentage, at least two digits: 0.071 is "07".
std::string Percent(float fraction) {
    char buf[32];
    // Rounds to the nearest whole number, so 0.996 already reads "100" shortly before the defuse
    // is done.
    std::snprintf(buf, sizeof buf, "%02ld", std::lround(static_cast<double>(fraction) * 100.0));
    return buf;
}

// A negative or unreadable time shows as zero.
engine::TimeSpan Span(float seconds) {
    // NaN fails the comparison too and so takes the zero branch.
    return engine::TimeSpan::FromSeconds(seconds > 0 ? seconds : 0.0);
}

std::string Format(engine::TimeSpan span) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d : %02d", span.Minutes(), span.Seconds());
    return buf;
}

}  // namespace

void GameplayUIController::Awake() {
    if (auto* controller = GameController::Instance())
        controller->uiController = this;
    else
        engine::Log::Warning("GameplayUIController: no level controller to register in");
}

void GameplayUIController::Start() {
    if (genericButton) genericButton->onClick.AddListener(this, &GameplayUIController::OnGenericButtonClick);
    if (auto* ads = AdsManager::Instance()) {
        // Loading screens are put over the HUD.
        ads->SetCanvas(&gameObject);
        ads->ShowAdmobBannerTop();
    }
    if (auto* sound = Controller::SoundController::Instance())
        sound->PlayMusic(Controller::SoundController::SoundType::GamePlay);
}

// Looks the component up on every call instead of keeping a pointer; null tells the caller to do
// nothing. A caller that leaves pressed at its default gets a missing component logged, while one
// that passes its hold state stays silent on release.
Player::InputControl* GameplayUIController::Input(const char* button, bool pressed) const {
    auto* controller = GameController::Instance();
    Player::InputControl* input = controller ? controller->inputControl.Get() : nullptr;
    // A held button let go as the level closes has nothing left to stop.
    if (!input && pressed)
        engine::Log::Error(std::string("GameplayUIController: no input component; ") + button +
                           " does nothing");
    return input;
}

// --- buttons ---

void GameplayUIController::OnCoverButtonClick(bool isTrue) {
    if (auto* input = Input("crouch")) input->Crouch(isTrue);
}
void GameplayUIController::OnNextCoverButtonClick() {
    if (auto* input = Input("next cover")) input->NextDestination();
}
void GameplayUIController::OnFireButtonClick(bool isTrue) {
    if (auto* input = Input("fire", isTrue)) input->Fire(isTrue);
}
void GameplayUIController::OnReloadButtonClick() {
    if (auto* input = Input("reload")) input->RelodWeapon();
}
void GameplayUIController::OnZoomButtonClick() {
    if (auto* input = Input("zoom")) input->ZoomWeapon();
}
void GameplayUIController::OnNextWeaponButtonClick(bool isTrue) {
    if (auto* input = Input("next weapon", isTrue)) input->SelectNextWeapon(isTrue);
}
void GameplayUIController::OnPrevWeaponButtonClick(bool isTrue) {
    if (auto* input = Input("previous weapon", isTrue)) input->SelectPreviousWeapon(isTrue);
}
void GameplayUIController::OnGameTypeButtonClick() {
    if (auto* input = Input("camera mode")) input->ChangeGameType();
}
// Goes to the level controller directly, so it works without an input component.
void GameplayUIController::FpsToTps() {
    if (auto* controller = GameController::Instance()) controller->ChangePlayerState();
}
void GameplayUIController::OnLeftCoverButtonClick() {
    if (auto* input = Input("left cover")) input->LeftDestination();
}
void GameplayUIController::OnRightCoverButtonClick() {
    if (auto* input = Input("right cover")) input->RightDestination();
}
void GameplayUIController::OnGrenadeButtonClick(bool hold) {
    if (auto* input = Input("grenade", hold)) input->SelectGrenade(hold);
}
void GameplayUIController::OnProneButtonClick(bool isProne) {
    if (auto* input = Input("prone")) input->Prone(isProne);
}
void GameplayUIController::OnJumpButtonClick(bool isJump) {
    if (auto* input = Input("jump", isJump)) input->Jump(isJump);
}
void GameplayUIController::OnSprintButtonClick() {
    if (auto* input = Input("sprint")) input->Sprint();
}

void GameplayUIController::OnInventoryButtonClick() {
    if (auto* inventory = Inventory::InventorySystem::Instance())
        inventory->ShowPlayerInventory();
    else
        engine::Log::Error("GameplayUIController: this level has no inventory screen");
}

void GameplayUIController::OnPauseButtonClick() {
    auto* controller = GameController::Instance();
    // The HUD's own flag covers a level without a controller; the controller's flag is asked as
    // well.
    if (levelEnded_ || (controller && controller->LevelEnded())) {
        engine::Log::Info("GameplayUIController: the level has ended; pause ignored");
        return;
    }
    if (!_pause) {
        engine::Log::Error("GameplayUIController: no pause screen");
        return;
    }
    // A second Show would restart the opening routine and repeat the pause ad call.
    if (_pause->IsShown()) {
        engine::Log::Info("GameplayUIController: the game is already paused");
        return;
    }
    _pause->Show();
    if (auto* ads = AdsManager::Instance()) ads->OnGamePause();
}

void GameplayUIController::OnDefuseButtonClick(bool isPressed) {
    if (!isPressed) {
        // The running defuse sees it on its next step.
        isDefusing = false;
        return;
    }
    isDefusing = true;
    // Every press starts from zero: 6 s held out of 10, let go and pressed again, still needs the
    // full 10 s.
    startTime = Now();
    currentTime = 0;
    auto* controller = GameController::Instance();
    std::shared_ptr<engine::Sprite> icon;
    if (controller && controller->gameData) icon = controller->gameData->BombDefusingIcon();
    // Opens the dialog and sets its icon once; Defuse then changes only the bar and the text.
    ShowProgress(true, 0, "Defusing Bomb ..", icon);
    // Replaces a defuse that is still running, whose closing HideProgress would otherwise hide the
    // dialog just opened.
    RestartCoroutine(defusing_, Defuse());
}

void GameplayUIController::OnGenericButtonClick() {
    onClick.Invoke();
}

// Runs until the time is reached or the button is let go. With defuseTime 10 and 2.5 s held the
// fraction is 0.25 and the text reads "Defusing Bomb 25 %". The loop condition is tested after the
// frame wait, so a release during the last frame still cancels the defuse.
engine::Routine GameplayUIController::Defuse() {
    float fraction = 0;
    do {
        currentTime = Now() - startTime;
        // A defuseTime of zero or less gives a full bar on the first pass instead of a division by
        // zero.
        fraction = defuseTime > 0 ? currentTime / defuseTime : 1.0f;
        ShowProgressBar(fraction, "Defusing Bomb " + Percent(fraction) + " %");
        co_await engine::NextFrame();
    } while (currentTime < defuseTime && isDefusing);
    // Released or not, only the defuse ends here: a countdown on the HUD goes on.
    if (isDefusing) {
        OnBombDefused.Invoke();
        ShowProgressBar(fraction, "Bomb Has Been Defused..");
        // Takes the button away so that the same defuse cannot be started again.
        if (defuseButton) defuseButton->SetActive(false);
        // Keeps the closing text up for a second of scaled time before HideProgress clears it.
        co_await engine::Seconds(1);
    }
    HideProgress();
}

// --- display ---

void GameplayUIController::SprintIcon(bool isTrue) {
    if (sprintIcon) sprintIcon->gameObject.SetActive(isTrue);
}

void GameplayUIController::SetCoverButton(bool isActive) {
    if (leftCoverButton) leftCoverButton->SetActive(isActive);
    if (rightCoverButton) rightCoverButton->SetActive(isActive);
}

void GameplayUIController::ShowStartMessage() {
    if (!startMessage) {
        engine::Log::Error("GameplayUIController: no start message");
        return;
    }
    startMessage->gameObject.SetActive(true);
}

void GameplayUIController::ShowKillCount(int Kill, int Max) {
    if (!killCount) {
        engine::Log::Error("GameplayUIController: no kill counter");
        return;
    }
    if (!killCount->gameObject.ActiveSelf()) killCount->gameObject.SetActive(true);
    killCount->SetTextValue(static_cast<float>(Kill), static_cast<float>(Max));
    killCount->SetImageValue(static_cast<float>(Kill), static_cast<float>(Max));
}

// The flag is inverted: an alert hides the listed objects and its end shows them again. Empty
// entries are skipped.
void GameplayUIController::HungerAlert(bool isAlert) {
    for (const auto& object : hideOnThirstAlert)
        if (object) object->SetActive(!isAlert);
}

void GameplayUIController::ThirstAlert(bool isAlert) {
    HungerAlert(isAlert);
}

// Value, text and icon are written even when isActive is false, which is how HideProgress resets
// the dialog. Without a dialog none of them change.
void GameplayUIController::ShowProgress(bool isActive, float value, const std::string& msg,
                                        std::shared_ptr<engine::Sprite> icon) {
    if (!progressDialog) {
        engine::Log::Error("GameplayUIController: no progress dialog");
        return;
    }
    progressDialog->SetActive(isActive);
    ShowProgressBar(value, msg);
    if (progressIcon) progressIcon->sprite = std::move(icon);
}

void GameplayUIController::ShowProgressBar(float value) {
    if (progressImage) progressImage->SetFillAmount(value);
}

void GameplayUIController::ShowProgressBar(float value, const std::string& msg) {
    ShowProgressBar(value);
    if (progressMsg) progressMsg->text = msg;
}

void GameplayUIController::HideProgress() {
    ShowProgress(false, 0, "Progress..", nullptr);
}

void GameplayUIController::ShowDefuseBombButton(bool isActive, float _defuseTime) {
    if (!defuseButton) return;
    // An infinite time could never be reached, and zero or less would finish on the first pass. A
    // refused value leaves the earlier defuseTime in place, and the button is still shown or
    // hidden below.
    if (std::isfinite(_defuseTime) && _defuseTime > 0) {
        defuseTime = _defuseTime;
    } else {
        engine::Log::Error("GameplayUIController: defuse time " + std::to_string(_defuseTime) +
                           " is not a positive number; keeping " + std::to_string(defuseTime));
    }
    defuseButton->SetActive(isActive);
}

void GameplayUIController::ShowButton(std::shared_ptr<engine::Sprite> sprite, bool isShow) {
    if (!genericButton) return;
    // Looked up once and kept; a button without an image is still shown or hidden.
    if (!buttonImage) buttonImage = genericButton->GetComponent<engine::Image>();
    if (buttonImage) buttonImage->sprite = std::move(sprite);
    genericButton->gameObject.SetActive(isShow);
}

void GameplayUIController::ShowInAppStore() {
    if (inappStore) {
        inappStore->SetActive(true);
    } else if (!inappStoreNoted_) {
        // Limits the message to one per HUD, however often the store is asked for.
        inappStoreNoted_ = true;
        engine::Log::Info("GameplayUIController: the in-level cash store is not built yet");
    }
}

// Returns true for the first outcome only, and callers must stop on false. Nothing in this class
// clears levelEnded_, so a failure after a completion opens no second screen.
bool GameplayUIController::EndLevel(const char* what) {
    if (levelEnded_) {
        engine::Log::Info(std::string("GameplayUIController: the level has already ended; ") + what +
                          " ignored");
        return false;
    }
    // Set before the callers reach the ads and the end screen, so an outcome raised from either is
    // refused.
    levelEnded_ = true;
    // The HUD is hidden during the sky dive, and a landing in free fall ends the level there.
    if (!gameObject.ActiveSelf()) gameObject.SetActive(true);
    // An end screen takes over from the pause screen, with time running until it freezes.
    if (_pause && _pause->IsShown()) _pause->DeActive();
    return true;
}

void GameplayUIController::OnGameFailed() {
    // Must come before Show: it closes an open pause screen and so sets the time scale back to 1.
    // The end screen's opening waits in scaled time and would not get through it at scale 0.
    if (!EndLevel("failure")) return;
    if (auto* ads = AdsManager::Instance()) ads->OnGameFail();
    if (_gameFailed)
        _gameFailed->Show();
    else
        engine::Log::Error("GameplayUIController: no failed screen");
}

void GameplayUIController::OnGameCompleted() {
    if (!EndLevel("completion")) return;
    if (auto* ads = AdsManager::Instance()) ads->OnGameComplete();
    if (_gameCompleted)
        _gameCompleted->Show();
    else
        engine::Log::Error("GameplayUIController: no completed screen");
}

// --- countdown ---

void GameplayUIController::StartTimer(float totalTime) {
    // An infinite length would never run out. Infinity and NaN both become 0, with which the
    // countdown fires End after two frames.
    if (!std::isfinite(totalTime)) {
        engine::Log::Error("GameplayUIController: countdown length is not a number; using 0");
        totalTime = 0;
    }
    // A stop leaves this set; uncleared, it would end the new countdown on its first pass without
    // firing End.
    isPaused = false;
    _timerDetail.maxTime = totalTime;
    // Replaces a countdown still running, so two never write the same text or both fire End.
    RestartCoroutine(countdown_, Countdown());
}

// Ends the countdown rather than suspending it: on its next step the routine shows zero, hides the
// timer object and leaves End unfired. Going on needs StartTimer with a length.
void GameplayUIController::StopTimer() {
    isPaused = true;
}

engine::Routine GameplayUIController::Countdown() {
    co_await engine::NextFrame();
    _timerDetail.tempTime = Now();
    // The first value shown is a frame into the countdown, so 10 s first reads "00 : 09".
    do {
        co_await engine::NextFrame();
        // Worked out from the start time rather than by subtracting frame lengths, so no error
        // builds up: length 10, started at 42, now 45.5 leaves 6.5.
        _timerDetail.currentTime = _timerDetail.maxTime - (Now() - _timerDetail.tempTime);
        ShowTimerText(_timerDetail.currentTime);
    } while (_timerDetail.currentTime > 0 && !isPaused);
    // A stop in the very frame that reaches zero wins, and End is not fired.
    if (isPaused)
        ShowTimerText(0);
    else
        End.Invoke();
}

std::string GameplayUIController::FormatTime(float seconds) {
    return Format(Span(seconds));
}

// The timer object shows only while time is left; zero or less hides it.
void GameplayUIController::ShowTimerText(float timeSec) {
    ShowTimerText(timeSec, timeSec > 0);
}

void GameplayUIController::ShowTimerText(float timeSec, bool isActive) {
    timeSpan = Span(timeSec);
    if (timerText) timerText->text = Format(timeSpan);
    if (TimerObject) TimerObject->SetActive(isActive);
}

// The call below rewrites the whole text first, so descriptions do not pile up: 75.9 with "left"
// gives "01 : 15 left".
void GameplayUIController::ShowTimerText(float timeSec, const std::string& description) {
    ShowTimerText(timeSec, timeSec > 0);
    if (timerText) timerText->text += " " + description;
}

}  // namespace Korvane::GamePlay
