/*
 * Turns the device's adnetworks.json into the settings of one network, and writes a single field
 * of it back. Reading passes the file's text to ParseEmulatedAdSettings, which has Apply check the
 * network's entry and falls back to the defaults as a whole when something in it is wrong.
 * DrawFill then decides one load from the resulting chance and the caller's random stream.
 * Settings are not cached here, so a written fill shows up at the next read.
 */
#include "platform/ad_networks/emulated_ad_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/files.h"
#include "engine/log.h"

namespace platform::emulated {
namespace {

using Json = nlohmann::json;

constexpr const char* kFile = "adnetworks.json";

// The problem with a network's entry, or nothing when it can be used.
std::optional<std::string> Apply(const Json& entry, EmulatedAdSettings& out) {
    if (!entry.is_object()) return "is not an object";
    if (auto it = entry.find("fill"); it != entry.end()) {
        // true and false become the chances 1 and 0, so DrawFill has only one kind of value to
        // handle.
        if (it->is_boolean())
            out.fill = it->get<bool>() ? 1.0 : 0.0;
        else if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 1)
            out.fill = it->get<double>();
        else
            return "\"fill\" is neither true, false nor a chance from 0 to 1";
    }
    if (auto it = entry.find("load_seconds"); it != entry.end()) {
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0)
            return "\"load_seconds\" is not a number of seconds";
        out.loadSeconds = it->get<double>();
    }
    if (auto it = entry.find("fail_message"); it != entry.end()) {
        if (!it->is_string()) return "\"fail_message\" is not a text";
        out.failMessage = it->get<std::string>();
    }
    if (auto it = entry.find("video"); it != entry.end()) {
        // A value that is not a string ends in the same error as an unknown word.
        std::string v = it->is_string() ? it->get<std::string>() : std::string();
        if (v == "complete")
            out.video = VideoOutcome::Complete;
        else if (v == "skip")
            out.video = VideoOutcome::Skip;
        else if (v == "fail")
            out.video = VideoOutcome::Fail;
        else
            return "\"video\" is not \"complete\", \"skip\" or \"fail\"";
    }
    // Fields that are absent keep the defaults already in out, and names not looked up above are
    // ignored.
    return std::nullopt;
}

}  // namespace

bool EmulatedAdSettings::DrawFill(std::mt19937_64& stream) const {
    // The two certain cases return without drawing, so the stream moves on only for a real chance.
    // With fill at 0.25, a scaled draw of 0.2 fills and one of 0.25 does not.
    if (fill >= 1) return true;
    if (fill <= 0) return false;
    // The top 53 bits make a double in [0, 1) the same way on every standard library.
    return static_cast<double>(stream() >> 11) * 0x1.0p-53 < fill;
}

EmulatedAdSettings ParseEmulatedAdSettings(const std::string* text, const std::string& key) {
    EmulatedAdSettings settings;
    if (!text) return settings;
    // With exceptions off, a syntax error gives a discarded value, which is tested below.
    Json doc = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    std::optional<std::string> problem;
    if (doc.is_discarded())
        problem = "it is not JSON";
    else if (!doc.is_object())
        problem = "it is not a JSON object";
    else if (auto it = doc.find(key); it != doc.end()) {
        // Apply writes fields as it goes, so it works on a separate object. An entry with a good
        // fill of 0.5 and a bad video then leaves no trace, not even the fill. A key that is not
        // in the file is no problem and gives the defaults silently.
        EmulatedAdSettings read;
        problem = Apply(*it, read);
        if (problem)
            *problem = "\"" + key + "\" " + *problem;
        else
            settings = read;
    }
    if (!problem) return settings;
    // The five networks read the same file: a file that is wrong as a whole is reported once.
    static std::string reported;
    bool wholeFile = doc.is_discarded() || !doc.is_object();
    // Only a whole-file problem is held back, and only while the text equals the one last
    // reported; a different broken text warns again. A problem inside one network's entry is
    // logged at each read.
    if (wholeFile && reported == *text) return settings;
    if (wholeFile) reported = *text;
    engine::Log::Warning(std::string("Test ad network ") + key + ": " + kFile +
                         " cannot be used (" + *problem + "); using the defaults");
    return settings;
}

bool WriteEmulatedFill(const std::string& key, bool fill) {
    const std::string folder = engine::files::DataPath() + "/device";
    const std::string path = folder + "/" + kFile;
    Json doc = Json::object();
    if (std::optional<std::string> text = engine::files::ReadFile(path)) {
        Json read = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
        // A file that is not an object of networks is replaced rather than half-kept.
        if (read.is_object()) doc = std::move(read);
    }
    // Indexing adds a null entry when the key is missing, so a new network and one whose entry is
    // not an object both start from an empty object. An existing object keeps its other fields.
    if (!doc[key].is_object()) doc[key] = Json::object();
    doc[key]["fill"] = fill;
    // The folder has to exist before the file can be written; if it cannot be made, the write is
    // not tried.
    if (engine::files::CreateFolder(folder) && engine::files::WriteFile(path, doc.dump(2) + "\n"))
        return true;
    engine::Log::Warning(std::string("Test ad network ") + key + ": " + kFile +
                         " cannot be written");
    return false;
}

EmulatedAdSettings ReadEmulatedAdSettings(const std::string& key) {
    std::string path = engine::files::DataPath() + "/device/" + kFile;
    // Having no file is the normal case and stays silent, unlike a file that exists but cannot be
    // read.
    if (!engine::files::IsFile(path)) return ParseEmulatedAdSettings(nullptr, key);
    std::optional<std::string> text = engine::files::ReadFile(path);
    if (!text) {
        engine::Log::Warning(std::string("Test ad network ") + key + ": " + kFile +
                             " cannot be read; using the defaults");
        return {};
    }
    return ParseEmulatedAdSettings(&*text, key);
}

}  // namespace platform::emulated
