#pragma once
// A view into the world: where it looks from (its transform), how wide (the vertical field
// of view; the aspect is the screen's), what it clears to and in which order it draws among
// the enabled cameras (lowest depth first). The main camera is the first enabled one tagged
// "MainCamera".
//
// Viewport points run 0..1 from the bottom-left corner of the screen, screen points in pixels
// from the same corner; their z is the distance in front of the camera, in metres.

#include <cstdint>

#include "platform/render/draw_list.h"
#include "platform/render/matrix4x4.h"
#include "platform/render/ray.h"
#include "platform/runtime/game_object.h"

namespace engine {

class Camera : public Behaviour {
public:
    static constexpr const char* kMainTag = "MainCamera";

    float fieldOfView = 60;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    ClearFlags clearFlags = ClearFlags::SolidColor;
    float depth = 0;
    std::uint32_t cullingMask = ~0u;  // bit per layer

    static Camera* Main();

    // Width over height of the screen.
    float Aspect() const;
    // Out-of-range planes or field of view fall back to sane ones, logged once.
    Matrix4x4 ProjectionMatrix() const;
    // World to view space (right-handed, looking down -Z).
    Matrix4x4 WorldToCameraMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Planes {
        float fov, nearPlane, farPlane;
    };
    Planes SanePlanes() const;
    mutable bool warned_ = false;
};

}  // namespace engine
