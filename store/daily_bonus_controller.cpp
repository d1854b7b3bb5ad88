/*
 * Picks a prize, turns the pointer to it and hands the prize's ID to the spin screen. ChoiceRandom
 * fixes the result before anything moves, RotateRoutine only animates it, and EndRandomChoice
 * finishes the spin whether the routine ran out or OnDisable cut it short. The members current_
 * and target_ let either path work out the remaining angle, and spinning_ keeps a second spin from
 * starting meanwhile.
 */
#include "store/daily_bonus_controller.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "store/daily_spin_ui_controller.h"
#include "store/probability_controller.h"

namespace Korvane::Store {

namespace {
constexpr float kSpeed = 2;
constexpr float kStepSeconds = 0.02f;

void PlaySound(const engine::Ref<engine::AudioSource>& source) {
    if (source && source->clip) source->Play();
}
}  // namespace

bool DailyBonusController::ChoiceRandom(bool isRegular) {
    if (spinning_) {
        engine::Log::Warning("DailyBonusController: the wheel is already turning");
        return false;
    }
    const int chosen = ProbabilityController::ChoiceRandom(BonusItems);
    if (chosen < 0) {
        engine::Log::Error("DailyBonusController: no prize could be chosen; the wheel does not turn");
        return false;
    }
    BonusGanado = chosen;
    engine::Log::Info("BonusGanado : " + std::to_string(BonusGanado));
    isRegularSpin = isRegular;
    const BonusItem& prize = BonusItems[static_cast<std::size_t>(chosen)];
    id = prize.ID;
    const float turns = static_cast<float>(engine::Random::Range(5, 9));
    // Six turns and a prize at 90 degrees give 6 * 360 + 90 = 2250; from a pointer at 45 the wheel
    // travels 2205 degrees.
    const float target = turns * 360.0f + prize.Angle;
    const float current = Arrow ? Arrow->transform.LocalEulerAngles().z : 0.0f;
    spinning_ = true;
    current_ = current;
    target_ = target;
    if (!gameObject.ActiveInHierarchy()) {
        // An inactive wheel skips the turning, so spinComplete has already run when this call
        // returns true.
        EndRandomChoice();
        return true;
    }
    RestartCoroutine(rotation_, RotateRoutine(current, target, kSpeed));
    return true;
}

engine::Routine DailyBonusController::RotateRoutine(float current, float target, float speed) {
    // With 8 prizes a tick sounds every 45 degrees. The list is not empty here, because an index
    // was chosen from it.
    const float tickStep = 360.0f / static_cast<float>(static_cast<int>(BonusItems.size()));
    float tick = current + tickStep;
    for (;;) {
        // The step shrinks with the remaining angle: 2000 degrees left and a frame of 0.02 s give
        // (2000 + 2) * 0.02 * 0.5 = 20.02 degrees. The added speed lets the pointer pass the
        // target instead of creeping towards it for ever.
        const float delta = ((target - current) + speed) * engine::Time::DeltaTime() * 0.5f;
        const float next = current + delta;
        if (next > target) break;
        current = next;
        current_ = current;
        if (current >= tick) {
            PlaySound(SpineSound);
            tick += tickStep;
        }
        TurnArrow(delta);
        co_await engine::Seconds(kStepSeconds);
    }
    EndRandomChoice();
}

void DailyBonusController::TurnArrow(float degrees) {
    if (Arrow) Arrow->transform.Rotate({0, 0, degrees});
}

void DailyBonusController::EndRandomChoice() {
    // The exact remainder, so that the pointer rests on the prize.
    TurnArrow(target_ - current_);
    current_ = target_;
    // Cleared before the screen is told, so an OnDisable set off from there does not pay the prize
    // again.
    spinning_ = false;
    PlaySound(ChoiceEndedSound);
    if (auto* screen = engine::FindFirst<DailySpinUIController>(true))
        screen->spinComplete(id, isRegularSpin);
    else
        engine::Log::Error("DailyBonusController: no spin screen; the prize is not paid");
}

void DailyBonusController::OnDisable() {
    if (!spinning_) return;
    // Leaving the screen stops the routine; the prize is paid now rather than lost.
    StopCoroutine(rotation_);
    EndRandomChoice();
}

}  // namespace Korvane::Store
