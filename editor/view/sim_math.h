// The little 3D maths of the stitch simulation: 3-float vectors and 4 x 4 matrices stored column
// by column (element [c][r] at 4c + r), the way GL takes them with transpose off.
#pragma once

#include <cmath>

struct SimVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline SimVec3 operator+(SimVec3 a, SimVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline SimVec3 operator-(SimVec3 a, SimVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline SimVec3 operator*(SimVec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float SimDot(SimVec3 a, SimVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline SimVec3 SimCross(SimVec3 a, SimVec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Divides by the Euclidean length; the caller keeps zero vectors away.
inline SimVec3 SimNormalize(SimVec3 a)
{
    const float l = std::sqrt(SimDot(a, a));
    return {a.x / l, a.y / l, a.z / l};
}
inline float SimLength2D(SimVec3 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// Turns (x, y) about z by the angle; z is kept.
inline SimVec3 SimRotateZ(SimVec3 a, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.y * c + a.x * s, a.z};
}
inline float SimRadians(float degrees) { return degrees * 0.017453292f; }
// Grows an x/y box by a point; z stays as it is.
inline void SimGrowBox(SimVec3& lo, SimVec3& hi, SimVec3 p)
{
    if (p.x < lo.x) lo.x = p.x;
    if (p.y < lo.y) lo.y = p.y;
    if (p.x > hi.x) hi.x = p.x;
    if (p.y > hi.y) hi.y = p.y;
}

struct SimMat4 {
    float m[16] = {};
    float& at(int c, int r) { return m[4 * c + r]; }
    float at(int c, int r) const { return m[4 * c + r]; }
    static SimMat4 Identity()
    {
        SimMat4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    static SimMat4 Scale(float s)
    {
        SimMat4 r = Identity();
        r.m[0] = r.m[5] = r.m[10] = s;
        return r;
    }
};

inline SimMat4 operator*(const SimMat4& a, const SimMat4& b)
{
    SimMat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0.0f;
            for (int k = 0; k < 4; ++k) v += a.at(k, row) * b.at(c, k);
            r.at(c, row) = v;
        }
    return r;
}

// Right-handed: the rotation rows are s, u and -f.
inline SimMat4 SimLookAt(SimVec3 eye, SimVec3 target, SimVec3 up)
{
    const SimVec3 f = SimNormalize(target - eye);
    const SimVec3 s = SimNormalize(SimCross(f, up));
    const SimVec3 u = SimCross(s, f);
    SimMat4 r = SimMat4::Identity();
    r.at(0, 0) = s.x;
    r.at(1, 0) = s.y;
    r.at(2, 0) = s.z;
    r.at(0, 1) = u.x;
    r.at(1, 1) = u.y;
    r.at(2, 1) = u.z;
    r.at(0, 2) = -f.x;
    r.at(1, 2) = -f.y;
    r.at(2, 2) = -f.z;
    r.at(3, 0) = -SimDot(s, eye);
    r.at(3, 1) = -SimDot(u, eye);
    r.at(3, 2) = SimDot(f, eye);
    return r;
}

inline SimMat4 SimPerspective(float fov, float aspect, float zNear, float zFar)
{
    const float t = std::tan(fov / 2.0f);
    SimMat4 r;
    r.at(0, 0) = 1.0f / (aspect * t);
    r.at(1, 1) = 1.0f / t;
    r.at(2, 2) = -(zFar + zNear) / (zFar - zNear);
    r.at(2, 3) = -1.0f;
    r.at(3, 2) = -(2.0f * zFar * zNear) / (zFar - zNear);
    return r;
}
