#pragma once
// The JSON reader recurses once per level of nesting, so outside text nested deep enough would
// exhaust the stack. Texts are measured first and refused beyond a depth no record needs.
#include <string_view>

namespace promo {

inline constexpr int kMaxJsonDepth = 64;

/// Whether no array or object in text nests deeper than limit (strings are skipped).
inline bool JsonDepthWithin(std::string_view text, int limit = kMaxJsonDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace promo
