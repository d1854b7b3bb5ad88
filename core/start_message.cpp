/*
 * Runs the briefing panel from opening to closing. Enabling it slides the panel to y 0 and calls
 * Message, which draws one kill target and gives the same number to the text, the level controller
 * and the kill counter. StartMission slides the panel off and schedules Close, which deactivates
 * the object.
 */
#include "core/start_message.h"

#include <string>

#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Korvane::UI {

namespace {

// Must stay below the 0.5 s that StartMission waits before Close, or the object is switched off in
// the middle of its slide.
constexpr float kSlideSeconds = 0.25f;
constexpr float kHiddenY = 800;

}  // namespace

void StartMessage::OnEnable() {
    // Has to come before Slide, which does nothing without a panel.
    if (!_PopUp) _PopUp = &gameObject;
    Slide(0);
    Message();
}

void StartMessage::Slide(float y) {
    if (!_PopUp) return;
    // One slide at a time: a new one takes over from where the panel is.
    slide_.Kill();
    // Both callbacks capture this Ref and test it on every call, so a step that finds it empty
    // moves nothing.
    engine::Ref<engine::RectTransform> rect = &engine::RectTransform::Of(*_PopUp);
    slide_ = engine::Tween::Value(
                 *_PopUp,
                 [rect] {
                     engine::Vector2 p = rect ? rect->AnchoredPosition() : engine::Vector2{};
                     return engine::Vector3{p.x, p.y, 0};
                 },
                 engine::Vector3{0, y, 0}, kSlideSeconds,
                 [rect](engine::Vector3 p) {
                     if (rect) rect->SetAnchoredPosition({p.x, p.y});
                 })
                 .SetEase(engine::Ease::EaseInOutBack);
}

void StartMessage::Message() {
    // Drawn on every activation, so opening the panel again sets a new target.
    randomEnemy = engine::Random::Range(5, 10);  // 5 to 9
    if (description) {
        description->text =
            "Kill :" + std::to_string(randomEnemy) +
            "  Enemy \n It is the survival of the fittest situation where you have to gun down all "
            "the passengers landed along, before they take on you. Make sure you are the last man "
            "standing to win the game!";
    } else {
        engine::Log::Error("StartMessage: '" + gameObject.name + "' has no description text");
    }
    if (GameController* controller = GameController::Instance()) {
        controller->maxLevelEnemies = randomEnemy;
        if (controller->uiController) controller->uiController->ShowKillCount(0, randomEnemy);
    } else {
        engine::Log::Error("StartMessage: no level controller to take the kill target");
    }
}

void StartMessage::StartMission() {
    Slide(kHiddenY);
    Invoke("Close", &StartMessage::Close, 0.5f);
}

void StartMessage::Close() {
    // Drops a call still pending from StartMission. Otherwise closing the panel early would leave
    // a second Close to fire later, perhaps after the panel had been opened again.
    CancelInvoke("Close");
    gameObject.SetActive(false);
}

}  // namespace Korvane::UI
