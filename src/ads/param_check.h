#pragma once
// Reads a set of online parameters the way the game does (the same grammar, AdConfig, the
// remote switches and the providers' own weight and id reading) and says what each parameter
// the game reads comes to, then what in the texts is wrong or likely wrong.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ParamValue {
    std::string parameter;
    std::string entry;  // empty: the parameter as a whole
    std::string value;
    bool isDefault = false;  // the texts do not set it
};

struct ParamDiagnostic {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    std::string parameter;
    size_t at = 0;  // 1-based position in the parameter's text; 0: the parameter as a whole
    std::string message;
};

struct ParamCheckResult {
    std::vector<ParamValue> values;
    std::vector<ParamDiagnostic> diagnostics;
    int Count(ParamDiagnostic::Severity severity) const;
};

/// Parameter name and its text, in the file's order; no text: the value is not a string, which
/// the service hands out as null.
using ParamTexts = std::vector<std::pair<std::string, std::optional<std::string>>>;

/// shareUrlDefault is the link the game shares when "fb_share" sets none.
ParamCheckResult CheckParams(const ParamTexts& texts, const std::string& shareUrlDefault);
