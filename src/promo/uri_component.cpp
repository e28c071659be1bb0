/*
 * Copies unreserved bytes as they are and expands the rest to three characters.
 */
#include "promo/uri_component.h"

namespace promo {

std::string EncodeUriComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // Unsigned, because a negative char would make the shift below index kHex out of range.
    for (unsigned char c : text) {
        bool unreserved =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        for (char keep : std::string_view("-_.!~*'()"))
            if (c == static_cast<unsigned char>(keep)) unreserved = true;
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High nibble first: a space, 0x20, becomes %20.
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

}  // namespace promo
