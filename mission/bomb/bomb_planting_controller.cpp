/*
 * Opens and closes the planting view and runs the hold-to-plant coroutine. Settings swaps player
 * and model, StartBombPlanting reacts to the button, and the coroutine fills the bar, throws the
 * bomb and asks the UI to fade. That fade calls Settings(false), which closes the view. The
 * coroutine and the button share currentTime, isPlant and isProgressCompleted.
 */
#include "mission/bomb/bomb_planting_controller.h"

#include "mission/bomb/animation_events_receiver.h"
#include "mission/bomb/bomb_planting_point.h"
#include "mission/bomb/bomb_planting_ui.h"
#include "mission/bomb/planted_bomb_behaviour.h"
#include "platform/animation/animator.h"
#include "platform/runtime/log.h"

namespace Korvane::Bomb {

engine::Ref<BombPlantingController> BombPlantingController::_instance;

BombPlantingController* BombPlantingController::Instance() {
    return engine::CachedInstance(_instance, true);
}

void BombPlantingController::Settings(bool isActive) {
    if (mainPlayer) mainPlayer->SetActive(!isActive);
    if (animatedModel) animatedModel->SetActive(isActive);
    currentTime = 0;
    // Also serves as a lock: while it is true, StartBombPlanting ignores the button.
    isProgressCompleted = !isActive;
    if (eventsReceiver) eventsReceiver->gameObject.SetActive(isActive);
    // Only opening touches the UI object. On closing, its fade routine is still running and
    // switches the object off itself.
    if (isActive && ui) ui->gameObject.SetActive(true);
    if (auto* p = player.Get()) transform.SetPositionAndRotation(p->Position(), p->Rotation());
    if (mainPlayerHud) mainPlayerHud->SetActive(!isActive);
    if (ui) ui->ShowUI(isActive);
}

void BombPlantingController::ShowBomb(BombPlantingPoint* currentPoint) {
    plantedPoint = currentPoint;
    Settings(true);
}

void BombPlantingController::StartBombPlanting(bool isStartPlant) {
    // Once the bar is full, letting go of the button can no longer disturb the throw.
    if (isProgressCompleted) return;
    isPlant = isStartPlant;
    if (!anim && eventsReceiver) anim = eventsReceiver->GetComponent<engine::Animator>();
    if (eventsReceiver) eventsReceiver->SetEmptyString();
    if (anim) anim->SetBool("startBombPlant", isStartPlant);
    if (isStartPlant) {
        engine::Log::Info("I am here");
        RestartCoroutine(planting_, StartPlantingBomb());
        return;
    }
    // The coroutine is not stopped here; on its next frame it sees isPlant false and ends through
    // the short-time branch.
    currentTime = 0;
    if (ui) ui->ShowProgress(0, pantingTime);
    if (eventsReceiver) eventsReceiver->SetEmptyString();
}

engine::Routine BombPlantingController::StartPlantingBomb() {
    for (;;) {
        // Progress counts frames rather than seconds: at 0.1 per frame, a pantingTime of 5 takes
        // about 50 frames.
        currentTime += 0.1f;
        co_await engine::NextFrame();
        if (ui) ui->ShowProgress(currentTime, pantingTime);
        if (isPlant && currentTime < pantingTime) continue;
        break;
    }
    if (currentTime < pantingTime || isProgressCompleted) {
        // Let go before the bar filled.
        currentTime = 0;
        if (eventsReceiver) eventsReceiver->SetEmptyString();
        co_return;
    }
    engine::Log::Info("Planted");
    // Set before the waits below, so that the button is locked during the throw animation.
    isProgressCompleted = true;
    co_await engine::Seconds(0.1f);
    if (anim) {
        anim->SetBool("startBombPlant", false);
        anim->SetTrigger("throwBomb");
    }
    co_await engine::Seconds(0.5f);
    // Forgets any earlier bomb; without a template, the block that arms the bomb is then skipped.
    bombController.Reset();
    if (blastBombTemplate) {
        engine::Transform* spawn = bombSpawnPoint.Get();
        auto& bomb = engine::Instantiate(blastBombTemplate, spawn ? spawn->Position() : transform.Position(),
                                         spawn ? spawn->LocalRotation() : engine::Quaternion::Identity());
        bomb.name = "Bomb";
        bombController = bomb.GetComponent<PlantedBombBehaviour>();
    }
    if (auto* bomb = bombController.Get()) {
        bomb->gameObject.SetActive(true);
        // Reads the typed digits now, because the receiver clears them when it is next enabled.
        bomb->SetDetail(eventsReceiver ? eventsReceiver->numberString : std::string(), bombExplosionTime,
                        engine::Vector3::Zero(), true);
    }
    if (animatedModel) animatedModel->SetActive(false);
    // Triggers the point's OnDisable, which withdraws its button and dialog handlers.
    if (auto* point = plantedPoint.Get()) point->gameObject.SetActive(false);
    if (ui) ui->Fade();
}

}  // namespace Korvane::Bomb
