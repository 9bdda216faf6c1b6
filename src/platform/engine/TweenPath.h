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
    Vec3 at(float fraction, uint32_t& hint) const;
    // Fraction of the length at which point i lies.
    float pointFraction(size_t i) const {
        if (fractions_.size() < 2) return 0;
        return i < fractions_.size() ? fractions_[i] : 1.0f;
    }

  private:
    Vec3 segmentPoint(size_t segment, float t) const {
        const Cubic& c = segments_[segment];
        return c.c0 + (c.c1 + (c.c2 + c.c3 * t) * t) * t;
    }

    struct Cubic {
        Vec3 c0, c1, c2, c3; // point = c0 + t (c1 + t (c2 + t c3))
    };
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
