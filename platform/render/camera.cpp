/*
 * Turns a camera's transform and lens settings into matrices, and converts points between world,
 * viewport and screen. The matrix and point conversions take their lens values from SanePlanes, so
 * drawing and picking agree even when the public fields are out of range. Enabling and disabling
 * moves the camera in and out of the render registry, which Main searches.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <string>

#include "platform/input/screen.h"
#include "platform/render/render_registry.h"
#include "platform/runtime/log.h"

namespace engine {

// The first match in registry order, or null when no enabled camera has the tag.
Camera* Camera::Main() {
    for (Camera* c : RenderRegistry::Get().cameras)
        if (c->gameObject.CompareTag(kMainTag)) return c;
    return nullptr;
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Camera::Planes Camera::SanePlanes() const {
    Planes p{fieldOfView, nearClipPlane, farClipPlane};
    // The comparisons are negated so that NaN, which fails every comparison, counts as bad.
    bool bad = !(p.fov > 0.01f && p.fov < 179.0f) || !(p.nearPlane > 0) || !(p.farPlane > p.nearPlane) ||
               !std::isfinite(p.farPlane);
    if (!bad) return p;
    // Called several times a frame, so each camera reports only once.
    if (!warned_) {
        Log::Error("Camera '" + gameObject.name + "': field of view " + std::to_string(fieldOfView) +
                   " or clip planes " + std::to_string(nearClipPlane) + ".." + std::to_string(farClipPlane) +
                   " are out of range; drawn with sane ones");
        warned_ = true;
    }
    if (!(p.fov > 0.01f && p.fov < 179.0f)) p.fov = 60;
    if (!(p.nearPlane > 0) || !std::isfinite(p.nearPlane)) p.nearPlane = 0.3f;
    // Runs after the near plane is repaired, since it builds on it: near 5 with far 2 gives far
    // 1005.
    if (!(p.farPlane > p.nearPlane) || !std::isfinite(p.farPlane)) p.farPlane = p.nearPlane + 1000;
    return p;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    Planes p = SanePlanes();
    return Matrix4x4::Perspective(p.fov, Aspect(), p.nearPlane, p.farPlane);
}

// The pose leaves out the object's scale, which would otherwise stretch the view.
Matrix4x4 Camera::WorldToCameraMatrix() const {
    // The engine is left-handed with Z forward; view space flips Z so it looks down -Z.
    Matrix4x4 pose = Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One());
    return Matrix4x4::Scale({1, 1, -1}) * pose.Inverse();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(transform.Rotation()) * (world - transform.Position());
    // At the camera's own plane there is no projection; the centre is the least wrong answer.
    if (std::fabs(local.z) < Mathf::Epsilon) return {0.5f, 0.5f, local.z};
    // Half the view's height at that depth: 60 degrees at 10 m gives 5.77, so a point 5.77 m up
    // lands at y = 1. Behind the camera it is negative, which mirrors the point.
    float halfHeight = local.z * std::tan(SanePlanes().fov * 0.5f * Mathf::Deg2Rad);
    return {0.5f + 0.5f * local.x / (halfHeight * Aspect()), 0.5f + 0.5f * local.y / halfHeight, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

// The inverse of WorldToViewportPoint; z chooses the depth, and at z = 0 every point falls on the
// camera itself.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    float halfHeight = viewport.z * std::tan(SanePlanes().fov * 0.5f * Mathf::Deg2Rad);
    Vector3 local{(viewport.x - 0.5f) * 2 * halfHeight * Aspect(), (viewport.y - 0.5f) * 2 * halfHeight,
                  viewport.z};
    return transform.Position() + transform.Rotation() * local;
}

// The given z is ignored. Starting on the near plane keeps the ray from meeting things too close
// to be drawn.
Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, SanePlanes().nearPlane});
    return {onNear, (onNear - transform.Position()).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(
        {screen.x / static_cast<float>(Screen::Width()), screen.y / static_cast<float>(Screen::Height()), 0});
}

void Camera::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Get().cameras, this);
}

void Camera::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().cameras, this);
}

}  // namespace engine
