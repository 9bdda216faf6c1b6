/*
 * Precomputes shake and punch offsets as a list of points, then samples them by normalized time.
 * Both builders put zero at each end, so motion starts and finishes at rest. Random values are
 * drawn only while building, so sampling a track is repeatable.
 */
#include "platform/engine/ShakeTrack.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Random.h"

namespace mk {

namespace {
int stepCount(int vibrato, float duration) {
    // Vibrato 10 over 0.5 s gives 5 steps. The minimum of 2 also keeps the divisions by n valid.
    return std::max(2, int(float(vibrato) * duration));
}
} // namespace

ShakeTrack ShakeTrack::shake(Vec3 strength, float duration, const ShakeOptions& o, Random& random) {
    ShakeTrack track;
    const int n = stepCount(o.vibrato, duration);
    const float r = std::clamp(o.randomness, 0.0f, 180.0f);
    track.points_.push_back({});
    float angle = random.range(0.0f, 360.0f);
    for (int i = 0; i < n; ++i) {
        float fade = o.fadeOut ? 1.0f - float(i) / float(n) : 1.0f;
        float zPhase;
        if (o.fullRandomness) {
            angle = random.range(0.0f, 360.0f);
            zPhase = random.range(0.0f, 360.0f);
        } else {
            // Swings to the opposite side, off by at most r degrees.
            if (i > 0) angle += 180.0f + random.range(-r, r);
            // z alternates sides; its amplitude keeps at least cos(randomness).
            zPhase = 180.0f * float(i) + random.range(-r, r) * 0.5f;
        }
        Vec3 dir{std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad), std::cos(zPhase * kDeg2Rad)};
        Vec3 off = dir.scaled(strength) * fade;
        if (o.snapping) off = {std::round(off.x), std::round(off.y), std::round(off.z)};
        track.points_.push_back(off);
    }
    track.points_.push_back({});
    return track;
}

ShakeTrack ShakeTrack::punch(Vec3 punch, float duration, int vibrato, float elasticity) {
    ShakeTrack track;
    const int n = stepCount(vibrato, duration);
    elasticity = clamp01(elasticity);
    track.points_.push_back({});
    for (int i = 0; i < n; ++i) {
        float amp = 1.0f - float(i) / float(n);
        // With 4 steps and elasticity 0.5 the factors are 1, -0.375, 0.5 and -0.125.
        float side = i % 2 == 0 ? 1.0f : -elasticity;
        track.points_.push_back(punch * (amp * side));
    }
    track.points_.push_back({});
    return track;
}

Vec3 ShakeTrack::at(float t) const {
    if (points_.size() < 2) return {};
    t = clamp01(t);
    // Returning here keeps points_[i + 1] in range below.
    if (t >= 1) return points_.back();
    float pos = t * float(points_.size() - 1);
    size_t i = size_t(pos);
    return Vec3::lerp(points_[i], points_[i + 1], pos - float(i));
}

} // namespace mk
