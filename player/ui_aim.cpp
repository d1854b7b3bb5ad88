/*
 * Keeps the latest drag event and passes its movement to the touch look once a frame. The drag
 * handlers only store the event and the flag; Update hands both on, a tenth of the movement at a
 * time.
 */
#include "player/ui_aim.h"

#include "core/game_controller.h"
#include "platform/runtime/scene.h"
#include "player/smooth_mouse_look.h"

namespace Korvane::Player {

void UI_Aim::Awake() {
    // The player, look included, may still be inactive (it lands later).
    if (!PlayerAim) PlayerAim = engine::FindFirst<SmoothMouseLook>(true);
    if (auto* controller = GameController::Instance()) controller->uiAim = this;
}

void UI_Aim::Update() {
    SmoothMouseLook* look = PlayerAim.Get();
    if (!look) return;
    look->canMouseLook = canMouseLook;
    // Empty until the first drag begins; the flag above is passed on regardless.
    if (!myData) return;
    deltaOfPointer = myData.Delta();
    look->pointerX = deltaOfPointer.x / 10;
    look->pointerY = deltaOfPointer.y / 10;
}

void UI_Aim::OnBeginDrag(const engine::PointerEvent& eventData) {
    myData = eventData;
    canMouseLook = true;
}

void UI_Aim::OnDrag(const engine::PointerEvent& eventData) {
    myData = eventData;
}

void UI_Aim::OnEndDrag(const engine::PointerEvent& eventData) {
    myData = eventData;
    canMouseLook = false;
}

}  // namespace Korvane::Player
