#pragma once
// The geometry of a path move: a polyline or a Catmull-Rom curve through points, measured by
// sampling (kSamplesPerSegment points per segment) and walked at constant speed by length.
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
    Vec3 at(float fraction) const;
    // Fraction of the length at which point i lies.
    float pointFraction(size_t i) const;

  private:
    Vec3 segmentPoint(size_t segment, float t) const;

    std::vector<Vec3> points_;
    PathType type_ = PathType::Linear;
    std::vector<float> cumulative_; // length at each sample; sample k of segment s is s*N + k
    float total_ = 0;
};

} // namespace mk
