/*
 * Sets the camera's view options first, then finds the pivot, then places this object for the
 * chosen mode. The look, head, camera and sights references are filled when first needed and kept,
 * so one that was set beforehand wins. Without a pivot the transform stays put, though the view
 * options have been applied.
 */
#include "platform/fpskit/camera_control.h"

#include <cmath>

#include "platform/fpskit/iron_sights.h"
#include "platform/fpskit/player_body.h"
#include "platform/runtime/time.h"

namespace engine::fps {

LookTarget* CameraControl::Look() {
    if (!look) look = GetComponentInParent<LookTarget>();
    return look.Get();
}

InputSource* CameraControl::Input() const {
    return playerObj ? playerObj->GetComponent<InputSource>() : nullptr;
}

PlayerVitals* CameraControl::Vitals() const {
    return playerObj ? playerObj->GetComponent<PlayerVitals>() : nullptr;
}

bool CameraControl::Pivot(Vector3& out) {
    if (!head && playerObj) {
        if (auto* body = playerObj->GetComponentInChildren<PlayerBody>(true)) head = body->head;
    }
    if (head) {
        out = head->Position();
        return true;
    }
    if (!playerObj) return false;
    out = playerObj->transform.Position() + Vector3::Up() * pivotHeight;
    return true;
}

Camera* CameraControl::GetCamera() {
    if (!camera) camera = GetComponent<Camera>();
    return camera.Get();
}

void CameraControl::DriveCamera() {
    Camera* view = GetCamera();
    if (!view) return;
    if (!sights && weaponObj) sights = weaponObj->GetComponentInChildren<IronSights>(true);
    if (sights) view->fieldOfView = sights->fieldOfView;
    // From inside the head the body would fill the screen; from behind, the first-person weapon
    // models would float in front of the lens.
    auto show = [view](const Ref<GameObject>& object, bool shown) {
        if (!object) return;
        // Masking to 0..31 keeps the shift within the 32-bit mask; layer 8 gives bit 256.
        std::uint32_t bit = 1u << (object->layer & 31);
        view->cullingMask = shown ? view->cullingMask | bit : view->cullingMask & ~bit;
    };
    show(playerObj, thirdPerson);
    // On a shared layer this second call would undo the first, and in first person bring the body
    // back into view.
    if (!(weaponObj && playerObj && weaponObj->layer == playerObj->layer)) show(weaponObj, !thirdPerson);
}

void CameraControl::LateUpdate() {
    DriveCamera();
    LookTarget* view = Look();
    if (view) view->thirdPerson = thirdPerson;
    Vector3 pivot;
    if (!Pivot(pivot)) return;
    Quaternion rotation = view ? view->xQuaternion * view->yQuaternion : transform.Rotation();
    if (thirdPerson) {
        // Negative z is behind the view, 2.5 units with the defaults.
        Vector3 offset{offsetX, offsetY, -(zoomDistance + currentDistance)};
        transform.SetPositionAndRotation(pivot + rotation * offset, rotation);
        return;
    }
    transform.SetPosition(pivot);
    // Under the look the parent already turns the view; this object's own rotation is a kick.
    Component* lookComponent = dynamic_cast<Component*>(view);
    // A look on this same object has no parent turning the view for it, so it takes the other
    // branch and the rotation is set outright.
    if (lookComponent && &lookComponent->transform != &transform &&
        transform.IsChildOf(lookComponent->transform)) {
        // The exponential makes the recovery independent of frame rate: at 6 and 1/60 s the share
        // is 1 - e^-0.1, about 0.095.
        float share = 1.0f - std::exp(-std::max(kickRecovery, 0.0f) * Time::DeltaTime());
        transform.SetLocalRotation(
            Quaternion::Slerp(transform.LocalRotation(), Quaternion::Identity(), share));
    } else {
        transform.SetRotation(rotation);
    }
}

}  // namespace engine::fps
