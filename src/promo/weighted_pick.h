#pragma once
// The weighted draw of the self-ad picks, by the candidates' priorities (core/weighted_draw.h).
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/weighted_draw.h"
#include "engine/random.h"

namespace promo {

/// Uniform in [0, total); 0 when total is 0. Totals are 64-bit: many large priorities add up.
inline int64_t DrawBelow(int64_t total) {
    if (total <= 0) return 0;
    return std::uniform_int_distribution<int64_t>(0, total - 1)(engine::Random::Generator());
}

/// Picks one of candidates (in list order) by their `priority`; null when there is none.
template <class T>
std::shared_ptr<T> WeightedPick(const std::vector<std::shared_ptr<T>>& candidates) {
    if (candidates.empty()) return nullptr;
    std::vector<int64_t> weights;
    weights.reserve(candidates.size());
    for (const auto& c : candidates) weights.push_back(c->priority);
    const core::WeightedDrawResult drawn = core::WeightedDraw(weights, DrawBelow);
    return drawn.index ? candidates[*drawn.index] : nullptr;
}

}  // namespace promo
