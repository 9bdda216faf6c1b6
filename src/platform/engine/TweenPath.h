#pragma once
// The geometry of a path move: a polyline or a Catmull-Rom curve through points, measured by
// sampling (kSamplesPerSegment points per segment) and walked at constant speed by length. A walk
// that moves a little each frame passes a cursor (the segment found last time) so that most
// positions need no search; the answer is the same with or without it.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace mk {

enum class PathType { Linear, Curved };

class TweenPath {
  public:
    static constexpr int kSamplesPerSegment = 10;

    struct Cubic {
        Vec3 c0, c1, c2, c3; // point = c0 + c1 t + c2 t^2 + c3 t^3
        // (c0 + c1 t) + (c2 + c3 t) t^2: two short chains in place of one long one.
        [[gnu::always_inline]] Vec3 at(float t) const { return (c0 + c1 * t) + (c2 + c3 * t) * (t * t); }
    };
    // What a walk along the path keeps from one position to the next: the segment it was in, with
    // that segment's samples and curve, so that a position in the same segment reads nothing else.
    struct Cursor {
        static constexpr int N = kSamplesPerSegment;
        float lo = 1, hi = 0;   // the lengths (lo, hi] the segment answers for (none yet)
        uint32_t first = 0;     // the sample the segment begins at
        uint32_t sample = 1;    // the sample found last (1..N within the segment)
        float length[N + 1]{};  // along the path, at the segment's samples
        float inverseSpan[N]{}; // 1 / the length of each span, 0 for an empty one
        Cubic cubic;
        // The point at length `want` when it lies in the segment; the same as the search gives.
        [[gnu::always_inline]] bool at(float want, Vec3& out) {
            if (!(want > lo && want <= hi)) return false;
            uint32_t j = sample; // the first sample at or after want
            while (j < N && length[j] < want)
                ++j;
            while (j > 1 && length[j - 1] >= want)
                --j;
            sample = j;
            const float inv = inverseSpan[j - 1];
            const float local = inv > 0 ? (want - length[j - 1]) * inv : 1.0f;
            out = cubic.at((float(j - 1) + local) * (1.0f / N));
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
        return atSearched(fraction, c, c.first + c.sample);
    }
    Vec3 at(float fraction, uint32_t& hint) const {
        Cursor c;
        Vec3 p = atSearched(fraction, c, hint);
        hint = c.first + c.sample;
        return p;
    }
    // Fraction of the length at which point i lies.
    float pointFraction(size_t i) const {
        if (fractions_.size() < 2) return 0;
        return i < fractions_.size() ? fractions_[i] : 1.0f;
    }

  private:
    Vec3 segmentPoint(size_t segment, float t) const { return segments_[segment].at(t); }
    Vec3 atSearched(float fraction, Cursor& c, uint32_t hint) const; // hint: a sample to start from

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
