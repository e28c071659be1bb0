#include "ads/ad_sdk.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "core/game_save_data.h"
#include "core/utils.h"
#include "engine/log.h"
#include "platform/android_host.h"
#include "platform/app_info.h"
#include "platform/device.h"
#include "platform/emulated_analytics.h"
#include "platform/link_opener.h"
#include "ui/ui_continue.h"
#include "ui/ui_dialog.h"

platform::JavaClass AdSdk::UmengClass() const { return platform::JavaClass(platform::kGameAgentClass); }

void AdSdk::Init(engine::GameObject* go) {
    if (isInited) {
        engine::Log::Info("Already init adsdk!");
        return;
    }
    isInited = true;
    canvasGo = go;
    if (!platform::IsAndroid()) return;
    activity = platform::JavaClass(platform::AndroidHost::kPlayerClass)
                   .GetStatic<platform::JavaObject>("currentActivity");
    hasUmengClass = true;
    UmengClass().CallStatic("init", activity);
    UmengClass().CallStatic("setDebugMode", true);
    onlineConf = platform::JavaClass(platform::kOnlineConfigClass).CallStatic<platform::JavaObject>("getInstance");
    onlineConf.Call("updateOnlineConfig", activity);
    onlineConf.Call("setDebugMode", true);
    adConfg = std::make_shared<AdConfig>();
    StartCoroutine(WaitForConfiguration());
}

engine::Task AdSdk::WaitForConfiguration() {
    while (!adConfg->isInit) {
        co_await engine::WaitForSeconds(1);
        adConfg->ParseProvider();
        adConfg->ParseAdOpts();
    }
    if (!IsFilterIp() || GetCheckUrl().empty()) {
        engine::Log::Info("AdSdk: no filter check configured, ads stay off");
        co_return;
    }
    // The filter check and the providers it unlocks come with the download queue.
    engine::Log::Info("AdSdk: filter check at " + GetCheckUrl() + "?req=" + platform::GetAppInfo().packageName);
}

bool AdSdk::IsAdConfInited() const { return adConfg && adConfg->isInit; }

bool AdSdk::IsShowProvider(const std::string& provider) const {
    if (!IsAdConfInited()) return false;
    for (const std::string& p : adConfg->providers)
        if (p == provider) return true;
    return false;
}

void AdSdk::ShowSmartInterstitial(int times) {
    if (!adConfg) return;
    int interval = adConfg->showInterval;
    if (interval >= 1 && times % interval == 0) ShowInterstitial();
}

void AdSdk::ShowInterstitial() {
    if (!adConfg) return;
    // No provider is created yet, so the draw finds nothing ready.
}

void AdSdk::ShowRewardedVideo() {
    if (!adConfg || !adConfg->showRewardedVideo || PopVideoTimes > adConfg->showVideoTimes) return;
    // The draw over ready providers: none exist yet, so nothing starts and nothing is counted.
}

bool AdSdk::canWatchVideo() const {
    return PopVideoTimes <= (adConfg ? adConfg->showVideoTimes : 0);
}

bool AdSdk::IsVideoReady() const { return false; }

double AdSdk::MinutesBetween(LocalTime a, LocalTime b) {
    if (a == LocalTime::min()) return 1e12;
    return std::chrono::duration<double, std::ratio<60>>(b - a).count();
}

std::string AdSdk::FormatLocalTime(LocalTime t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

bool AdSdk::ParseLocalTime(const std::string& text, LocalTime& out) {
    std::tm local{};
    std::istringstream in(text);
    in >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) return false;
    local.tm_isdst = -1;
    std::time_t tt = std::mktime(&local);
    if (tt == -1) return false;
    out = std::chrono::system_clock::from_time_t(tt);
    return true;
}

void AdSdk::OnPause() {
    if (hasUmengClass) UmengClass().CallStatic("onPause", activity);
    pauseDT = std::chrono::system_clock::now();
}

void AdSdk::OnResume() {
    if (hasUmengClass) UmengClass().CallStatic("onResume", activity);
    if (!adConfg) return;
    if (MinutesBetween(pauseDT, std::chrono::system_clock::now()) >= adConfg->menuVideoInterval)
        ShowSwitchMenuVideo();
}

void AdSdk::ShowSwitchMenuVideo() {
    if (!adConfg) return;
    // An unreadable saved stamp (say, after a locale change) counts as no stamp.
    if (auto saved = SaveStore().Load<std::string>("lastDT")) ParseLocalTime(*saved, lastDT);
    auto now = std::chrono::system_clock::now();
    if (MinutesBetween(lastDT, now) > adConfg->menuVideoInterval && adConfg->showVideo && IsVideoReady()) {
        lastDT = now;
        SaveStore().Save("lastDT", FormatLocalTime(now));
        ShowRewardedVideo();
    }
}

void AdSdk::ShowQuit() {
    UIQuitWindow* quit = UIDialog::Create<UIQuitWindow>(canvasGo.Get(), "UIQuitWindow");
    if (!quit) {
        SentToBack();
        return;
    }
    quit->Show(true);
}

void AdSdk::ShowRate() { platform::OpenURL("market://details?id=" + platform::GetAppInfo().packageName); }

void AdSdk::SentToBack() {
    if (!activity.IsNull()) activity.Call<bool>("moveTaskToBack", true);
}

std::string AdSdk::GetOnlineParam(const std::string& key) {
    if (onlineConf.IsNull()) return {};
    return onlineConf.Call<std::string>("getConfigParams", activity, key);
}

OptionList AdSdk::GetRemoteConfig(const std::string& key) {
    if (!adConfg) return {};
    return AdConfig::ParserParams(GetOnlineParam(key));
}

std::string AdSdk::FirstValue(const OptionList& list, const std::string& key, bool* found) {
    for (auto& [k, v] : list)
        if (k == key) {
            if (found) *found = true;
            return v;
        }
    if (found) *found = false;
    return {};
}

std::string AdSdk::GetFbShareUrl() {
    const std::string& fallback = platform::GetAppInfo().defaultShareUrl;
    if (!adConfg) return fallback;
    std::string url = fallback;
    for (auto& [k, v] : adConfg->GetFBShareOpts())
        if (k == "url") url = v;  // the last entry wins, even an empty one
    return url;
}

std::vector<int> AdSdk::GetNotificationContent() {
    std::vector<int> hours{24, 72, 120};
    if (!adConfg) return hours;
    bool enabled = false;
    for (auto& [k, v] : adConfg->GetNotification()) {
        if (k == "exe") enabled = v == "1";
        if (enabled && k == "timespan") {
            // Built aside and taken only whole, so a bad piece never leaves half a schedule.
            std::vector<int> parsed;
            bool ok = true;
            for (const std::string& piece : Utils::SplitStr(v).value_or(std::vector<std::string>{})) {
                int n = Utils::ParserInt(piece, -1);
                if (n < 0) ok = false;
                parsed.push_back(n);
            }
            if (ok && !parsed.empty())
                hours = parsed;
            else
                engine::Log::Warning("GetNotificationContent: timespan '" + v + "' ignored");
        }
    }
    return hours;
}

int AdSdk::GetRatePopTimes() {
    if (!adConfg) return 0;
    return Utils::ParserInt(FirstValue(adConfg->GetAppOpts(), "rate_pop"), 0);
}

bool AdSdk::IsForceRedirect() {
    if (!adConfg) return false;
    return Utils::ParserInt(FirstValue(adConfg->GetAppOpts(), "force_redirect"), 0) == 1;
}

std::string AdSdk::GetRedirectUrl() {
    if (!adConfg) return {};
    return FirstValue(adConfg->GetAppOpts(), "redirect_url");
}

bool AdSdk::IsFilterIp() {
    if (!adConfg) return true;
    bool found = false;
    std::string v = FirstValue(adConfg->GetIpFilterOpts(), "exe", &found);
    return !found || v == "1";
}

std::string AdSdk::GetCheckUrl() {
    if (!adConfg) return {};
    return FirstValue(adConfg->GetIpFilterOpts(), "check");
}

bool AdSdk::IsShowSelfAd() {
    // Self ads need the catalogue of the "own" provider, which only exists once created.
    return adConfg && showSelfAd && IsShowProvider("own");
}

void AdSdk::UmengOnEvent(const std::string& key, const std::string& value) {
    if (!platform::IsAndroid() || !hasUmengClass) return;
    UmengClass().CallStatic("onEvent", activity, key, value);
}

void AdSdk::UmengOnEvent(const std::string& key) {
    if (!platform::IsAndroid() || !hasUmengClass) return;
    UmengClass().CallStatic("onEvent", activity, key);
}

void AdSdk::UmengStartLevel(const std::string& id) {
    if (platform::IsAndroid() && hasUmengClass) UmengClass().CallStatic("startLevel", id);
}

void AdSdk::UmengFinishLevel(const std::string& id) {
    if (platform::IsAndroid() && hasUmengClass) UmengClass().CallStatic("finishLevel", id);
}

void AdSdk::UmengFailLevel(const std::string& id) {
    if (platform::IsAndroid() && hasUmengClass) UmengClass().CallStatic("failLevel", id);
}
