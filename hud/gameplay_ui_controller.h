#pragma once
// The level's HUD: forwards the on-screen action buttons to the player's input component,
// shows the sprint icon, kill counter, countdown timer and progress dialog, runs the
// hold-to-defuse button and the generic context button, and opens the pause, completed and
// failed screens.

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"
#include "platform/web/time_span.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Korvane {
namespace Controller {
class UIElement;
}
namespace Player {
class InputControl;
}
namespace UI {
class StartMessage;
}
}  // namespace Korvane

namespace Korvane::GamePlay {

class Paused;
class GameFailed;
class GameCompleted;

// The countdown's state.
struct TimerDetail {
    float currentTime = 0;
    float maxTime = 0;   // the countdown's length
    float tempTime = 0;  // game time the countdown started
};

class GameplayUIController : public engine::Behaviour {
public:
    engine::Ref<engine::Image> iconImage;  // the weapon icon; nothing sets it
    engine::Ref<engine::Image> sprintIcon;
    engine::Ref<Paused> _pause;
    engine::Ref<GameFailed> _gameFailed;
    engine::Ref<GameCompleted> _gameCompleted;
    engine::Ref<engine::GameObject> leftCoverButton;
    engine::Ref<engine::GameObject> rightCoverButton;
    engine::Ref<UI::StartMessage> startMessage;
    std::vector<engine::Ref<engine::GameObject>> hideOnThirstAlert;
    engine::Ref<engine::GameObject> progressDialog;
    engine::Ref<engine::Image> progressImage;
    engine::Ref<engine::Image> progressIcon;
    engine::Ref<engine::Text> progressMsg;
    engine::Ref<engine::GameObject> defuseButton;
    float currentTime = 0;  // the defuse's elapsed time (the countdown keeps its own)
    float defuseTime = 10;
    float startTime = 0;  // game time the defuse began
    bool isDefusing = false;
    engine::Ref<engine::GameObject> TimerObject;
    engine::Ref<engine::Text> timerText;
    engine::TimeSpan timeSpan;
    // Fired by the generic button; its users add a handler while the button is theirs.
    static inline engine::Event<> onClick;
    // Fired when a defuse completes.
    static inline engine::Event<> OnBombDefused;
    engine::Ref<engine::Button> genericButton;
    engine::Ref<engine::Image> buttonImage;  // the generic button's, found on first use
    TimerDetail _timerDetail;
    // Fired when the countdown reaches zero.
    engine::Event<> End;
    bool isPaused = false;                       // the countdown is stopped
    engine::Ref<engine::GameObject> inappStore;  // the in-level cash store screen
    engine::Ref<Controller::UIElement> killCount;

    void Awake() override;
    void Start() override;

    // --- buttons (true on press, false on release) ---
    void OnCoverButtonClick(bool isTrue);
    void OnNextCoverButtonClick();
    void OnFireButtonClick(bool isTrue);
    void OnReloadButtonClick();
    void OnZoomButtonClick();
    void OnNextWeaponButtonClick(bool isTrue);
    void OnPrevWeaponButtonClick(bool isTrue);
    void OnGameTypeButtonClick();
    void FpsToTps();
    void OnLeftCoverButtonClick();
    void OnRightCoverButtonClick();
    void OnGrenadeButtonClick(bool hold);
    void OnProneButtonClick(bool isProne);
    void OnJumpButtonClick(bool isJump);
    void OnSprintButtonClick();
    void OnInventoryButtonClick();
    // Does nothing once the level has ended.
    void OnPauseButtonClick();
    void OnDefuseButtonClick(bool isPressed);
    void OnGenericButtonClick();

    // --- display ---
    void SprintIcon(bool isTrue);
    void SetCoverButton(bool isActive);
    void ShowStartMessage();
    void ShowKillCount(int Kill, int Max);
    void HungerAlert(bool isAlert);
    void ThirstAlert(bool isAlert);
    void ShowProgress(bool isActive, float value, const std::string& msg,
                      std::shared_ptr<engine::Sprite> icon);
    void ShowProgressBar(float value);
    void ShowProgressBar(float value, const std::string& msg);
    void ShowDefuseBombButton(bool isActive, float _defuseTime);
    void ShowButton(std::shared_ptr<engine::Sprite> sprite, bool isShow);
    void ShowInAppStore();
    // Each opens its screen and calls its ad moment once per level; a later call, of
    // either, is logged and ignored.
    void OnGameFailed();
    void OnGameCompleted();

    // --- countdown ---
    void StartTimer(float totalTime);
    void StopTimer();
    void ShowTimerText(float timeSec);
    void ShowTimerText(float timeSec, bool isActive);
    void ShowTimerText(float timeSec, const std::string& description);
    // Without it a quoted description would pick the bool form.
    void ShowTimerText(float timeSec, const char* description) {
        ShowTimerText(timeSec, std::string(description));
    }
    // Minutes and seconds (truncated), two digits each: 75.9 s is "01 : 15".
    static std::string FormatTime(float seconds);

private:
    engine::Routine Countdown();
    engine::Routine Defuse();
    void HideProgress();
    bool EndLevel(const char* what);
    Player::InputControl* Input(const char* button, bool pressed = true) const;

    engine::RoutineHandle countdown_;
    engine::RoutineHandle defusing_;
    bool levelEnded_ = false;
    bool inappStoreNoted_ = false;
};

}  // namespace Korvane::GamePlay
