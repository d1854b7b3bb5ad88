#pragma once
// Moves the player root through its CharacterController from the input's stick (with its dead
// zone), relative to the view's heading: walking, an automatic forward run while the game
// keeps sprintActive set, crouch and prone toggled on their buttons' presses, jumps, gravity,
// and fall damage to the player once a fall passes fallDamageHeight. It turns the player body
// to the view's heading (or to coverRotation while coverWalking) and tells its animator the
// movement state.

#include "platform/fpskit/input_source.h"
#include "platform/fpskit/interface_ref.h"
#include "platform/fpskit/player_body.h"
#include "platform/fpskit/player_vitals.h"
#include "platform/physics/character_controller.h"
#include "platform/runtime/game_object.h"

namespace engine::fps {

class Walker : public Behaviour {
public:
    // Values of the body animator's "MoveState".
    static constexpr int kStateIdle = 0;
    static constexpr int kStateWalk = 1;
    static constexpr int kStateCrouch = 2;
    static constexpr int kStateProne = 3;
    static constexpr int kStateSprint = 4;

    // Metres per second.
    float walkSpeed = 4;
    float sprintSpeed = 7;
    float crouchSpeed = 2;
    float proneSpeed = 1;
    float speedMult = 1;
    float jumpSpeed = 5;  // upward, at take-off
    float gravity = 20;   // metres per second squared
    // Capsule heights; standing is the controller's own height.
    float crouchHeight = 1.2f;
    float proneHeight = 0.6f;
    float playerHeightMod = 0;  // the game adds it to its use ray's length
    // A landing this far below the highest point of the fall hurts, by
    // fallDamagePerMetre for each metre beyond it.
    float fallDamageHeight = 5;
    float fallDamagePerMetre = 10;
    bool canRun = true;

    // Set from the input every frame; the game zeroes them on death.
    float inputX = 0;
    float inputY = 0;
    bool sprintActive = false;  // the game sets it each frame it wants the forward run
    bool crouched = false;
    bool prone = false;
    bool grounded = false;
    bool drowning = false;  // there is no water: both stay false
    bool holdingBreath = false;
    bool coverWalking = false;
    Quaternion coverRotation;
    float sprintStopTime = -1000;  // game time the run last ended
    bool holdingObject = false;

    // The game's input and vitals on this object unless set.
    InterfaceRef<InputSource> input;
    InterfaceRef<PlayerVitals> vitals;
    Ref<Transform> viewTransform;  // whose heading "forward" is; the main camera
    Ref<PlayerBody> body;          // the first in this object's tree unless set

    // Ends the run; it starts again only after the game stops asking for it for a frame.
    void CancelSprint();
    bool Sprinting() const { return sprinting_; }
    bool MovingProne() const { return prone && Moving(); }
    bool Moving() const { return inputX != 0 || inputY != 0; }
    int MoveState() const;

    void Awake() override;
    void Update() override;

private:
    enum class Posture { Stand, Crouch, Prone };
    CharacterController* Controller();
    bool SetPosture(Posture posture);
    bool RoomToGrow(float height);
    void ApplyHeight(float height);
    Vector3 Heading(Vector3& right) const;
    void Land(float fall);
    void TurnBody();

    Ref<CharacterController> controller_;
    float standingHeight_ = 2;
    float bottom_ = -1;  // the capsule's bottom in the object's space, kept while it resizes
    float verticalSpeed_ = 0;
    float fallTop_ = 0;
    bool airborne_ = false;
    bool sprinting_ = false;
    bool sprintBlocked_ = false;
    bool crouchHeld_ = false;
    bool proneHeld_ = false;
    bool jumpHeld_ = false;
    bool warned_ = false;
};

}  // namespace engine::fps
