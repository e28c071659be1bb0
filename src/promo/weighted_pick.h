#pragma once
// The weighted draw of the self-ad picks: running totals over the candidates' priorities, one
// uniform draw below the total, and a walk from the last candidate down. A candidate of weight 0
// is never picked; with every weight 0 nothing is.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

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
    std::vector<int64_t> totals;
    totals.reserve(candidates.size());
    int64_t total = 0;
    for (const auto& c : candidates) {
        total += c->priority;
        totals.push_back(total);
    }
    const int64_t r = DrawBelow(total);
    std::shared_ptr<T> picked;
    for (size_t i = candidates.size(); i-- > 0;) {
        if (r >= totals[i]) break;
        picked = candidates[i];
    }
    return picked;
}

}  // namespace promo
