// The analytics parameter parser: pairs written as {key=value}, anything else skipped.
#include <string>

#include "core/utils.h"
#include "fuzz_targets.h"

// Checks the parsed pairs against properties of the input text itself rather than a second parser,
// and returns the first broken rule.
std::string fuzz::UmengParam(std::string_view data) {
    const std::string text(data);
    const auto pairs = Utils::ParseUmengParam(text);
    // Counts every opening brace, closed or not: "{a=1}{b" gives 2, so two pairs at most.
    size_t opened = 0;
    for (char c : text) opened += c == '{';
    if (pairs.size() > opened) return "more pairs than braces";
    for (const auto& [key, value] : pairs)
        if (key.find_first_of("}=") != std::string::npos ||
            value.find_first_of("}=") != std::string::npos)
            return "a pair holds a \"}\" or a second \"=\": " + key + " = " + value;
    return {};
}
