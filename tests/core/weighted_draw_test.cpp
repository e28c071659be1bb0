// The one weighted draw: which candidate a given draw below the total picks.
#include "core/weighted_draw.h"

#include <gtest/gtest.h>

namespace {

TEST(WeightedDrawTest, ADrawPicksTheCandidateWhoseRunningTotalItFallsUnder) {
    struct Case {
        std::vector<int64_t> weights;
        int64_t r;
        std::optional<size_t> picked;
    };
    for (const Case& c : std::vector<Case>{
             {{2, 3}, 0, 0},
             {{2, 3}, 1, 0},
             {{2, 3}, 2, 1},
             {{2, 3}, 4, 1},
             {{0, 5}, 0, 1},  // weight 0 is never picked
             {{5, 0}, 4, 0},
             {{0, 0}, 0, std::nullopt},  // all zero: nothing
             {{}, 0, std::nullopt},
             {{3000000000, 3000000000}, 3500000000, 1},  // totals past 32 bits
         }) {
        int64_t asked = -1;
        const core::WeightedDrawResult drawn = core::WeightedDraw(c.weights, [&](int64_t total) {
            asked = total;
            return c.r;
        });
        int64_t total = 0;
        for (int64_t w : c.weights) total += w;
        EXPECT_EQ(asked, total) << "the draw is made below the total, once";
        EXPECT_EQ(drawn.total, total);
        EXPECT_EQ(drawn.r, c.r);
        EXPECT_EQ(drawn.index, c.picked) << "r " << c.r;
    }
}

}  // namespace
