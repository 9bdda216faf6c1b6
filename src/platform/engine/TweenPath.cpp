#include "platform/engine/TweenPath.h"

#include <algorithm>

namespace mk {

TweenPath::TweenPath(std::vector<Vec3> points, PathType type) : points_(std::move(points)), type_(type) {
    if (points_.size() < 2) return;
    const size_t segments = points_.size() - 1;
    cumulative_.reserve(segments * kSamplesPerSegment + 1);
    cumulative_.push_back(0);
    Vec3 prev = points_[0];
    for (size_t s = 0; s < segments; ++s)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            Vec3 p = segmentPoint(s, float(k) / kSamplesPerSegment);
            total_ += Vec3::distance(prev, p);
            cumulative_.push_back(total_);
            prev = p;
        }
}

Vec3 TweenPath::segmentPoint(size_t s, float t) const {
    const Vec3& p1 = points_[s];
    const Vec3& p2 = points_[s + 1];
    if (type_ == PathType::Linear) return Vec3::lerp(p1, p2, t);
    // Catmull-Rom; the end points stand in for the missing neighbours.
    const Vec3& p0 = s > 0 ? points_[s - 1] : p1;
    const Vec3& p3 = s + 2 < points_.size() ? points_[s + 2] : p2;
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

Vec3 TweenPath::at(float fraction) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_[0];
    fraction = clamp01(fraction);
    const size_t samples = cumulative_.size() - 1;
    if (total_ <= 0) {
        // Every point in one place, or nearly: walk by sample index.
        float idx = fraction * float(samples);
        size_t k = std::min(samples - 1, size_t(idx));
        size_t s = k / kSamplesPerSegment;
        float t = (float(k % kSamplesPerSegment) + (idx - float(k))) / kSamplesPerSegment;
        return segmentPoint(s, std::min(1.0f, t));
    }
    float want = fraction * total_;
    auto it = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), want);
    size_t k = std::min(samples, size_t(it - cumulative_.begin())); // sample at or after want
    float a = cumulative_[k - 1], b = cumulative_[k];
    float local = b > a ? (want - a) / (b - a) : 1.0f;
    size_t s = (k - 1) / kSamplesPerSegment;
    float t = (float((k - 1) % kSamplesPerSegment) + local) / kSamplesPerSegment;
    return segmentPoint(s, t);
}

float TweenPath::pointFraction(size_t i) const {
    if (points_.size() < 2 || i == 0) return 0;
    if (i >= points_.size() - 1) return 1;
    if (total_ <= 0) return float(i) / float(points_.size() - 1);
    return cumulative_[i * kSamplesPerSegment] / total_;
}

} // namespace mk
