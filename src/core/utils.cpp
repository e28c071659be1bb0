/*
 * Parses settings text and wraps the file, picture, package and analytics services of the engine
 * and the device. Input that cannot be used yields a fallback, such as a default number or an
 * empty result. The one state kept here is the installed-package list: GetAllPackages fills it and
 * IsPackageInstalled only searches it, so the first must have run before the second can find
 * anything. SetTexture is a coroutine that waits over frames for its picture and may delete the
 * file it was given.
 */
#include "core/utils.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/download_limits.h"
#include "engine/files.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/md5.h"
#include "engine/url_loader.h"
#include "platform/device.h"
#include "platform/java_bridge.h"

int32_t Utils::GetUnixTime() {
    using namespace std::chrono;
    // system_clock counts from 1970-01-01 00:00:00 UTC, the reference point.
    return static_cast<int32_t>(
        duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// Division truncates toward zero, so both parts of a negative time carry the sign: 65 gives
// "01:05", while -65 splits into -1 and -5 and gives "-01:-05".
std::string Utils::FormatTime(int time) {
    char buf[32];
    int minutes = time / 60, seconds = time % 60;
    std::snprintf(buf, sizeof buf, "%s%02d:%s%02d", minutes < 0 ? "-" : "", std::abs(minutes),
                  seconds < 0 ? "-" : "", std::abs(seconds));
    return buf;
}

std::map<std::string, std::string> Utils::ParseUmengParam(
    const std::optional<std::string>& umengStr) {
    std::map<std::string, std::string> result;
    if (!umengStr || umengStr->empty()) {
        engine::Log::Error("Utils::ParseUmengParam umengStr == null");
        return result;
    }
    // One pass: a stray "}" before the next "{" is skipped, so the scan always moves on.
    const std::string& text = *umengStr;
    size_t pos = 0;
    for (;;) {
        size_t open = text.find('{', pos);
        size_t close = text.find('}', pos);
        if (open == std::string::npos || close == std::string::npos) break;
        if (close < open) {
            pos = close + 1;
            continue;
        }
        std::string piece = text.substr(open + 1, close - open - 1);
        size_t eq = piece.find('=');
        // Exactly one "=" is required, so "{a=1}{b=2=3}{c}" yields only a with 1. An empty key or
        // value is accepted.
        if (eq != std::string::npos && piece.find('=', eq + 1) == std::string::npos)
            result[piece.substr(0, eq)] = piece.substr(eq + 1);  // a repeated key: the last wins
        pos = close + 1;
    }
    return result;
}

int Utils::ParserInt(const std::optional<std::string>& text, int defVal) {
    if (!text) return defVal;
    std::string_view s = *text;
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    if (s.empty()) return defVal;
    // from_chars takes a leading minus but no plus, so one plus is removed by hand. The check for
    // a second sign keeps "+-5" from being read as -5.
    if (s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '-' || s.front() == '+') return defVal;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed: "12px" stops at the p and gives defVal, and so does a
    // number too large for int.
    if (ec != std::errc() || end != s.data() + s.size()) return defVal;
    return value;
}

std::optional<std::vector<std::string>> Utils::SplitStr(const std::optional<std::string>& str) {
    if (!str || str->empty()) return std::nullopt;
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t comma = str->find(',', start);
        // The rest after the last comma is always a piece, even when empty: "a,,b," gives "a", "",
        // "b" and "".
        if (comma == std::string::npos) {
            pieces.push_back(str->substr(start));
            return pieces;
        }
        pieces.push_back(str->substr(start, comma - start));
        start = comma + 1;
    }
}

std::string Utils::Md5Sum(std::string_view strToEncrypt) { return engine::Md5Hex(strToEncrypt); }

std::string Utils::GetDataPath() const { return engine::files::DataPath(); }

void Utils::CreateFolder(const std::string& path) {
    if (!engine::files::CreateFolder(path)) engine::Log::Error("CreateFolder failed: " + path);
}

// A folder that cannot be created is only logged; the result depends on the write alone. A bare
// file name has no folder part, so none is created.
bool Utils::CreateFile(const std::string& filePath, std::string_view content) {
    engine::Log::Info("CreateFile file path = " + filePath);
    size_t slash = filePath.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : filePath.substr(0, slash);
    engine::Log::Info("CreateFile folder = " + folder);
    if (!folder.empty()) CreateFolder(folder);
    if (!engine::files::WriteFile(filePath, content)) {
        engine::Log::Error("CreateFile could not write " + filePath);
        return false;
    }
    return true;
}

bool Utils::isFileExists(const std::string& path) { return engine::files::IsFile(path); }

void Utils::DeleteFile(const std::string& fileName) {
    // A missing path or a folder is left alone without a log line.
    if (engine::files::IsFile(fileName)) engine::files::DeleteFile(fileName);
}

// A function-local static, built on first use; GetAllPackages hands out this same object, so a
// caller's edits show up in IsPackageInstalled.
std::vector<std::string>& Utils::allInstalledPackages() {
    static std::vector<std::string> list;
    return list;
}

bool Utils::IsPackageInstalled(std::string_view packageName) {
    for (const std::string& p : allInstalledPackages())
        if (p == packageName) return true;
    return false;
}

std::vector<std::string>& Utils::GetAllPackages() {
    std::vector<std::string>& list = allInstalledPackages();
    // Cleared before the platform check, so repeated calls never pile up duplicates and off
    // Android the list comes back empty.
    list.clear();
    if (!platform::IsAndroid()) return list;  // a plain desktop has no package manager
    platform::JavaObject activity = platform::CurrentActivity();
    auto packageManager = activity.Call<platform::JavaObject>("getPackageManager");
    int flags =
        platform::JavaClass("android.content.pm.PackageManager").GetStatic<int>("GET_META_DATA");
    auto apps = packageManager.Call<platform::JavaObject>("getInstalledApplications", flags);
    int size = apps.Call<int>("size");
    // Every entry costs two calls into Java, so the scan grows with the number of installed apps;
    // callers should reuse the list instead of scanning per lookup.
    for (int i = 0; i < size; ++i) {
        auto info = apps.Call<platform::JavaObject>("get", i);
        list.push_back(info.Get<std::string>("packageName"));
    }
    return list;
}

void Utils::UmengOnEvnet(const std::string& eventKey, const std::string& eventValue) {
    if (!platform::IsAndroid()) return;
    platform::JavaClass("com.umeng.analytics.MobclickAgent")
        .CallStatic("onEvent", platform::CurrentActivity(), eventKey, eventValue);
}

// A max of zero or below returns early without a draw, which leaves the random sequence where it
// was.
int Utils::GetRandomInt(int max) { return max <= 0 ? 0 : engine::Random::Range(0, max); }

engine::Task Utils::SetTexture(engine::Image* uiImage, std::string textureLocalUrl) {
    // The image can be destroyed while the load is awaited. The Ref is tested again before the
    // sprite is set, where a raw pointer would dangle.
    engine::Ref<engine::Image> image(uiImage);
    std::string url = textureLocalUrl;
    if (url.find("file:///") == std::string::npos) url = "file:///" + url;
    auto request = engine::LoadTextureFromUrl(url, download_limits::kPicture);
    while (!request->isDone) co_await engine::NextFrame();
    if (request->refused) {
        // A cached file that cannot be shown is thrown away, so the next launch fetches it
        // again; the image keeps the picture it had.
        std::string path = url.substr(std::string_view("file://").size());
        while (path.starts_with("//")) path.erase(0, 1);
        namespace fs = std::filesystem;
        // Only a file lying directly in the data folder counts as cached; a refused picture from
        // elsewhere, even a subfolder, is not deleted.
        const bool cached = fs::path(path).lexically_normal().parent_path() ==
                            fs::path(Utils().GetDataPath()).lexically_normal();
        engine::Log::Warning("SetTexture refused " + request->error +
                             (cached ? "; deleted from the cache" : ""));
        if (cached) DeleteFile(path);
    }
    if (!request->error.empty() || !request->texture || !image) co_return;
    engine::Texture& t = *request->texture;
    image->sprite = engine::Sprite(
        request->texture,
        engine::Rect{0, 0, static_cast<float>(t.Width()), static_cast<float>(t.Height())}, {0, 0});
}
