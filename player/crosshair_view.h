#pragma once
// Where the player's view meets the screen: the use ray cast from the view, the viewport point
// of a world position as the main camera sees it, and the crosshair and hit marker placed over
// that point. The view is read from the camera's transform, so a camera of the engine can take
// its place here alone.

#include "platform/runtime/game_object.h"
#include "platform/runtime/math.h"

namespace engine {
class RectTransform;
}

namespace Korvane::Player {

class CrosshairView {
public:
    CrosshairView(engine::Ref<engine::Transform>& camera, engine::Ref<engine::RectTransform>& crosshair,
                  engine::Ref<engine::RectTransform>& hitmarker);
    CrosshairView(const CrosshairView&) = delete;
    CrosshairView& operator=(const CrosshairView&) = delete;

    struct Ray {
        engine::Vector3 origin, direction;
    };
    // First person: from the eye along `look`. Third person: along the camera's forward,
    // starting `ahead` metres in front of the orbiting camera (about the player's head).
    Ray UseRay(bool thirdPerson, engine::Vector3 look, float ahead) const;
    // 0..1 across and up the screen, z the distance ahead; a point behind the view gives the
    // centre. A pinhole view with that vertical field of view, in degrees.
    engine::Vector3 ViewportPoint(engine::Vector3 world, float fieldOfView) const;
    // Anchors the crosshair and the hit marker at a viewport point.
    void Place(engine::Vector3 viewportPoint) const;

private:
    engine::Ref<engine::Transform>& camera_;
    engine::Ref<engine::RectTransform>& crosshair_;
    engine::Ref<engine::RectTransform>& hitmarker_;
};

}  // namespace Korvane::Player
