#pragma once
// The engine's shared random generator. Seeded from the tick count at
// start-up unless the app is given --seed, so scripted runs repeat exactly.

#include <cstdint>
#include <random>

#include "engine/core/Math.hpp"

namespace engine {

class Random {
public:
    static void seed(uint32_t seed);
    static uint32_t currentSeed();
    /// Uniform in [min, max] (both included).
    static float range(float min, float max);
    /// Uniform integer in [min, max) (max excluded); min when max <= min.
    static int range(int min, int max);
    /// Uniform in [0, 1].
    static float value();
    /// Uniform point inside the unit disc.
    static Vec2 insideUnitCircle();
    static std::mt19937& generator();
};

}  // namespace engine
