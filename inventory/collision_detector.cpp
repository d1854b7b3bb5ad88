/*
 * Turns the player's trigger contacts into calls on the object touched. Both callbacks feed
 * CollisionAction with a flag for entering or leaving; the object's layer picks the branch and its
 * components pick the receiver. The area tag is tested before the layer and apart from it, so one
 * contact can enter an area and also show a button.
 */
#include "inventory/collision_detector.h"

#include "core/game_controller.h"
#include "hud/gameplay_ui_controller.h"
#include "inventory/key_system.h"
#include "inventory/pick_up_item.h"
#include "mission/bomb/bomb_planting_point.h"
#include "mission/bomb/planted_bomb_behaviour.h"
#include "mission/game_area.h"
#include "platform/physics/collider.h"
#include "platform/runtime/log.h"
#include "player/input_control.h"

namespace Korvane::Inventory {

void CollisionDetector::OnTriggerEnter(engine::Collider& other) {
    CollisionAction(&other.gameObject, true);
}

void CollisionDetector::OnTriggerExit(engine::Collider& other) {
    CollisionAction(&other.gameObject, false);
}

void CollisionDetector::CollisionAction(engine::GameObject* object, bool action) {
    if (!object) return;
    engine::Log::Info("trigger" + std::to_string(object->layer));
    auto* controller = GameController::Instance();
    if (action && controller) {
        auto* input = controller->inputControl.Get();
        auto* hud = controller->uiController.Get();
        // On entering, a held sprint runs the HUD's sprint click, whatever was touched; leaving
        // skips this.
        if (input && input->sprintHold && hud) hud->OnSprintButtonClick();
    }
    if (action && object->tag == kAreaTag)
        if (auto* area = object->GetComponent<Area::GameArea>()) area->OnEnterAction();
    switch (object->layer) {
        case kBombLayer:
            // An object carrying both components is treated as a planted bomb, not as a planting
            // point.
            if (auto* bomb = object->GetComponent<Bomb::PlantedBombBehaviour>())
                bomb->ShowButton(action);
            else if (auto* point = object->GetComponent<Bomb::BombPlantingPoint>())
                point->ShowButton(action);
            break;
        case kPickUpLayer:
            if (auto* pickUp = object->GetComponent<PickUpItem>()) {
                // Stored on leaving too, so this names the last pickup contacted, not one still in
                // reach.
                pickUpScript = pickUp;
                pickUp->PickUpItemUI(action);
            }
            break;
        case kDoorLayer:
            // The component is tested before the name, so a door called "Pool" still works as a
            // door.
            if (auto* door = object->GetComponent<KeySystem>()) {
                keySytem = door;
                door->ShowButton(action);
            } else if (object->name == kDeadlyZoneName && controller) {
                // Entering and leaving both report; the level ends once.
                controller->OnGameFailed(LevelFailReason::DeadlyZone);
            }
            break;
        default:
            engine::Log::Info("Default");
            break;
    }
}

}  // namespace Korvane::Inventory
