/*
 * Loads the saved reward records, merges them with the ad catalogue and writes the whole list back
 * after changes. Awake restores the list, and InitAds later starts a coroutine that adds new apps
 * and refreshes icons over several fixed steps. An absent list means nothing was loaded or built,
 * which differs from an empty one. Icon events only mark the list as due for saving, while state
 * changes are saved at once.
 */
#include "promo/ad_reward_board.h"

#include "core/game_save_data.h"
#include "core/utils.h"
#include "engine/bind.h"
#include "engine/event_bus.h"
#include "engine/log.h"
#include "platform/app_info.h"
#include "platform/link_opener.h"
#include "promo/self_ad_icon_data.h"
#include "promo/self_ad_unit_data.h"

namespace {
constexpr const char* kSaveKey = "AdRewardSave";
}

void AdRewardBoard::Awake() {
    std::string text = SaveStore().GetData(kSaveKey);
    if (!text.empty()) {
        std::string error;
        std::vector<std::string> dropped;
        auto list = ReadAdRewardSaveList(text, &error, &dropped);
        if (!list) {
            // The list stays absent here, so Save leaves the stored text alone until AsyncInitAds
            // builds a new list.
            engine::Log::Error("AdRewardBoard load data exp: " + error);
        } else {
            // Only the damaged records go; the others keep their states (collected rewards).
            for (const std::string& why : dropped)
                engine::Log::Warning("AdRewardBoard load data exp: " + why);
            adRewardSave.emplace();
            for (AdRewardSave& r : *list)
                adRewardSave->push_back(std::make_shared<AdRewardSave>(std::move(r)));
            PromoteInstalled();
            // Writes the list back without the dropped records and with the promoted states.
            Save();
        }
    }
    mIconListener = engine::EventBus::Get().AddListener<const SelfAdIconData&>(
        SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED,
        engine::Bind(this, &AdRewardBoard::OnAdIconDownload));
}

// Icons arrive in bursts (a cached catalogue, a fast server): the board is written once a frame.
void AdRewardBoard::LateUpdate() {
    if (mSaveDue) Save();
}

// The app may be killed in the background without another frame.
void AdRewardBoard::OnApplicationPause(bool /*paused*/) {
    if (mSaveDue) Save();
}

void AdRewardBoard::OnDestroy() {
    // The listener is bound to this object, so leaving it registered would let an icon event call
    // into a destroyed board.
    engine::EventBus::Get().RemoveListener(SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED,
                                           mIconListener);
    Singleton<AdRewardBoard>::OnDestroy();
}

void AdRewardBoard::PromoteInstalled() {
    // Callers must make sure the list is present. Records only move from 1 to 2 here: a collected
    // reward stays at 3, and an uninstalled app is not moved back.
    for (auto& r : *adRewardSave)
        if (r->state == AdRewardSave::APP_STATE_NOT_INTALL && Utils::IsPackageInstalled(r->appId))
            r->state = AdRewardSave::APP_STATE_INSTALLED;
}

void AdRewardBoard::InitAds() {
    if (catalogue.Ready()) StartCoroutine(AsyncInitAds());
}

std::shared_ptr<AdRewardSave> AdRewardBoard::MakeRecord(const SelfAdUnitData& app,
                                                        const SelfAdIconData* icon) {
    auto r = std::make_shared<AdRewardSave>();
    r->appId = app.id;
    r->reward = app.reward;
    r->state = Utils::IsPackageInstalled(app.id) ? AdRewardSave::APP_STATE_INSTALLED
                                                 : AdRewardSave::APP_STATE_NOT_INTALL;
    r->version = "1.0";
    r->title = app.title;
    r->desc = app.desc;
    // The tags start with &, so the catalogue url is expected to have a query already: page?id=a
    // becomes page?id=a&utm_source=... with our package name.
    r->url = app.url + "&utm_source=" + platform::GetAppInfo().packageName + "&utm_campaign=more";
    r->icon = icon ? icon->iconUrl : std::string();
    // Comes last, so the url is cut with its tags included.
    r->CutTexts();
    return r;
}

engine::Task AdRewardBoard::AsyncInitAds() {
    bool wasEmpty = false;
    if (!adRewardSave) {
        adRewardSave.emplace();
        // Set when no list was loaded, not when a loaded list has no records. A fresh list takes
        // the catalogue's order.
        wasEmpty = true;
    }
    auto allAds = catalogue.GetAvailableInstallAds();
    engine::Log::Info("InitAds allAds: " + std::to_string(allAds.size()));
    for (const auto& app : allAds) {
        std::shared_ptr<SelfAdIconData> icon = catalogue.GetRandomIcon(app->id);
        // With the second wait below, each app takes two fixed steps, which spreads the merge over
        // time.
        co_await engine::NextFixedStep();
        if (wasEmpty) {
            adRewardSave->push_back(MakeRecord(*app, icon.get()));
        } else {
            std::shared_ptr<AdRewardSave> found;
            for (auto& r : *adRewardSave)
                if (r->appId == app->id) {
                    found = r;
                    break;
                }
            // New apps go to the front one by one, so saved A, B with new C, D ends as D, C, A, B.
            // A known app keeps its state and texts, and only its icon is replaced.
            if (!found)
                adRewardSave->insert(adRewardSave->begin(), MakeRecord(*app, icon.get()));
            else
                found->icon = icon ? icon->iconUrl : std::string();
        }
        co_await engine::NextFixedStep();
    }
    Save();
    // Until this is set, GetAdRewardList returns nothing, so a half-merged board is not handed
    // out.
    mInited = true;
}

void AdRewardBoard::OnAdIconDownload(const SelfAdIconData& adIcon) {
    if (!adRewardSave) return;
    for (auto& r : *adRewardSave)
        if (r->appId == adIcon.id) {
            r->icon = adIcon.iconUrl;
            mSaveDue = true;
            return;
        }
}

void AdRewardBoard::RefreshAllState() {
    Utils::GetAllPackages();
    if (!adRewardSave) return;
    PromoteInstalled();
    Save();
}

AdRewardBoard::RecordList AdRewardBoard::GetAdRewardList() const {
    RecordList list;
    if (!mInited || !catalogue.Ready() || !adRewardSave) return list;
    for (const auto& r : *adRewardSave)
        if (r->state == AdRewardSave::APP_STATE_NOT_INTALL ||
            r->state == AdRewardSave::APP_STATE_INSTALLED)
            list.push_back(r);
    return list;
}

void AdRewardBoard::OpenMarket(const std::string& /*appId*/, const std::string& url) {
    platform::OpenURL(url);
}

void AdRewardBoard::SetRewardGot(const std::string& appId) {
    if (adRewardSave)
        for (auto& r : *adRewardSave)
            if (r->appId == appId) {
                // State 3 takes the record out of GetAdRewardList and out of reach of
                // PromoteInstalled.
                r->state = AdRewardSave::APP_STATE_REWARED;
                break;
            }
    Save();
}

void AdRewardBoard::Save() {
    if (!adRewardSave) return;
    mSaveDue = false;
    std::vector<AdRewardSave> values;
    values.reserve(adRewardSave->size());
    for (const auto& r : *adRewardSave) values.push_back(*r);
    SaveStore().Save(kSaveKey, values);
}
