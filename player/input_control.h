#pragma once
// The player's input state, read every frame by the first-person kit's walker, weapon manager
// and weapons, and set by the HUD's on-screen buttons; also the short action animations of
// the player's body. The cover-path movement that also lives here is its own piece of work.

#include <string>
#include <vector>

#include "core/generic.h"

#include "platform/fpskit/input_source.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/routine.h"
#include "player/cover_point.h"
#include "player/off_sets.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
namespace fps {
class Walker;
class CameraControl;
}  // namespace fps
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

    // --- the cover path ---
    Generic::PlayerState playerState = Generic::PlayerState::Idle;
    Generic::Cover currentCover = Generic::Cover::None;
    std::vector<engine::Ref<CoverPoint>> coverPoints;  // in the order they registered
    float agentStoppingDistace = 1;  // the run ends in a slide this much before the agent's stop
    int currentPoint = 0;
    engine::Vector3 coverAngel;  // last facing direction
    engine::Quaternion lookRotation;
    bool isJump = false;  // the move to the next point starts with a jump
    engine::Ref<engine::NavMeshAgent> agent;
    OffSets offSets;
    engine::Ref<engine::Rigidbody> rb;  // found on first use
    bool nextPath = false;              // a move is under way; requests are ignored
    float initialDistance = 0;          // camera zoom distance before a pull-back
    float backwardDistance = 2;
    float backwardTime = 0.5f;
    static constexpr const char* runString = "Run";
    static constexpr const char* coverString = "Cover";
    static constexpr const char* jumpString = "Jump";
    static constexpr const char* leftrightString = "LeftRight";
    static constexpr const char* victoryString = "Victory";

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
    // Takes the player's nav agent and body animator and runs to the first point.
    void StartPath();
    // Past the last point a request plays the victory and does nothing else.
    void NextDestination();
    void LeftDestination();
    void RightDestination();
    void LeftCover();
    void RightCover();
    void MiddleCover();
    bool GetIsJump();
    engine::Vector3 GetPlayerDestination();
    void SetAgent(bool isTrue, float Speed);
    void SetCameraOffSet(engine::Vector2 offset);
    // A short pull-back of the third-person camera; one under way keeps its start distance.
    void SetCameraBackward();

private:
    engine::Routine ReloadPulse();
    engine::Routine CoverRoutine();
    engine::Routine CameraBackward();
    engine::Routine ArrivalSequence();
    engine::Routine SideArrivalSequence();
    engine::Routine DepartureSequence();
    void SideMove(Generic::PlayerState state);
    void SideStep(Generic::Cover side, const CoverPoint* point, float speed);
    CoverPoint* PointAt(int index) const;
    static const CoverPoint::Cover* SideOf(const CoverPoint* point, Generic::Cover side);
    bool AgentArrived(float margin);
    void MoveAgentTo(engine::Vector3 destination);
    void Face(engine::Vector3 target);
    void FaceAlong(engine::Vector3 direction);
    void CrouchPress();
    void CrouchRelease();
    void CoverLayerWeight(float weight);
    void RunAnimation();
    void CoverAnimation();
    void TriggerAnimation(const char* trigger);
    engine::fps::CameraControl* Camera();
    void CoverButtons(bool shown);
    GamePlay::GameplayUIController* Hud();

    engine::Animator* BodyAnimator();
    void StopSprint();

    engine::RoutineHandle reloading_;
    engine::RoutineHandle crouching_;
    engine::RoutineHandle covering_;
    engine::RoutineHandle backward_;
    bool unreachable_ = false;  // the last destination had no path; it counts as reached
    engine::Ref<engine::fps::Walker> walker_;
};

}  // namespace Korvane::Player
