#pragma once
// The one random generator the whole game draws from, so a seeded run replays exactly.
// Main thread only.
#include <cstdint>
#include <random>

namespace engine::Random {

/// Restarts the sequence; the same seed gives the same draws. Unseeded, it starts from entropy.
void Seed(uint64_t seed);
/// A whole number in [minInclusive, maxExclusive), unbiased; returns min when max <= min.
int Range(int minInclusive, int maxExclusive);
/// A number in [0, 1).
float Value();
/// A number in [min, max] (max only through rounding); returns min when max <= min.
float Range(float min, float max);
/// The shared engine itself, for std::shuffle and the like.
std::mt19937_64& Generator();

}  // namespace engine::Random
