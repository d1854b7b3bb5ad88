/*
 * Offers the HUD button when the player has a bomb and a dialog when not. A click starts a screen
 * fade, and the fader's Switch event then opens the planting view through BombPlantingController.
 * The HUD, dialog and fader events are shared, so handlers are added only for as long as this
 * point needs them. Two flags record whether the button and the dialog handlers are currently this
 * point's.
 */
#include "mission/bomb/bomb_planting_point.h"

#include "core/dialog.h"
#include "core/game_controller.h"
#include "core/game_data.h"
#include "core/screen_fader.h"
#include "hud/gameplay_ui_controller.h"
#include "mission/bomb/bomb_planting_controller.h"
#include "platform/runtime/log.h"

namespace Korvane::Bomb {

namespace {

using GamePlay::GameplayUIController;

GameplayUIController* Hud() {
    auto* controller = GameController::Instance();
    return controller ? controller->uiController.Get() : nullptr;
}

}  // namespace

void BombPlantingPoint::Start() {
    auto* controller = GameController::Instance();
    if (controller && controller->gameData) buttonSprite = controller->gameData->BombPlantingIcon();
}

void BombPlantingPoint::OnDisable() {
    // Gone from under the player (planted, or the mission ended): as if the player left.
    if (buttonShown_) ShowButton(false);
    RemoveDialogHandlers();
}

// The events are static and outlive the point, so nothing may stay subscribed. This includes a
// fade callback still pending, which OnDisable leaves in place.
void BombPlantingPoint::OnDestroy() {
    GameplayUIController::onClick.Remove(this, &BombPlantingPoint::OnButtonClick);
    Controller::ScreenFader::Switch.Remove(this, &BombPlantingPoint::FadeCallBack);
    RemoveDialogHandlers();
}

void BombPlantingPoint::ShowButton(bool isActive) {
    auto* controller = GameController::Instance();
    hasBomb = controller && controller->gameData && controller->gameData->HasBomb();
    // Leaving takes this branch even without a bomb, so that the click handler is removed and no
    // dialog opens.
    if (hasBomb || !isActive) {
        if (isActive)
            GameplayUIController::onClick.Add(this, &BombPlantingPoint::OnButtonClick);
        else
            GameplayUIController::onClick.Remove(this, &BombPlantingPoint::OnButtonClick);
        // Hides the button only if this point showed it; otherwise leaving could hide one that
        // belongs to something else.
        if ((isActive || buttonShown_))
            if (auto* hud = Hud()) hud->ShowButton(buttonSprite, isActive);
        buttonShown_ = isActive;
        return;
    }
    // The dialog's No side carries the video choice, and its Yes side just closes the popup.
    Controller::Dialog::NoButton.Add(this, &BombPlantingPoint::WatchVideo);
    Controller::Dialog::YesButton.Add(this, &BombPlantingPoint::CloseNoBomb);
    dialogHandlers_ = true;
    if (auto* dialog = Controller::Dialog::Instance())
        dialog->Show("Don't have Bomb", "OK", "Watch Video",
                     "You dont have Bomb to Plant find Bomb aur Watch Video to get Bomb and plant", nullptr,
                     true);
}

void BombPlantingPoint::RemoveDialogHandlers() {
    // Makes repeated calls harmless, since both dialog answers, OnDisable and OnDestroy all come
    // through here.
    if (!dialogHandlers_) return;
    dialogHandlers_ = false;
    Controller::Dialog::NoButton.Remove(this, &BombPlantingPoint::WatchVideo);
    Controller::Dialog::YesButton.Remove(this, &BombPlantingPoint::CloseNoBomb);
}

void BombPlantingPoint::CloseNoBomb() {
    RemoveDialogHandlers();
    if (auto* dialog = Controller::Dialog::Instance())
        if (auto* popup = dialog->getActivePopup()) popup->SetActive(false);
}

void BombPlantingPoint::WatchVideo() {
    engine::Log::Info("Watch video");
    RemoveDialogHandlers();
    GameplayUIController::onClick.Remove(this, &BombPlantingPoint::OnButtonClick);
}

void BombPlantingPoint::OnButtonClick() {
    // Subscribed before the fade starts so that Switch cannot be missed. Without a fader the
    // callback runs directly and removes this subscription itself.
    Controller::ScreenFader::Switch.Add(this, &BombPlantingPoint::FadeCallBack);
    if (auto* fader = Controller::ScreenFader::Instance())
        fader->Fade(0);
    else
        FadeCallBack();
    GameplayUIController::onClick.Remove(this, &BombPlantingPoint::OnButtonClick);
    if (auto* hud = Hud()) hud->ShowButton(buttonSprite, false);
    // Cleared so that OnDisable, which runs when the planted point is switched off, leaves the HUD
    // button alone.
    buttonShown_ = false;
}

void BombPlantingPoint::FadeCallBack() {
    // Serves one fade only; left subscribed, it would reopen the planting view on later fades.
    Controller::ScreenFader::Switch.Remove(this, &BombPlantingPoint::FadeCallBack);
    auto* planting = BombPlantingController::Instance();
    if (!planting) {
        engine::Log::Error("BombPlantingPoint: the level has no planting view");
        return;
    }
    // Set so that the controller can switch this point off once the bomb is planted.
    planting->plantedPoint = this;
    planting->Settings(true);
}

}  // namespace Korvane::Bomb
