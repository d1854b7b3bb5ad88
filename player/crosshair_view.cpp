/*
 * Links the player's camera with screen positions: it builds the use ray, projects world points to
 * viewport coordinates and moves the crosshair and hit marker anchors there. Both rays and
 * projection need the camera reference to be set.
 */
#include "player/crosshair_view.h"

#include <cmath>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace Korvane::Player {

// Keeps references to the caller's Refs, so later reassignments are seen here; the Refs must
// outlive this view.
CrosshairView::CrosshairView(engine::Ref<engine::Transform>& camera,
                             engine::Ref<engine::RectTransform>& crosshair,
                             engine::Ref<engine::RectTransform>& hitmarker)
    : camera_(camera), crosshair_(crosshair), hitmarker_(hitmarker) {}

CrosshairView::Ray CrosshairView::UseRay(bool thirdPerson, engine::Vector3 look, float ahead) const {
    const engine::Transform& camera = *camera_;
    if (!thirdPerson) return {camera.Position(), look};
    const engine::Vector3 forward = camera.Forward();
    return {camera.Position() + forward * ahead, forward};
}

engine::Vector3 CrosshairView::ViewportPoint(engine::Vector3 world, float fieldOfView) const {
    const engine::Transform& camera = *camera_;
    // The camera the kit's control drives, which carries the iron sights' field of view.
    if (auto* lens = camera.gameObject.GetComponent<engine::Camera>())
        return lens->WorldToViewportPoint(world);
    float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    engine::Vector3 local = engine::Quaternion::Inverse(camera.Rotation()) * (world - camera.Position());
    // Avoids dividing by zero or mirroring a point behind the view; z is kept, so the caller can
    // tell.
    if (local.z <= engine::Mathf::Epsilon) return {0.5f, 0.5f, local.z};
    // Half the view's height at that depth. With 90 degrees, depth 10 and aspect 2 it is 10, so
    // local x 5, y 5 lands at 0.625, 0.75.
    float halfHeight = local.z * std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    return {0.5f + 0.5f * local.x / (halfHeight * aspect), 0.5f + 0.5f * local.y / halfHeight, local.z};
}

void CrosshairView::Place(engine::Vector3 viewportPoint) const {
    const engine::Vector2 anchor{viewportPoint.x, viewportPoint.y};
    for (engine::RectTransform* rect : {crosshair_.Get(), hitmarker_.Get()}) {
        // Either element may be unset; the other is still placed.
        if (!rect) continue;
        rect->anchorMin = anchor;
        rect->anchorMax = anchor;
    }
}

}  // namespace Korvane::Player
