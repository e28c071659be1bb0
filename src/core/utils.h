#pragma once
// Small stateless helpers the rest of the game calls directly: number and text parsing, MD5
// names, files, the installed-package list, random integers, time formatting.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/coroutine.h"
#include "engine/random.h"

namespace engine {
class Image;
}

class Utils {
  public:
    /// Whole seconds since 1970-01-01 00:00:00 UTC.
    static int32_t GetUnixTime();
    /// "MM:SS"; minutes are not folded into hours (3725 gives "62:05").
    static std::string FormatTime(int time);
    /// Pairs written as {key=value}; text outside braces is ignored.
    static std::map<std::string, std::string> ParseUmengParam(
        const std::optional<std::string>& umengStr);
    /// The decimal integer in text (sign and surrounding blanks allowed), else defVal.
    static int ParserInt(const std::optional<std::string>& text, int defVal);
    /// Pieces between commas, empty pieces kept; nullopt for missing or empty text.
    static std::optional<std::vector<std::string>> SplitStr(const std::optional<std::string>& str);
    /// "True" or "False", as the log lines write a flag.
    static const char* TrueFalse(bool on) { return on ? "True" : "False"; }
    /// 32 lower-case hex digits of the MD5 of the text's bytes.
    static std::string Md5Sum(std::string_view strToEncrypt);

    std::string GetDataPath() const;
    static void CreateFolder(const std::string& path);
    /// Writes content as the whole file, creating its folder first. False when it could not.
    static bool CreateFile(const std::string& filePath, std::string_view content);
    static bool isFileExists(const std::string& path);
    static void DeleteFile(const std::string& fileName);

    /// A sequence that loads a local picture file into the image; run it on one of your objects.
    static engine::Task SetTexture(engine::Image* uiImage, std::string textureLocalUrl);

    static bool IsPackageInstalled(std::string_view packageName);
    /// Re-reads the installed packages from the device; returns the shared list itself.
    static std::vector<std::string>& GetAllPackages();

    /// One analytics event through the device's analytics service.
    static void UmengOnEvnet(const std::string& eventKey, const std::string& eventValue);

    /// Uniform in [0, max); 0 when max is 0.
    static int GetRandomInt(int max);

    /// Shuffles in place from the end; lists of 0 or 1 element draw nothing.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        size_t n = list.size();
        while (n > 1) {
            int k = GetRandomInt(static_cast<int>(n));
            --n;
            std::swap(list[k], list[n]);
        }
    }

  private:
    static std::vector<std::string>& allInstalledPackages();
};
