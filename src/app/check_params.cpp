/*
 * Checks a file of online parameters from the command line and reports what the game would make of
 * it. The JSON object becomes a list of names and texts, CheckParams turns that into values and
 * diagnostics, and one of two printers writes them to standard output. The exit code is 2 when the
 * file cannot be read, 1 when there is at least one error and 0 otherwise, so warnings alone still
 * pass.
 */
#include "app/check_params.h"

#include <cstdio>
#include <iostream>

#include "ads/param_check.h"
#include "app/app_settings.h"
#include "engine/files.h"
#include "engine/json_record.h"
#include "engine/log.h"

namespace app {
namespace {

const char* SeverityName(ParamDiagnostic::Severity s) {
    return s == ParamDiagnostic::Severity::Error ? "error" : "warning";
}

void PrintText(const std::string& file, const ParamCheckResult& result) {
    for (const ParamValue& v : result.values) {
        // An entry is joined to its parameter with a dot, as in "name.entry"; a value without an
        // entry shows the parameter alone.
        std::string name = v.parameter + (v.entry.empty() ? "" : "." + v.entry);
        std::printf("%-28s %s%s\n", name.c_str(), v.value.c_str(),
                    v.isDefault ? "  (default)" : "");
    }
    for (const ParamDiagnostic& d : result.diagnostics) {
        // Position 0 means that the finding has no place in the text, so it is left out here; the
        // JSON output keeps the 0.
        std::string at = d.at ? "at " + std::to_string(d.at) + ": " : "";
        std::string key = d.parameter.empty() ? "" : "key \"" + d.parameter + "\": ";
        std::printf("%s: %s: %s%s%s\n", file.c_str(), SeverityName(d.severity), key.c_str(),
                    at.c_str(), d.message.c_str());
    }
    const int errors = result.Count(ParamDiagnostic::Severity::Error);
    const int warnings = result.Count(ParamDiagnostic::Severity::Warning);
    std::printf("%d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings,
                warnings == 1 ? "" : "s");
}

void PrintJson(const std::string& file, const ParamCheckResult& result) {
    engine::Json out = engine::Json::object();
    out["file"] = file;
    // Made an array up front so that an empty list prints as [] and not as null; the same goes for
    // the diagnostics below.
    out["values"] = engine::Json::array();
    for (const ParamValue& v : result.values)
        out["values"].push_back({{"parameter", v.parameter},
                                 {"entry", v.entry},
                                 {"value", v.value},
                                 {"default", v.isDefault}});
    out["diagnostics"] = engine::Json::array();
    for (const ParamDiagnostic& d : result.diagnostics)
        out["diagnostics"].push_back({{"severity", SeverityName(d.severity)},
                                      {"parameter", d.parameter},
                                      {"at", d.at},
                                      {"message", d.message}});
    out["errors"] = result.Count(ParamDiagnostic::Severity::Error);
    out["warnings"] = result.Count(ParamDiagnostic::Severity::Warning);
    // The replace handler puts a substitute character where a text is not valid UTF-8; the default
    // handler would throw and lose the whole report.
    std::cout << out.dump(2, ' ', false, engine::Json::error_handler_t::replace) << "\n";
}

}  // namespace

int CheckParamsFile(const std::string& file, bool json) {
    auto text = engine::files::ReadFile(file);
    if (!text) {
        std::fprintf(stderr, "volley: cannot read the online parameters %s\n", file.c_str());
        return 2;
    }
    // The game's own log lines while it reads the texts are not for the terminal.
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    ParamCheckResult result;
    // With exceptions turned off, malformed or empty text yields a discarded value. It becomes an
    // ordinary diagnostic, so the report keeps its usual form and the exit code is 1.
    engine::Json params = engine::Json::parse(*text, nullptr, false);
    if (params.is_discarded() || !params.is_object()) {
        result.diagnostics.push_back(
            {ParamDiagnostic::Severity::Error, "", 0,
             "the file is not a JSON object of parameter names and their texts"});
    } else {
        ParamTexts texts;
        // A value that is not a string, such as a bare 3, is passed on as an empty optional under
        // its name, so CheckParams still learns that the parameter was there.
        for (auto& [name, value] : params.items())
            texts.emplace_back(name, value.is_string()
                                         ? std::optional<std::string>(value.get<std::string>())
                                         : std::nullopt);
        result = CheckParams(texts, std::string(kDefaultShareUrl));
    }
    json ? PrintJson(file, result) : PrintText(file, result);
    return result.Count(ParamDiagnostic::Severity::Error) ? 1 : 0;
}

}  // namespace app
