#include "engine/random.h"

namespace engine::Random {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator{[] {
        std::random_device entropy;
        return (uint64_t{entropy()} << 32) ^ entropy();
    }()};
    return generator;
}

void Seed(uint64_t seed) { Generator().seed(seed); }

// Our own mappings rather than the std distributions, whose output differs between standard
// libraries: a seeded run must replay the same on every platform.
int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(int64_t{maxExclusive} - int64_t{minInclusive});
    // Reject the low draws that would make some results one more likely than others.
    const uint64_t threshold = (0 - span) % span;
    uint64_t draw;
    do {
        draw = Generator()();
    } while (draw < threshold);
    return static_cast<int>(int64_t{minInclusive} + static_cast<int64_t>(draw % span));
}

float Value() {
    // The top 24 bits fill a float's mantissa exactly, so 1.0 can never come out.
    return static_cast<float>(Generator()() >> 40) * 0x1.0p-24f;
}

float Range(float min, float max) {
    if (!(max > min)) return min;
    return static_cast<float>(min + (static_cast<double>(max) - min) * Value());
}

}  // namespace engine::Random
