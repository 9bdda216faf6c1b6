/*
 * Turns a tween's linear progress into eased progress. evaluateEase clamps its input and picks a
 * curve by kind. Most families define only the accelerating "in" shape, from which out() and
 * inOut() derive the other two by mirroring; bounce starts from its "out" shape instead. Back and
 * elastic curves leave the 0..1 range on the way, so callers must accept such results.
 */
#include "platform/engine/Ease.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace mk {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness. As n is d squared, the first reaches exactly 1 at t = 1/d.
// Each later one is shifted to its own centre and raised, so its low point is the added constant:
// t = 1.5/2.75 gives 0.75. The last ends at 0.015625 + 0.984375 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Plays the curve at double speed and half height, then its mirror image. With inQuad, 0.25 gives
// 0.125 and 0.75 gives 0.875; the halves meet at 0.5 because in(1) is 1.
float inOut(float t, float (*in)(float)) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float inQuad(float t) {
    return t * t;
}
float inCubic(float t) {
    return t * t * t;
}
float inQuart(float t) {
    return t * t * t * t;
}
float inQuint(float t) {
    return t * t * t * t * t;
}
float inSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float inExpo(float t) {
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
float inCirc(float t) {
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float inBack(float t) {
    // Dips below zero before rising: t = 0.5 gives about -0.088.
    return (kBack + 1) * t * t * t - kBack * t * t;
}
float inElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float c = 2 * kPi / 3;
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c);
}
float inBounce(float t) {
    return 1 - outBounce(1 - t);
}
float out(float t, float (*in)(float)) {
    return 1 - in(1 - t);
}

} // namespace

float evaluateEase(Ease ease, float t) {
    // The helpers below count on 0..1; inExpo, for one, would grow past 1 for a larger t.
    t = clamp01(t);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return inSine(t);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
        return inQuad(t);
    case Ease::OutQuad:
        return t * (2 - t); // 1 - (1 - t)^2, as the tweens' inner loop works it out
    case Ease::InOutQuad:
        return inOut(t, inQuad);
    case Ease::InCubic:
        return inCubic(t);
    case Ease::OutCubic:
        return out(t, inCubic);
    case Ease::InOutCubic:
        return inOut(t, inCubic);
    case Ease::InQuart:
        return inQuart(t);
    case Ease::OutQuart:
        return out(t, inQuart);
    case Ease::InOutQuart:
        return inOut(t, inQuart);
    case Ease::InQuint:
        return inQuint(t);
    case Ease::OutQuint:
        return out(t, inQuint);
    case Ease::InOutQuint:
        return inOut(t, inQuint);
    case Ease::InExpo:
        return inExpo(t);
    case Ease::OutExpo:
        // Without the test the curve would stop at 1 - 2^-10, just short of 1.
        return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        return inCirc(t);
    case Ease::OutCirc:
        return out(t, inCirc);
    case Ease::InOutCirc:
        return inOut(t, inCirc);
    case Ease::InBack:
        return inBack(t);
    case Ease::OutBack:
        return out(t, inBack);
    case Ease::InOutBack: {
        // Written out instead of using inOut(), whose halving would also halve the overshoot. The
        // larger constant makes up for that: t = 0.25 gives about -0.1.
        constexpr float c = kBackInOut;
        if (t < 0.5f) return (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2;
        return (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::InElastic:
        return inElastic(t);
    case Ease::OutElastic:
        return out(t, inElastic);
    case Ease::InOutElastic: {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        // Both halves meet at t = 0.5, where the sine is -1 and each formula gives 0.5.
        constexpr float c = 2 * kPi / 4.5f;
        if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
        return (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
    }
    case Ease::InBounce:
        return inBounce(t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        return inOut(t, inBounce);
    }
    // Reached only by a value outside the cases above, which then behaves as linear.
    return t;
}

// The names are string literals, so the pointer stays valid and must not be freed. A new kind
// needs a case here and in evaluateEase; otherwise it reads "?" and moves linearly.
const char* easeName(Ease ease) {
    switch (ease) {
    case Ease::Linear:
        return "Linear";
    case Ease::InSine:
        return "InSine";
    case Ease::OutSine:
        return "OutSine";
    case Ease::InOutSine:
        return "InOutSine";
    case Ease::InQuad:
        return "InQuad";
    case Ease::OutQuad:
        return "OutQuad";
    case Ease::InOutQuad:
        return "InOutQuad";
    case Ease::InCubic:
        return "InCubic";
    case Ease::OutCubic:
        return "OutCubic";
    case Ease::InOutCubic:
        return "InOutCubic";
    case Ease::InQuart:
        return "InQuart";
    case Ease::OutQuart:
        return "OutQuart";
    case Ease::InOutQuart:
        return "InOutQuart";
    case Ease::InQuint:
        return "InQuint";
    case Ease::OutQuint:
        return "OutQuint";
    case Ease::InOutQuint:
        return "InOutQuint";
    case Ease::InExpo:
        return "InExpo";
    case Ease::OutExpo:
        return "OutExpo";
    case Ease::InOutExpo:
        return "InOutExpo";
    case Ease::InCirc:
        return "InCirc";
    case Ease::OutCirc:
        return "OutCirc";
    case Ease::InOutCirc:
        return "InOutCirc";
    case Ease::InBack:
        return "InBack";
    case Ease::OutBack:
        return "OutBack";
    case Ease::InOutBack:
        return "InOutBack";
    case Ease::InElastic:
        return "InElastic";
    case Ease::OutElastic:
        return "OutElastic";
    case Ease::InOutElastic:
        return "InOutElastic";
    case Ease::InBounce:
        return "InBounce";
    case Ease::OutBounce:
        return "OutBounce";
    case Ease::InOutBounce:
        return "InOutBounce";
    }
    return "?";
}

} // namespace mk
