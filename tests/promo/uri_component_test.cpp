// The referrer encoding against encodeURIComponent's known outputs.
#include "promo/uri_component.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of texts through EncodeUriComponent, covering unreserved and reserved characters,
// UTF-8 sequences of two to four bytes, control bytes and empty input.
TEST(EncodeUriComponent, MatchesTheKnownEncodings) {
    // The pairs hold std::string so that "a\0b", built with its length, keeps what follows the
    // zero byte. "%2F" must become "%252F": input is never taken as already encoded.
    const std::pair<std::string, std::string> cases[] = {
        {"utm_source=com.torvane.volley&utm_campaign=a.png,quit",
         "utm_source%3Dcom.torvane.volley%26utm_campaign%3Da.png%2Cquit"},
        {"AZaz09-_.!~*'()", "AZaz09-_.!~*'()"},
        {" ", "%20"},
        {"/?#[]@$+;:", "%2F%3F%23%5B%5D%40%24%2B%3B%3A"},
        {"%2F", "%252F"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"\xc3\xa9", "%C3%A9"},                // é
        {"\xe2\x82\xac", "%E2%82%AC"},         // €
        {"\xf0\x9f\x98\x80", "%F0%9F%98%80"},  // an emoji, four bytes
        {std::string("a\0b", 3), "a%00b"},
        {"\x7f", "%7F"},
        {"", ""},
    };
    for (auto& [text, encoded] : cases) EXPECT_EQ(promo::EncodeUriComponent(text), encoded) << text;
}

}  // namespace
