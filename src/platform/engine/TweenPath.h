#pragma once
// The geometry of a path move: a polyline or a Catmull-Rom curve through points, measured by
// sampling (kSamplesPerSegment points per segment) and walked at constant speed by length. A walk
// that moves a little each frame passes a hint (the sample found last time) so that the search
// starts there; the answer is the same with or without it.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace mk {

enum class PathType { Linear, Curved };

class TweenPath {
  public:
    static constexpr int kSamplesPerSegment = 10;

    struct Cubic {
        Vec3 c0, c1, c2, c3; // point = c0 + t (c1 + t (c2 + t c3))
        Vec3 at(float t) const { return c0 + (c1 + (c2 + c3 * t) * t) * t; }
    };
    // What a walk along the path keeps from one position to the next: the sample span it was in and
    // what drawing a point there takes, so that a position in the same span needs no search.
    struct Cursor {
        float lo = 1, hi = 0;                   // the lengths (lo, hi] of the span (none yet)
        float start = 0, inverse = 0, base = 0; // its first length, 1 / its length, its sample in the segment
        uint32_t sample = 1;
        Cubic cubic; // of the span's segment
        // The point at length `want` when it lies in the span.
        bool at(float want, Vec3& out) const {
            if (!(want > lo && want <= hi)) return false;
            const float local = inverse > 0 ? (want - start) * inverse : 1.0f;
            out = cubic.at((base + local) * (1.0f / kSamplesPerSegment));
            return true;
        }
    };

    TweenPath() = default;
    // points[0] is where the path begins; a curve passes through every point.
    TweenPath(std::vector<Vec3> points, PathType type);

    size_t pointCount() const { return points_.size(); }
    // Length measured over the samples (exact for linear paths).
    float length() const { return total_; }
    // Position at a fraction (0..1, clamped) of the length.
    Vec3 at(float fraction) const {
        uint32_t hint = 1;
        return at(fraction, hint);
    }
    // The same, starting from (and updating) a cursor: the answer does not depend on it.
    Vec3 at(float fraction, Cursor& c) const {
        Vec3 p;
        if (total_ > 0 && c.at(clamp01(fraction) * total_, p)) return p;
        return atSearched(fraction, c);
    }
    Vec3 at(float fraction, uint32_t& hint) const {
        Cursor c;
        c.sample = hint;
        Vec3 p = atSearched(fraction, c);
        hint = c.sample;
        return p;
    }
    // Fraction of the length at which point i lies.
    float pointFraction(size_t i) const {
        if (fractions_.size() < 2) return 0;
        return i < fractions_.size() ? fractions_[i] : 1.0f;
    }

  private:
    Vec3 segmentPoint(size_t segment, float t) const { return segments_[segment].at(t); }
    Vec3 atSearched(float fraction, Cursor& c) const;

    std::vector<Vec3> points_;
    std::vector<Cubic> segments_;
    PathType type_ = PathType::Linear;
    struct Sample {
        float length;      // along the path; sample k of segment s is s*N + k
        float inverseSpan; // 1 / (length - the previous sample's length), 0 for an empty span
    };
    std::vector<Sample> samples_;
    std::vector<float> fractions_; // pointFraction of every point
    float total_ = 0;
};

} // namespace mk
