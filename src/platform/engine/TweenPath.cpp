/*
 * Turns a list of points into one cubic per segment, then measures the curve by summing straight
 * chords between evenly spaced samples. Lookups convert a fraction of the total length into a
 * sample span and from there into a curve parameter, which keeps speed near constant. The
 * constructor builds every table once; afterwards lookups change only the caller's cursor, which
 * the search refills when its segment no longer covers the wanted length.
 */
#include "platform/engine/TweenPath.h"

#include <algorithm>
#include <limits>

namespace mk {

// With fewer than two points the tables stay empty and the length 0, so atSearched must return
// before it touches samples_.
TweenPath::TweenPath(std::vector<Vec3> points, PathType type) : points_(std::move(points)), type_(type) {
    if (points_.size() < 2) return;
    const size_t segments = points_.size() - 1;
    segments_.resize(segments);
    for (size_t s = 0; s < segments; ++s) {
        const Vec3& p1 = points_[s];
        const Vec3& p2 = points_[s + 1];
        Cubic& c = segments_[s];
        if (type_ == PathType::Linear) {
            c = {p1, p2 - p1, {}, {}};
            continue;
        }
        // Catmull-Rom; the end points stand in for the missing neighbours.
        const Vec3& p0 = s > 0 ? points_[s - 1] : p1;
        const Vec3& p3 = s + 2 < points_.size() ? points_[s + 2] : p2;
        // At t = 0 this gives p1 and at t = 1 the terms sum to p2, so neighbouring segments meet.
        c = {p1, (p2 - p0) * 0.5f, (p0 * 2 - p1 * 5 + p2 * 4 - p3) * 0.5f,
             (p1 * 3 - p0 - p2 * 3 + p3) * 0.5f};
    }
    samples_.reserve(segments * kSamplesPerSegment + 1);
    samples_.push_back({0, 0});
    Vec3 prev = points_[0];
    for (size_t s = 0; s < segments; ++s)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            Vec3 p = segmentPoint(s, float(k) / kSamplesPerSegment);
            total_ += Vec3::distance(prev, p);
            samples_.push_back({total_, 0});
            prev = p;
        }
    // Spans of zero length keep 0, which avoids a division by zero and makes the cursor take the
    // span's end.
    for (size_t k = 1; k < samples_.size(); ++k)
        if (samples_[k].length > samples_[k - 1].length)
            samples_[k].inverseSpan = 1.0f / (samples_[k].length - samples_[k - 1].length);
    fractions_.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i == 0)
            fractions_[i] = 0;
        else if (i >= points_.size() - 1)
            fractions_[i] = 1;
        else if (total_ <= 0)
            fractions_[i] = float(i) / float(points_.size() - 1);
        else
            fractions_[i] = samples_[i * kSamplesPerSegment].length / total_;
    }
}

Vec3 TweenPath::atSearched(float fraction, Cursor& cursor, uint32_t hint) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_[0];
    fraction = clamp01(fraction);
    const size_t samples = samples_.size() - 1;
    // The cursor is left untouched here. With three points (20 samples), fraction 0.75 gives idx
    // 15, segment 1, t 0.5.
    if (total_ <= 0) {
        // Every point in one place, or nearly: walk by sample index.
        float idx = fraction * float(samples);
        // Fraction 1 would index past the last segment without this cap; it becomes t = 1 there.
        size_t k = std::min(samples - 1, size_t(idx));
        size_t s = k / kSamplesPerSegment;
        float t = (float(k % kSamplesPerSegment) + (idx - float(k))) / kSamplesPerSegment;
        return segmentPoint(s, std::min(1.0f, t));
    }
    float want = fraction * total_;
    // The first sample at or after want (the last one if none is), searched from the hint.
    size_t k = std::clamp<size_t>(hint, 1, samples);
    // Walking both ways makes the result independent of the hint; among equal lengths the lowest
    // index wins.
    while (k < samples && samples_[k].length < want)
        ++k;
    while (k > 1 && samples_[k - 1].length >= want)
        --k;
    // The cursor takes the whole segment of that sample.
    const size_t s = (k - 1) / kSamplesPerSegment, first = s * kSamplesPerSegment;
    constexpr float inf = std::numeric_limits<float>::infinity();
    cursor.first = uint32_t(first);
    cursor.sample = uint32_t(k - first);
    // The open ends let the first segment answer for length 0 and the last absorb rounding.
    cursor.lo = s > 0 ? samples_[first].length : -inf;
    cursor.hi = s + 1 < segments_.size() ? samples_[first + kSamplesPerSegment].length : inf;
    for (int j = 0; j <= kSamplesPerSegment; ++j)
        cursor.length[j] = samples_[first + size_t(j)].length;
    for (int j = 0; j < kSamplesPerSegment; ++j)
        cursor.inverseSpan[j] = samples_[first + size_t(j) + 1].inverseSpan;
    cursor.cubic = segments_[s];
    Vec3 p;
    cursor.at(want, p); // want lies in the segment: the cursor answers at once, from sample k
    return p;
}

} // namespace mk
