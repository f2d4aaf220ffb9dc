// 2D points and affine transforms in design units (y grows downwards, angles clockwise).
// Objects compose their position, pivot, scale and rotation into one of these down the tree.
#pragma once

#include <cmath>

#include "engine/Canvas.h"

namespace acre {

struct PointF {
    float x = 0, y = 0;
    friend bool operator==(const PointF&, const PointF&) = default;
};

struct Affine {
    // x' = a x + c y + tx ; y' = b x + d y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotate(float degrees) {
        const float r = degrees * static_cast<float>(M_PI) / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    // (*this) applied after `o`.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    PointF apply(PointF p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // A degenerate transform (a scale of 0) inverts to one that maps everything far away, so
    // nothing squashed to nothing can be hit.
    Affine inverse() const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
        const float id = 1.f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // The box a local (0, 0, w, h) rectangle lands on, rotated about its top-left corner.
    DrawBox box(float w, float h) const {
        const float sx = std::hypot(a, b);
        const float sy = sx > 0 ? (a * d - b * c) / sx : std::hypot(c, d);
        DrawBox out;
        out.x = tx;
        out.y = ty;
        out.w = w * sx;
        out.h = h * sy;
        out.angle = std::atan2(b, a) * 180.f / static_cast<float>(M_PI);
        return out;
    }
};

}  // namespace acre
