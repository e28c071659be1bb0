#include "promo/text_limits.h"

namespace promo {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::string CutToChars(std::string_view text, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size();) {
        if (chars == maxChars) return std::string(text.substr(0, i));
        // A lead byte and at most three continuation bytes make one character.
        size_t end = i + 1;
        while (end < text.size() && end - i < 4 && IsContinuation(text[end])) ++end;
        i = end;
        ++chars;
    }
    return std::string(text);
}

}  // namespace promo
