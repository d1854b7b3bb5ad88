/*
 * Each frame eases the field of view and the sight blend towards targets picked from the player's
 * zoom flag, looking up whichever reference is still unset through the camera control above.
 */
#include "platform/fpskit/iron_sights.h"

#include <cmath>

#include "platform/fpskit/camera_control.h"
#include "platform/runtime/time.h"

namespace engine::fps {

void IronSights::Resolve() {
    if (vitals && look) return;
    auto* control = GetComponentInParent<CameraControl>();
    if (!control) return;
    if (!vitals) vitals = control->Vitals();
    if (!look) look = control->Look();
}

bool IronSights::Aiming() {
    Resolve();
    return vitals && vitals->zoomed;
}

void IronSights::Update() {
    bool aiming = Aiming();
    PlayerVitals* player = vitals.Get();
    if (LookTarget* view = look.Get()) view->dzAiming = player && player->dzAiming;
    // Exponential easing keeps the pace independent of the frame rate: speed 10 over 0.1 s covers
    // about 0.63 of the gap.
    float share = 1.0f - std::exp(-std::max(aimSpeed, 0.0f) * Time::DeltaTime());
    fieldOfView = Mathf::Lerp(fieldOfView, aiming ? aimFov : defaultFov, share);
    bool atSight = aiming && !(player && player->dzAiming);
    sightBlend = Mathf::Lerp(sightBlend, atSight ? 1.0f : 0.0f, share);
}

}  // namespace engine::fps
