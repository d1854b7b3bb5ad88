#pragma once
// Places the main camera each frame: in first person at the player's head, turned by the look
// component above it (and easing out any kick given to its own rotation); in third person on
// an orbit behind the player along the look's rotations. It also tells the look which mode is on,
// and drives the Camera on its object: the iron sights' field of view, and a view that leaves
// out the player's body in first person and the first-person weapon models in third person.

#include "platform/fpskit/input_source.h"
#include "platform/fpskit/interface_ref.h"
#include "platform/fpskit/look_target.h"
#include "platform/fpskit/player_vitals.h"
#include "platform/render/camera.h"
#include "platform/runtime/game_object.h"

namespace engine::fps {

class IronSights;

class CameraControl : public Behaviour {
public:
    bool thirdPerson = false;
    // The orbit radius is their sum: the authored distance and what is added to it now.
    float zoomDistance = 2.5f;
    float currentDistance = 0;
    float offsetX = 0;  // orbit shoulder offsets, in the view's axes
    float offsetY = 0;
    float pivotHeight = 1.6f;  // orbit pivot above the player's origin when no head is known
    float kickRecovery = 6;    // first person: share per second by which a kick eases out

    Ref<GameObject> playerObj;      // carries the game's input and vitals components
    Ref<GameObject> weaponObj;      // carries the weapon manager
    Ref<Transform> head;            // first-person eye point; the player body's head unless set
    Ref<Camera> camera;             // the Camera on this object unless set
    Ref<IronSights> sights;         // the iron sights under weaponObj unless set
    InterfaceRef<LookTarget> look;  // the look above this object unless set

    // Dead-zone aiming modes.
    bool deadzoneZooming = false;
    bool deadzoneLooking = false;
    bool swayLeading = false;

    LookTarget* Look();
    InputSource* Input() const;
    PlayerVitals* Vitals() const;
    // Where the view orbits or sits: the head, else above the player's origin.
    bool Pivot(Vector3& out);
    Camera* GetCamera();

    void LateUpdate() override;

private:
    void DriveCamera();
};

}  // namespace engine::fps
