#pragma once
// A 4x4 matrix for the draw list: column-major (m[column * 4 + row]), so a backend can hand
// Data() to OpenGL as it is. Points are columns on the right: world = M * local.

#include "platform/runtime/math.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    // Translation, rotation and scale, applied scale first.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // An OpenGL projection: view space looks down -Z, clip depth runs -1 (near) to 1 (far).
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Scale(Vector3 scale);

    float operator()(int row, int column) const { return m[column * 4 + row]; }
    float& operator()(int row, int column) { return m[column * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    bool operator==(const Matrix4x4&) const = default;

    // With the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine part only (no divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // Row 3 of M * (p, 1): the clip-space w of a point under a projection.
    float W(Vector3 p) const;
    Vector3 Translation() const { return {m[12], m[13], m[14]}; }

    // The identity when the matrix cannot be inverted.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    const float* Data() const { return m; }
};

}  // namespace engine
