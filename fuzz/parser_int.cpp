// The decimal integer parser against a plain reference: blanks around, one optional sign,
// digits only, 32-bit range.
#include <cstdint>
#include <optional>
#include <string>

#include "core/utils.h"
#include "fuzz_targets.h"

namespace {

std::optional<int> Reference(std::string_view s) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::nullopt;
    s = s.substr(first, s.find_last_not_of(blanks) - first + 1);
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::int64_t{1} << 32) return std::nullopt;  // far past the range, stop growing
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::string fuzz::ParserInt(std::string_view data) {
    const std::string text(data);
    // Two different fallbacks tell a parsed value from a fallback, whatever the text says.
    const int a = Utils::ParserInt(text, 7), b = Utils::ParserInt(text, -7);
    const std::optional<int> parsed = a == b ? std::optional<int>(a) : std::nullopt;
    const std::optional<int> want = Reference(data);
    if (parsed != want)
        return "ParserInt(\"" + text + "\") gave " +
               (parsed ? std::to_string(*parsed) : "the fallback") + ", the reference " +
               (want ? std::to_string(*want) : "the fallback");
    return {};
}
