#pragma once
// A door that opens and closes with the lock key. With the key, the HUD's action button opens
// or closes it: the player plays an opening or kicking animation and the leaf swings. Without
// the key the player is told so.

#include <memory>

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"
#include "platform/runtime/routine.h"

namespace engine {
class Sprite;
}

class KeySystem : public engine::Behaviour {
public:
    bool isKey = false;                               // the player had the key at the last approach
    engine::Ref<engine::GameObject> openRotationObj;  // the door leaf
    engine::Vector3 openAngle;                        // the leaf's local angles when open
    float openSpeed = 3;                              // a swing takes 1 / openSpeed seconds
    engine::Vector3 startAngle;                       // closed; taken when the door starts
    float tempTime = 0;
    bool isOpen = false;
    bool openThroughKick = false;              // kicked open once, never closed again
    bool isRotatePlayer = false;               // turn the player's view before opening
    engine::Ref<engine::Transform> playerPos;  // the view orientation to turn to
    std::shared_ptr<engine::Sprite> openSprite, closeSprite;
    float animationDelay = 0;
    float animationKickDelay = 0;
    engine::Ref<engine::Transform> playerTrans;  // the player's view, found when turning

    void Start() override;
    void OnDisable() override;

    // The player entered (true) or left (false) the door's trigger.
    void ShowButton(bool isActive);
    void OnButtonClick();
    void PlayerRotate();
    void Open();
    bool Swinging() const { return door_.Running(); }

private:
    engine::Routine Rotate();
    engine::Routine DoorRoutine();
    void CloseNoKeyDialog();
    void WatchVideo();
    void RemoveDialogHandlers();

    engine::RoutineHandle door_;
    engine::RoutineHandle rotate_;
};
