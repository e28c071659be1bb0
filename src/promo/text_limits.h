#pragma once
// How much of each text from the catalogue the promotion keeps. The catalogue comes from a server
// we do not control, and the board saves its texts on every change, so one over-long text would
// be written to the store again and again.
#include <cstddef>
#include <string>
#include <string_view>

namespace promo {

inline constexpr size_t kMaxTitleChars = 64;
inline constexpr size_t kMaxDescChars = 512;
inline constexpr size_t kMaxUrlChars = 2048;
inline constexpr size_t kMaxIdChars = 256;  // Android package names are at most 255
// A board record's link is the catalogue's with our campaign parameters after it.
inline constexpr size_t kMaxBoardUrlChars = kMaxUrlChars + 512;

/// The first maxChars UTF-8 characters of text; never splits a character. Bytes that are not
/// UTF-8 count as one character each, so the result is always at most 4 * maxChars bytes.
std::string CutToChars(std::string_view text, size_t maxChars);

}  // namespace promo
