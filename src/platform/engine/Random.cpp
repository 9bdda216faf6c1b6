#include "platform/engine/Random.h"

namespace mk {

float Random::range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
    uint64_t r = gen_() % ((1u << 24) + 1);
    return a + (b - a) * (float(r) / float(1u << 24));
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int64_t> d(a, int64_t(b) - 1);
    return int(d(gen_));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (v.sqrLength() <= 1.0f) return v;
    }
}

} // namespace mk
