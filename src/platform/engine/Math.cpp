/*
 * Does the heavier rotation and matrix arithmetic behind the engine's transforms. Euler degrees
 * become quaternions, trs() turns a quaternion into scaled basis columns through rotate(), and
 * matrix products and inverses carry points between spaces. toEuler() goes back to degrees and has
 * to assume the same y * x * z product as eulerXyz(), or a round trip would give another rotation.
 */
#include "platform/engine/Math.h"

namespace mk {

// This expanded form holds only for a unit quaternion: one of length 2 would also scale v by 4.
Vec3 Quat::rotate(Vec3 v) const {
    // v' = q v q*
    Vec3 u{x, y, z};
    float s = w;
    auto dot = [](Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    return u * (2.0f * dot(u, v)) + v * (s * s - dot(u, u)) + cross(u, v) * (2.0f * s);
}

Quat Quat::normalizedSlow(float n2) const {
    float n = std::sqrt(n2);
    // A zero quaternion has no direction, so it becomes the identity.
    if (n <= 0) return {};
    return {x / n, y / n, z / n, w / n};
}

Quat Quat::axisAngle(Vec3 axis, float degrees) {
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    // normalized() mends the length, not the angle, so the axis must be a unit vector for
    // `degrees` to hold.
    return Quat{axis.x * s, axis.y * s, axis.z * s, std::cos(half)}.normalized();
}

Quat Quat::eulerXyz(Vec3 d) {
    // Applied z, then x, then y: q = qy * qx * qz, multiplied out (each factor is a unit quaternion).
    auto half = [](float deg, float& s, float& c) {
        if (deg == 0) {
            s = 0;
            c = 1;
            return;
        }
        float h = deg * kDeg2Rad * 0.5f;
        s = std::sin(h);
        c = std::cos(h);
    };
    float sx, cx, sy, cy, sz, cz;
    half(d.x, sx, cx);
    half(d.y, sy, cy);
    half(d.z, sz, cz);
    const float X = cy * sx, Y = sy * cx, Z = -sy * sx, W = cy * cx; // qy * qx
    return {X * cz + Y * sz, Y * cz - X * sz, W * sz + Z * cz, W * cz - Z * sz};
}

namespace {
// Brings an angle into [0, 360) and snaps float noise at either end to 0: -90 gives 270, while
// -0.0001 becomes 359.9999 and then 0.
float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 359.9995f) r = 0;
    if (std::fabs(r) < 0.0005f) r = 0;
    return r;
}
} // namespace

Vec3 Quat::toEuler() const {
    // Rotation matrix of q, then angles for R = Ry * Rx * Rz.
    Quat q = normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float m12 = 2 * (yz - wx); // row 1, column 2
    float sx = -m12;
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
    float ax = std::asin(sx);
    float ay, az;
    if (std::fabs(sx) < 0.99999f) {
        float m02 = 2 * (xz + wy), m22 = 1 - 2 * (xx + yy);
        float m10 = 2 * (xy + wz), m11 = 1 - 2 * (xx + zz);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // With x near 90 or -90 the y and z turns share one axis and only their combination is
        // defined, so y is set to 0 and z carries it all: (90, 30, 50) comes back as (90, 0, 20).
        float m01 = 2 * (xy - wz), m00 = 1 - 2 * (yy + zz);
        ay = 0;
        az = std::atan2(-m01, m00);
    }
    return {wrap360(ax * kRad2Deg), wrap360(ay * kRad2Deg), wrap360(az * kRad2Deg)};
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b takes the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // At small angles sin(th) nears 0 and the weights below would lose precision, so a normalized
    // straight blend is used.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
    Mat4 o;
    // The columns are the rotated axes times their scale, so a point is scaled, then rotated, then
    // moved.
    Vec3 cx = r.rotate({1, 0, 0}) * s.x;
    Vec3 cy = r.rotate({0, 1, 0}) * s.y;
    Vec3 cz = r.rotate({0, 0, 1}) * s.z;
    o.m = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
    return o;
}

// The product applies b first, then this matrix.
Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 o;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += m[k * 4 + r] * b.m[c * 4 + k];
            o.m[c * 4 + r] = s;
        }
    return o;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::inverse() const {
    // Affine inverse: invert the 3x3 part, then the translation.
    const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Mat4 o;
    // A zero scale on one axis has no inverse; the result then sends every point to the origin.
    // The limit applies to the determinant, so a uniform scale below about 0.0001 counts too.
    if (std::fabs(det) < 1e-12f) {
        o.m = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        return o;
    }
    float inv = 1.0f / det;
    float r00 = A * inv, r01 = -(b * i - c * h) * inv, r02 = (b * f - c * e) * inv;
    float r10 = B * inv, r11 = (a * i - c * g) * inv, r12 = -(a * f - c * d) * inv;
    float r20 = C * inv, r21 = -(a * h - b * g) * inv, r22 = (a * e - b * d) * inv;
    Vec3 t{m[12], m[13], m[14]};
    float tx = -(r00 * t.x + r01 * t.y + r02 * t.z);
    float ty = -(r10 * t.x + r11 * t.y + r12 * t.z);
    float tz = -(r20 * t.x + r21 * t.y + r22 * t.z);
    o.m = {r00, r10, r20, 0, r01, r11, r21, 0, r02, r12, r22, 0, tx, ty, tz, 1};
    return o;
}

Vec3 Mat4::lossyScale() const {
    return {Vec3{m[0], m[1], m[2]}.length(), Vec3{m[4], m[5], m[6]}.length(),
            Vec3{m[8], m[9], m[10]}.length()};
}

} // namespace mk
