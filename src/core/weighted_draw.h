#pragma once
// The one weighted draw of the game: running totals over the weights in order, one draw below
// the total, and a walk from the last candidate down while the draw stays under its running
// total. With weights (2, 3) a draw of 0 or 1 picks the first and 2 to 4 the second; a weight
// of 0 is never picked, and with every weight 0 nothing is.
#include <cstdint>
#include <optional>
#include <vector>

namespace core {

struct WeightedDrawResult {
    int64_t total = 0;
    int64_t r = 0;
    std::optional<size_t> index;  // empty: nothing picked
};

/// drawBelow(total) gives the draw in [0, total); each caller keeps its own generator call so
/// that seeded runs go on replaying the same draws.
template <class DrawBelow>
WeightedDrawResult WeightedDraw(const std::vector<int64_t>& weights, DrawBelow&& drawBelow) {
    WeightedDrawResult out;
    std::vector<int64_t> totals;
    totals.reserve(weights.size());
    for (int64_t w : weights) {
        out.total += w;
        totals.push_back(out.total);
    }
    out.r = drawBelow(out.total);
    for (size_t i = totals.size(); i-- > 0;) {
        if (out.r >= totals[i]) break;
        out.index = i;
    }
    return out;
}

}  // namespace core
