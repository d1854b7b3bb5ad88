/*
 * Passes the plant button to BombPlantingController, draws the progress it reports and runs the
 * closing fade. The fade darkens the screen, has the controller restore the player, then clears
 * and switches this object off.
 */
#include "mission/bomb/bomb_planting_ui.h"

#include <cmath>
#include <cstdio>

#include "mission/bomb/bomb_planting_controller.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Korvane::Bomb {

void BombPlantingUI::OnPlantingButtonClick(bool isPlanting) {
    if (auto* planting = BombPlantingController::Instance()) planting->StartBombPlanting(isPlanting);
}

void BombPlantingUI::ShowProgress(float current, float total) {
    // A total of zero or less counts as complete, which avoids the division.
    float fraction = total > 0 ? current / total : 1.0f;
    if (filler) filler->SetFillAmount(fraction);
    if (percentage) {
        char digits[24];
        // Two digits at least: 0.1 of 5 shows as "02 %" and 2.5 of 5 as "50 %".
        std::snprintf(digits, sizeof digits, "%02ld", std::lround(fraction * 100));
        percentage->text = std::string(digits) + " %";
    }
}

void BombPlantingUI::ShowUI(bool isTrue) {
    if (plantButton) plantButton->SetActive(isTrue);
    if (progressBar) progressBar->SetActive(isTrue);
    if (fadeImage) fadeImage->gameObject.SetActive(!isTrue);
}

void BombPlantingUI::Fade() {
    engine::Log::Info("i am here");
    // ShowUI(true) switched the image off when the view opened.
    if (fadeImage) fadeImage->gameObject.SetActive(true);
    RestartCoroutine(fading_, FadeRoutine());
}

void BombPlantingUI::SetAlpha(float a) {
    if (!fadeImage) return;
    engine::Color c = fadeColor;
    c.a = a;
    fadeImage->color = c;
}

engine::Routine BombPlantingUI::FadeRoutine() {
    float a = 0;
    while (a <= 1) {
        SetAlpha(a);
        // fadeSpeed acts as a duration: a value of 2 makes each ramp last two seconds.
        a += engine::Time::DeltaTime() / fadeSpeed;
        co_await engine::NextFrame();
    }
    co_await engine::Seconds(fadeDelay);
    // Called while the image covers the screen, which hides the swap back to the player.
    if (auto* planting = BombPlantingController::Instance()) planting->Settings(false);
    a = 1;
    while (a >= 0) {
        SetAlpha(a);
        a -= engine::Time::DeltaTime() / fadeSpeed;
        co_await engine::NextFrame();
    }
    if (fadeImage) fadeImage->gameObject.SetActive(false);
    // Left until last because this routine runs on the object; Settings(true) activates it again.
    gameObject.SetActive(false);
}

}  // namespace Korvane::Bomb
