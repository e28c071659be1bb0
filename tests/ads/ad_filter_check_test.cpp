// The filter check on its own: which answers let ads start, and what it records.
#include "ads/ad_filter_check.h"

#include <gtest/gtest.h>

namespace {

// The whole answer has to read as the number zero, apart from a line end. "00" passes, while "0
// but" fails on the text after the digit, and an empty answer counts as a refusal.
TEST(AdFilterCheckTest, OnlyAnAnswerThatReadsAsZeroLetsAdsStart) {
    struct Case {
        const char* answer;
        bool allows;
    };
    for (const Case& c : std::vector<Case>{{"0", true},
                                           {"00", true},
                                           {"0\r\n", true},
                                           {"1", false},
                                           {"", false},
                                           {"no", false},
                                           {"-1", false},
                                           {"0 but", false}}) {
        // A new check for each row, since the states are walked through once from NotAsked.
        AdFilterCheck check;
        EXPECT_EQ(check.state, AdFilterCheck::State::NotAsked);
        check.Ask();
        EXPECT_EQ(check.state, AdFilterCheck::State::Waiting);
        EXPECT_EQ(check.OnAnswer(c.answer), c.allows) << '"' << c.answer << '"';
        EXPECT_EQ(check.state, AdFilterCheck::State::Answered);
        // The answer is recorded as received: for "0\r\n" the line end is still there.
        EXPECT_EQ(check.answer, c.answer);
    }
    EXPECT_EQ(AdFilterCheck::RequestUrl("http://c/check", "com.example.game"),
              "http://c/check?req=com.example.game");
}

}  // namespace
