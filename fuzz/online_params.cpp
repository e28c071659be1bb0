// The online-parameter grammar: entries split at ";", each at "=", nothing trimmed.
#include <string>

#include "ads/ad_config.h"
#include "ads/param_check.h"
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
    // The positions the checker reports point at what they name.
    const ParsedParams parsed = AdConfig::ParseWithPositions(text);
    if (parsed.options != list) return "the reading with positions differs";
    for (size_t i = 0; i < list.size(); ++i)
        if (text.compare(parsed.offsets[i], list[i].first.size() + list[i].second.size() + 1,
                         list[i].first + '=' + list[i].second) != 0)
            return "an entry is not where its offset says";
    for (const auto& drop : parsed.dropped)
        if (drop.piece.empty() || text.compare(drop.at, drop.piece.size(), drop.piece) != 0)
            return "a dropped piece is not where its offset says";
    // The checker takes any text in any parameter the game reads.
    ParamTexts texts;
    for (const char* name : {"ad_provider", "ad_opts", "full_opts_extra", "full_opts", "video_opts",
                             "u3d2_ids", "notification", "ip_filter", "app_opts"})
        texts.emplace_back(name, text);
    // Positions count from 1; an empty value at the very end sits just past the last character.
    for (const ParamDiagnostic& d : CheckParams(texts, "https://share").diagnostics)
        if (d.at > text.size() + 1) return "a diagnostic points past its text";
    return {};
}
