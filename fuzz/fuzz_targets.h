#pragma once
// Every parser of outside input, each as one check: feed it any bytes and it answers the first
// broken rule, or "" when the parser behaved. libFuzzer drives them (driver.cpp) and test_fuzz
// replays the committed seeds and every crash ever found through the same functions.
#include <string>
#include <string_view>

namespace fuzz {

using Check = std::string (*)(std::string_view data);

/// The online-parameter grammar ("a=1;b=2") and the integer reading of its values.
std::string OnlineParams(std::string_view data);
/// The decimal integer parser, against a plain reference.
std::string ParserInt(std::string_view data);
/// The analytics "{key=value}" parameter parser.
std::string UmengParam(std::string_view data);
/// Every stored record, the plain-number records (checkpoint, guide counters) included.
std::string StoredRecords(std::string_view data);
/// The input-script grammar.
std::string InputScript(std::string_view data);
/// The emulated device's files: online parameters and installed packages.
std::string DeviceFiles(std::string_view data);
/// The self-ad catalogue a promotion server sends.
std::string SelfAdCatalogueText(std::string_view data);
/// The saved install-reward board, read record by record.
std::string AdRewardSaveText(std::string_view data);
/// The PNG and JPEG header reader that guards the picture decoder.
std::string PictureHeader(std::string_view data);

struct Target {
    const char* name;  // the folder name under fuzz/corpus and fuzz/regressions
    Check check;
};

inline constexpr Target kTargets[] = {
    {"online_params", &OnlineParams},
    {"parser_int", &ParserInt},
    {"umeng_param", &UmengParam},
    {"stored_records", &StoredRecords},
    {"input_script", &InputScript},
    {"device_files", &DeviceFiles},
    {"self_ad_catalogue", &SelfAdCatalogueText},
    {"ad_reward_save", &AdRewardSaveText},
    {"picture_header", &PictureHeader},
};

}  // namespace fuzz
