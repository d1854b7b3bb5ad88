#pragma once
// The player's input state, read every frame by the first-person kit's walker, weapon manager
// and weapons, and set by the HUD's on-screen buttons; also the short action animations of
// the player's body. The cover-path movement that also lives here is its own piece of work.

#include <string>

#include "platform/fpskit/input_source.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"

namespace engine {
class Animator;
namespace fps {
class Walker;
}
}  // namespace engine

namespace Korvane::GamePlay {
class GameplayUIController;
}

namespace Korvane::Player {

class FPSPlayer;

class InputControl : public engine::Behaviour, public engine::fps::InputSource {
public:
    // The body animator's action states.
    struct AnimationName {
        std::string pickUp = "PickItem";
        std::string openDoor = "OpenDoor";
        std::string drinkWater = "DrinkWater";
        std::string kickDoor = "KickDoor";
        std::string playerDie = "Die";
    };

    // The flags and axes the kit reads are those of engine::fps::InputSource: this game sets
    // the movement axes, fire, reload (a 1 s pulse), jump, crouch, prone, sprint (a toggle),
    // zoom (a toggle, cleared by sprint and by the cover path), grenade and weapon selection;
    // the rest keep their defaults.
    bool forwardHold = false;  // set by the cover path; nothing reads it

    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<GamePlay::GameplayUIController> uiController;  // the HUD; the level's when unset
    float thirstValue = 0;                                     // the last thirst increment
    engine::Ref<engine::Animator> animator;                    // the level's player body's when unset
    AnimationName animationName;
    int fullBodyLayerId = 4;
    int upperBodyLayerId = 5;

    void Start() override;
    void Update() override;

    // --- buttons (true on press, false on release) ---
    void Fire(bool isTrue);
    void Crouch(bool isTrue);
    void Prone(bool isProne);
    void Jump(bool isJump);
    void SelectGrenade(bool isHold);
    void SelectNextWeapon(bool isTrue);
    void SelectPreviousWeapon(bool isTrue);
    void ZoomWeapon();
    // Toggles the automatic forward run; starting it ends aiming.
    void Sprint();
    // A 1 s press of reload; a new press restarts it.
    void RelodWeapon();
    void ChangeGameType();

    // moveY, doubled while sprinting; the absolute value of it.
    float getThristValue();

    // An alert drops the run and crouches a standing player; its end stands a crouched one up.
    void OnHungerAlert(bool isAlert);
    void OnThirstAlert(bool isAlert);
    // A 0.2 s press of the crouch button (the walker toggles crouch on the press).
    engine::Routine ForceCrouch(bool isCrouch);
    bool IsCrouch();
    void PlayerDie(bool isTrue);
    void PickAnimation();
    void DrinkAnimation();
    void OpenAnimation();
    void OpenKickAnimation();
    void VictoryAnimation();
    void SetHeadBobbing(bool isTrue);
    void SetVolume();

    // --- the cover path ---
    void NextDestination();
    void LeftDestination();
    void RightDestination();

private:
    engine::Routine ReloadPulse();
    GamePlay::GameplayUIController* Hud();

    engine::Animator* BodyAnimator();
    void StopSprint();

    engine::RoutineHandle reloading_;
    engine::RoutineHandle crouching_;
    engine::Ref<engine::fps::Walker> walker_;
};

}  // namespace Korvane::Player
