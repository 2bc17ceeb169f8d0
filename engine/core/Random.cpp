/*
 * One lazily created Mersenne Twister feeds every draw here, so the same seed and the same order
 * of calls give the same results.
 */
#include "engine/core/Random.hpp"

#include <chrono>

namespace engine {
namespace {

struct State {
    // Must stay declared before gen, which is initialised from it.
    uint32_t seed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937 gen{seed};
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void Random::seed(uint32_t s) {
    state().seed = s;
    state().gen.seed(s);
}

uint32_t Random::currentSeed() { return state().seed; }

std::mt19937& Random::generator() { return state().gen; }

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator()); }

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    return min + (max - min) * value();
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, so range(2, 5) yields 2, 3 or 4.
    return std::uniform_int_distribution<int>(min, max - 1)(generator());
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        // Redrawing the points in the square's corners keeps the density even.
        if (p.sqrLength() <= 1.0f) return p;
    }
}

}  // namespace engine
