#include "ads/ad_sdk.h"

#include <climits>
#include <ctime>
#include <iomanip>
#include <random>
#include <sstream>

#include "ads/ad_admob.h"
#include "ads/ad_debugger.h"
#include "ads/ad_facebook.h"
#include "ads/ad_iron_src.h"
#include "ads/ad_u3d.h"
#include "ads/ad_vungle.h"
#include "core/download_limits.h"
#include "core/game_save_data.h"
#include "core/utils.h"
#include "engine/bind.h"
#include "engine/event_bus.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "platform/android_host.h"
#include "platform/app_info.h"
#include "platform/device.h"
#include "platform/emulated_analytics.h"
#include "platform/link_opener.h"
#include "promo/ad_reward_board.h"
#include "promo/asset_downloader.h"
#include "promo/self_ad.h"
#include "promo/self_ad_quit_dialog.h"
#include "promo/self_ad_wrapper.h"
#include "services/alarm_receiver.h"
#include "ui/ui_continue.h"
#include "ui/ui_control.h"
#include "ui/ui_dialog.h"

namespace {
const char* Flag(bool on) { return on ? "True" : "False"; }
}  // namespace

platform::JavaClass AdSdk::UmengClass() const {
    return platform::JavaClass(platform::kGameAgentClass);
}

AdSdk::LocalTime AdSdk::Now() const {
    return localClock ? localClock() : std::chrono::system_clock::now();
}

void AdSdk::Init(engine::GameObject* go) {
    if (isInited) {
        engine::Log::Info("Already init adsdk!");
        for (auto& ad : adList) ad->ChangeParent(go);
        return;
    }
    isInited = true;
    canvasGo = go;
    if (platform::IsAndroid()) {
        activity = platform::JavaClass(platform::AndroidHost::kPlayerClass)
                       .GetStatic<platform::JavaObject>("currentActivity");
        hasUmengClass = true;
        UmengClass().CallStatic("init", activity);
        UmengClass().CallStatic("setDebugMode", true);
        onlineConf = platform::JavaClass(platform::kOnlineConfigClass)
                         .CallStatic<platform::JavaObject>("getInstance");
        onlineConf.Call("updateOnlineConfig", activity);
        onlineConf.Call("setDebugMode", true);
        adConfg = std::make_shared<AdConfig>();
        StartCoroutine(WaitForConfiguration());
    }
    AlarmReceiver::Instance();  // so that it exists, on or off the device
}

engine::Task AdSdk::WaitForConfiguration() {
    while (!adConfg->isInit) {
        co_await engine::WaitForSeconds(1);
        adConfg->ParseProvider();
        adConfg->ParseAdOpts();
    }
    // The schedule is read once, by the reminders; the debugger shows what they took, so a
    // bad "timespan" is reported once.
    if (AlarmReceiver* alarms = AlarmReceiver::Instance()) {
        alarms->SetNotifications();
        remindersScheduled = alarms->ScheduledHours();
    }
    remindersSet = true;
    if (!IsFilterIp() || GetCheckUrl().empty()) co_return;  // ads stay off for this run
    filterState = FilterState::Waiting;
    // The downloader calls back only on success: no answer leaves the ads off.
    if (AssetDownloader* downloader = AssetDownloader::Instance())
        downloader->DownloadContent(GetCheckUrl() + "?req=" + platform::GetAppInfo().packageName, 0,
                                    3, engine::Bind(this, &AdSdk::OnCheckAnswer),
                                    download_limits::kCheckAnswerBytes);
}

void AdSdk::OnCheckAnswer(std::string text) {
    filterState = FilterState::Answered;
    filterAnswer = text;
    engine::Log::Info("DelayInitAdConf chekcUrl resp: " + engine::Log::Excerpt(text));
    if (Utils::ParserInt(text, -1) == 0) StartCoroutine(InitAds());
}

engine::Task AdSdk::InitAds() {
    // A copy: the list is the configuration's, and the walk spans many frames.
    const std::vector<std::string> keys = adConfg->providers;
    for (const std::string& key : keys) {
        engine::Log::Info("AdSdk InitAds ad = " + key);
        if (std::unique_ptr<AdBase> ad = CreateProvider(key)) {
            ad->Init(canvasGo.Get(), adConfg.get(), engine::Bind(this, &AdSdk::OnAdEvent));
            adList.push_back(std::move(ad));
        }
        co_await engine::WaitForSeconds(0.1f);
    }
}

std::unique_ptr<AdBase> AdSdk::CreateProvider(const std::string& key) {
    if (key == "own") {
        showSelfAd = true;
        return std::make_unique<SelfAdWrapper>();
    }
    if (key == "admob") return std::make_unique<AdAdmob>();
    if (key == "fb") return std::make_unique<AdFacebook>();
    if (key == "vg") return std::make_unique<AdVungle>();
    if (key == "u3d") return std::make_unique<AdU3d>();
    if (key == "ironsrc") return std::make_unique<AdIronSrc>();
    return nullptr;
}

bool AdSdk::IsAdConfInited() const { return adConfg && adConfg->isInit; }

bool AdSdk::IsShowProvider(const std::string& provider) const {
    if (!IsAdConfInited()) return false;
    for (const std::string& p : adConfg->providers)
        if (p == provider) return true;
    return false;
}

AdBase* AdSdk::SelectAd(AdKind kind) {
    struct Entry {
        long long bound;
        AdBase* ad;
    };
    std::vector<Entry> ready;
    long long total = 0;
    // Weights come from the online parameters: a negative one takes no share, and the total is
    // summed wide so that huge ones cannot wrap it.
    for (auto& owned : adList) {
        AdBase* ad = owned.get();
        bool loaded;
        int weight;
        const char* readyLabel;
        const char* weightLabel = ", priority = ";
        switch (kind) {
            case AdKind::Banner:
                loaded = ad->IsBannerLoaded(), weight = ad->priorityBanner,
                readyLabel = ", IsBannerLoaded = ";
                break;
            case AdKind::Interstitial:
                loaded = ad->IsInterstitalLoaded(), weight = ad->priorityInterstitial,
                readyLabel = ", IsInterstitalLoaded = ", weightLabel = ", InterstitalPriority = ";
                break;
            default:
                loaded = ad->IsVideoLoaded(), weight = ad->priorityVideo,
                readyLabel = ", IsVideoLoaded = ";
                break;
        }
        if (loaded) {
            total += weight > 0 ? weight : 0;
            ready.push_back({total, ad});
        }
        engine::Log::Info("AdSdk ad = " + ad->ToString() + readyLabel + Flag(loaded) + weightLabel +
                          std::to_string(weight) + ", total = " + std::to_string(total));
    }
    long long r = total <= INT32_MAX ? Utils::GetRandomInt(static_cast<int>(total))
                                     : std::uniform_int_distribution<long long>(
                                           0, total - 1)(engine::Random::Generator());
    AdBase* chosen = nullptr;
    for (auto it = ready.rbegin(); it != ready.rend() && it->bound > r; ++it) chosen = it->ad;
    lastDraw[static_cast<int>(kind)] = {true, total, r,
                                        chosen ? chosen->ToString() : std::string()};
    return chosen;
}

void AdSdk::OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent) {
    (void)ad;
    switch (adEvent) {
        case AdBase::AdEvent::interstitial_closed:
            ShowBanner();
            break;
        case AdBase::AdEvent::interstitial_opened:
            HideBanner();
            break;
        case AdBase::AdEvent::banner_loaded:
            if (!currentBanner) ShowBanner();
            break;
        default:
            break;
    }
}

void AdSdk::ShowBanner() {
    if (!adConfg || !adConfg->showBanner || IsShowingQuitDialog() || uiMoreDialogShow) return;
    AdBase* drawn = SelectAd(AdKind::Banner);
    if (!drawn) return;
    AdBase* current = currentBanner.Get();
    if (drawn->ToString() == (current ? current->ToString() : std::string())) return;
    engine::Log::Info("AdSdk Refresh banner hide current banner");
    if (current) current->HideBanner();
    currentBanner = drawn;
    drawn->ShowBanner();
}

void AdSdk::HideBanner() {
    if (AdBase* current = currentBanner.Get()) {
        current->HideBanner();
        currentBanner.Reset();
    }
}

void AdSdk::ShowSmartInterstitial(int times) {
    if (!adConfg) return;
    int interval = adConfg->showInterval;
    if (interval >= 1 && times % interval == 0) ShowInterstitial();
}

void AdSdk::ShowInterstitial() {
    if (!adConfg) return;
    AdBase* drawn = SelectAd(AdKind::Interstitial);
    if (!drawn) return;
    engine::Log::Info("AdSdk selectedAd = " + drawn->ToString());
    StartCoroutine(DelayShowInterstitial(drawn));
}

engine::Task AdSdk::DelayShowInterstitial(engine::Ref<AdBase> ad) {
    if (adConfg->delay <= 0)
        co_await engine::NextFrame();
    else
        co_await engine::WaitForSeconds(static_cast<float>(Utils::GetRandomInt(adConfg->delay)));
    if (AdBase* shown = ad.Get()) shown->ShowInterstitial();
}

void AdSdk::ShowRewardedVideo() {
    if (!adConfg || !adConfg->showRewardedVideo || PopVideoTimes > adConfg->showVideoTimes) return;
    AdBase* drawn = SelectAd(AdKind::Video);
    if (!drawn) return;
    currentVideo = drawn;
    drawn->ShowVideo(engine::Bind(this, &AdSdk::OnVideoFinish));
    ++PopVideoTimes;
}

void AdSdk::OnVideoFinish() { engine::EventBus::Get().Broadcast("GET_GIFTS", 5); }

bool AdSdk::canWatchVideo() const {
    return PopVideoTimes <= (adConfg ? adConfg->showVideoTimes : 0);
}

bool AdSdk::IsVideoReady() const {
    for (auto& ad : adList)
        if (ad->IsVideoLoaded()) return true;
    return false;
}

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
    pauseDT = Now();
}

void AdSdk::OnResume() {
    if (hasUmengClass) UmengClass().CallStatic("onResume", activity);
    if (!adConfg) return;
    if (MinutesBetween(pauseDT, Now()) >= adConfg->menuVideoInterval) ShowSwitchMenuVideo();
}

void AdSdk::ShowSwitchMenuVideo() {
    if (!adConfg) return;
    // An unreadable saved stamp (say, after a locale change) counts as no stamp.
    if (auto saved = SaveStore().Load<std::string>("lastDT")) ParseLocalTime(*saved, lastDT);
    auto now = Now();
    if (MinutesBetween(lastDT, now) > adConfg->menuVideoInterval && adConfg->showVideo &&
        IsVideoReady()) {
        lastDT = now;
        SaveStore().Save("lastDT", FormatLocalTime(now));
        ShowRewardedVideo();
    }
}

void AdSdk::ShowQuit() {
    std::optional<SelfAdUnit> unit;
    if (showSelfAd)
        if (SelfAd* selfAd = SelfAd::Instance()) unit = selfAd->GetAvaiableAd("quit", true);
    if (unit)
        if (auto* selfQuit = UIDialog::Create<SelfAdQuitDialog>(canvasGo.Get(), "UIQuit")) {
            uiQuitDialog = selfQuit;
            selfQuit->SetAd(unit);
            HideBanner();
            // Forgotten before the banner is drawn again: the closing dialog still counts as
            // showing until the end of the frame, and would keep the banner off.
            selfQuit->ShowQuitDialog(engine::Bind(this, [this] {
                uiQuitDialog.Reset();
                ShowBanner();
            }));
            return;
        }
    UIQuitWindow* quit = UIDialog::Create<UIQuitWindow>(canvasGo.Get(), "UIQuitWindow");
    if (!quit) {
        SentToBack();
        return;
    }
    quit->Show(true);
}

void AdSdk::ShowRate() {
    platform::OpenURL(platform::StoreLinkFor(platform::GetAppInfo().packageName));
}

void AdSdk::SentToBack() {
    if (!activity.IsNull()) activity.Call<bool>("moveTaskToBack", true);
}

bool AdSdk::IsShowingQuitDialog() const {
    UIDialog* quit = uiQuitDialog.Get();
    return quit && quit->IsShow();
}

void AdSdk::ShowSelfAd(const SelfAdIconData& iconData) {
    SelfAd* selfAd = SelfAd::Instance();
    std::optional<SelfAdUnit> unit = selfAd ? selfAd->GetAvaiableAd(iconData, true) : std::nullopt;
    if (!unit) return;
    for (auto& ad : adList)
        if (ad->ToString() == "own") {
            if (auto* own = dynamic_cast<SelfAdWrapper*>(ad.get())) own->ShowInterstitial(unit);
            return;
        }
}

void AdSdk::ShowMore() {
    if (UIControl* root = UIControl::gUIControl.Get()) root->ShowMore();
}

void AdSdk::Update() {
    if (engine::Input::GetKeyDown(engine::Key::F9)) AdDebugger::Toggle();
}

void AdSdk::DebugFunction() {
    for (auto& ad : adList)
        engine::Log::Info("AdSdk ad = " + ad->ToString() +
                          ", IsInterstitalLoaded = " + Flag(ad->IsInterstitalLoaded()) +
                          ", IsVideoLoaded = " + Flag(ad->IsVideoLoaded()) +
                          ", IsBannerLoaded = " + Flag(ad->IsBannerLoaded()));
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
            for (const std::string& piece :
                 Utils::SplitStr(v).value_or(std::vector<std::string>{})) {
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

bool AdSdk::IsShowRewardBoard() {
    if (!IsShowProvider("own")) return false;
    SelfAd* selfAd = SelfAd::Instance();
    AdRewardBoard* board = AdRewardBoard::Instance();
    return selfAd && selfAd->inited() && board && board->inited();
}

bool AdSdk::IsShowSelfAd() {
    if (!adConfg || !IsShowProvider("own")) return false;
    SelfAd* selfAd = SelfAd::Instance();
    return selfAd && selfAd->IsShowAd();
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
