#pragma once
// Seeded random numbers. Float ranges include both ends; int ranges exclude the upper bound.
#include <cstdint>
#include <random>

#include "platform/engine/Math.h"

namespace mk {

class Random {
  public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    float range(float a, float b); // [a, b]
    int range(int a, int b);       // [a, b); a when b <= a
    float value() { return range(0.0f, 1.0f); }
    Vec3 insideUnitSphere();

  private:
    std::mt19937_64 gen_;
};

} // namespace mk
