// The online-parameter grammar: entries split at ";", each at "=", nothing trimmed.
#include <string>

#include "ads/ad_config.h"
#include "core/utils.h"
#include "fuzz_targets.h"

std::string fuzz::OnlineParams(std::string_view data) {
    const std::string text(data);
    const OptionList list = AdConfig::ParserParams(text);
    std::string joined;
    for (const auto& [key, value] : list) {
        if (key.find_first_of(";=") != std::string::npos ||
            value.find_first_of(";=") != std::string::npos)
            return "a key or value holds a separator: " + key + " = " + value;
        if (!joined.empty()) joined += ';';
        joined += key + '=' + value;
        // Consumers read integers from values with a fallback; any value must be safe to try.
        Utils::ParserInt(value, 3);
    }
    // Well-formed entries written back out must read as the same list.
    if (AdConfig::ParserParams(joined) != list)
        return "the pairs written back do not read the same";
    return {};
}
