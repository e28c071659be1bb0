/*
 * Chooses which provider shows a banner, interstitial or video, and puts it on screen. Ordinary
 * requests pass the configuration checks, then SelectAd takes a pending forced pick or a weighted
 * draw among the providers that are ready, and the winner is told to show. Provider events come
 * back through OnAdEvent, which hides the banner when an interstitial opens and draws again when
 * it closes. The draw records, the event log and the banner in place are shared by these paths,
 * and Fill copies them out for the debugger. ShowNow skips the draw and the limits.
 */
#include "ads/ad_mediation.h"

#include <climits>
#include <random>

#include "ads/ad_snapshot.h"
#include "core/play_record.h"
#include "core/utils.h"
#include "core/weighted_draw.h"
#include "engine/event_bus.h"
#include "engine/log.h"
#include "engine/random.h"

namespace {

// The mediation's own draw below the total: totals that fit an int go through the toolkit, as
// they always have; only wider ones draw 64-bit.
long long DrawBelow(long long total) {
    if (total <= INT32_MAX) return Utils::GetRandomInt(static_cast<int>(total));
    return std::uniform_int_distribution<long long>(0, total - 1)(engine::Random::Generator());
}

bool IsLoaded(AdBase& ad, AdMediation::AdKind kind) {
    switch (kind) {
        case AdMediation::AdKind::Banner:
            return ad.IsBannerLoaded();
        case AdMediation::AdKind::Interstitial:
            return ad.IsInterstitalLoaded();
        case AdMediation::AdKind::Video:
            return ad.IsVideoLoaded();
    }
    return false;
}

}  // namespace

// mConf refers to the caller's pointer itself, not to a copy, so that pointer must outlive the
// mediation.
AdMediation::AdMediation(const std::shared_ptr<AdConfig>& conf, std::function<bool()> bannerBlocked)
    : mConf(conf), mBannerBlocked(std::move(bannerBlocked)) {}

// There are two levels of empty: nullopt means no force waits for this kind and SelectAd goes on
// to draw, while a null pointer inside means the force was used up without an ad, and SelectAd
// returns null without drawing. A force for a video stays pending through a banner draw.
std::optional<AdBase*> AdMediation::TakeForced(AdKind kind) {
    if (!force || force->kind != kind) return std::nullopt;
    const std::string name = force->provider;
    force.reset();
    AdBase* chosen = nullptr;
    for (auto& ad : providers)
        if (ad->ToString() == name) {
            if (IsLoaded(*ad, kind)) chosen = ad.get();
            break;
        }
    engine::Log::Info(std::string("AdSdk forced ") + AdFormatName(kind) + " draw: " + name +
                      (chosen ? "" : " has none ready"));
    if (!chosen) events.Add(name, kind, AdLogEvent::What::Fail, "forced, none ready");
    // Total and draw stay 0 since no number was drawn, and the last true marks the record as
    // forced. A forced pick is not added to drawsWon.
    lastDraw[static_cast<int>(kind)] = {true, 0, 0, chosen ? name : std::string(), true};
    return chosen;
}

AdBase* AdMediation::SelectAd(AdKind kind) {
    // A forced draw stands in for the weighted one and draws no random number, so a run that
    // never forces replays its seed exactly.
    if (std::optional<AdBase*> forced = TakeForced(kind)) return *forced;
    // The two lists run in step: entry i of weights belongs to entry i of ready, which lets the
    // drawn index be turned back into a provider.
    std::vector<AdBase*> ready;
    std::vector<int64_t> weights;
    long long total = 0;
    // Weights come from the online parameters: a negative one takes no share, and the total is
    // summed wide so that huge ones cannot wrap it.
    for (auto& owned : providers) {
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
            // Weights 3, -2 and 5 become 3, 0 and 5 with a total of 8. The ready provider with -2
            // still gets an entry, and the log below shows its raw weight.
            total += weight > 0 ? weight : 0;
            ready.push_back(ad);
            weights.push_back(weight > 0 ? weight : 0);
        }
        engine::Log::Info("AdSdk ad = " + ad->ToString() + readyLabel + Utils::TrueFalse(loaded) +
                          weightLabel + std::to_string(weight) +
                          ", total = " + std::to_string(total));
    }
    const core::WeightedDrawResult drawn = core::WeightedDraw(weights, DrawBelow);
    AdBase* chosen = drawn.index ? ready[*drawn.index] : nullptr;
    // The kind is used as an array index here and for lastDraw, so its values must stay 0, 1 and
    // 2.
    if (chosen) ++PlayRecord::Get().drawsWon[static_cast<int>(kind)][chosen->ToString()];
    lastDraw[static_cast<int>(kind)] = {true, drawn.total, drawn.r,
                                        chosen ? chosen->ToString() : std::string()};
    return chosen;
}

void AdMediation::OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent) {
    switch (adEvent) {
        case AdBase::AdEvent::interstitial_closed:
            if (ad) events.Add(ad->ToString(), AdKind::Interstitial, AdLogEvent::What::Close);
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

void AdMediation::ShowBanner() {
    if (!mConf || !mConf->showBanner || (mBannerBlocked && mBannerBlocked())) return;
    AdBase* drawn = SelectAd(AdKind::Banner);
    if (!drawn) return;
    AdBase* current = currentBanner.Get();
    // When the provider in place wins again, its banner stays up untouched. A draw without a
    // winner also leaves the old banner.
    if (drawn->ToString() == (current ? current->ToString() : std::string())) return;
    engine::Log::Info("AdSdk Refresh banner hide current banner");
    if (current) current->HideBanner();
    // Set before the show, so a banner_loaded event raised inside ShowBanner finds a banner in
    // place and does not start another draw.
    currentBanner = drawn;
    events.Add(drawn->ToString(), AdKind::Banner, AdLogEvent::What::Show);
    drawn->ShowBanner();
}

void AdMediation::HideBanner() {
    if (AdBase* current = currentBanner.Get()) {
        current->HideBanner();
        // Forgetting the provider matters: otherwise the same one winning the next draw would
        // count as already shown and ShowBanner would return early.
        currentBanner.Reset();
    }
}

bool AdMediation::IsInterstitialDue(int times) const {
    if (!mConf) return false;
    int interval = mConf->showInterval;
    // The test on interval comes first and keeps the remainder from dividing by zero. With
    // interval 3 and interstitialCountFrom 2, times 5 and 8 are due, and so is 2 itself, as 0 is a
    // multiple.
    return interval >= 1 && (times - interstitialCountFrom) % interval == 0;
}

AdBase* AdMediation::DrawInterstitial() {
    if (!mConf) return nullptr;
    AdBase* drawn = SelectAd(AdKind::Interstitial);
    if (drawn) engine::Log::Info("AdSdk selectedAd = " + drawn->ToString());
    return drawn;
}

// The provider is picked before the wait, so ad is held as a Ref and looked up again afterwards;
// if it is gone by then, nothing is shown or noted. A delay of 5 waits 0 to 4 seconds.
engine::Task AdMediation::ShowAfterDelay(engine::Ref<AdBase> ad, int delay) {
    if (delay <= 0)
        co_await engine::NextFrame();
    else
        co_await engine::WaitForSeconds(static_cast<float>(Utils::GetRandomInt(delay)));
    // Noted without asking readiness again: for a network that works out its loads when asked,
    // one more ask could draw one more fill and move a seeded run.
    if (AdBase* shown = ad.Get()) {
        events.Add(shown->ToString(), AdKind::Interstitial, AdLogEvent::What::Show);
        PlayRecord::Get().InterstitialShown();
        shown->ShowInterstitial();
    }
}

bool AdMediation::NoteShow(AdBase& ad, AdKind kind) {
    // A show by hand says at once when there is nothing to show.
    bool ready = IsLoaded(ad, kind);
    events.Add(ad.ToString(), kind, ready ? AdLogEvent::What::Show : AdLogEvent::What::Fail,
               ready ? std::string() : "nothing loaded to show");
    return ready;
}

void AdMediation::ShowNow(AdBase& ad, AdKind kind, Callback<> finished) {
    if (!NoteShow(ad, kind)) return;
    switch (kind) {
        case AdKind::Banner:
            if (AdBase* current = currentBanner.Get(); current && current != &ad)
                current->HideBanner();
            currentBanner = &ad;
            ad.ShowBanner();
            break;
        case AdKind::Interstitial:
            ad.ShowInterstitial();
            break;
        case AdKind::Video:
            currentVideo = &ad;
            ad.ShowVideo(RewardNoted(ad.ToString(), std::move(finished)));
            break;
    }
}

void AdMediation::LoadNow(AdBase& ad, AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            ad.RequestBanner();
            break;
        case AdKind::Interstitial:
            ad.RequestInterstitial();
            break;
        case AdKind::Video:
            ad.RequestVideo();
            break;
    }
}

Callback<> AdMediation::RewardNoted(std::string provider, Callback<> finished) {
    // A network may keep the callback past the controller (a reward arriving after it is gone):
    // the note is then skipped, and the reward itself goes by its own guard.
    return [this, alive = std::weak_ptr<const bool>(mAlive), provider = std::move(provider),
            finished = std::move(finished)] {
        if (!alive.expired()) events.Add(provider, AdKind::Video, AdLogEvent::What::Reward);
        Invoke(finished);
    };
}

void AdMediation::ShowRewardedVideo(Callback<> finished) {
    if (!mConf || !mConf->showRewardedVideo || videosShown > mConf->showVideoTimes) return;
    AdBase* drawn = SelectAd(AdKind::Video);
    if (!drawn) return;
    currentVideo = drawn;
    events.Add(drawn->ToString(), AdKind::Video, AdLogEvent::What::Show);
    drawn->ShowVideo(RewardNoted(drawn->ToString(), std::move(finished)));
    // Counted when the show starts, not when the reward arrives, so an abandoned video uses up a
    // turn too.
    ++videosShown;
    PlayRecord::Get().videoTimes.push_back(PlayRecord::Now());
}

void AdMediation::GrantVideoReward() {
    ++PlayRecord::Get().videosRewarded;
    engine::EventBus::Get().Broadcast("GET_GIFTS", kVideoRewardCoins);
}

bool AdMediation::canWatchVideo() const {
    // The same limit as in ShowRewardedVideo, and the two must stay in step. With showVideoTimes
    // 3, counts 0 to 3 pass.
    return videosShown <= (mConf ? mConf->showVideoTimes : 0);
}

bool AdMediation::IsVideoReady() const {
    for (auto& ad : providers)
        if (ad->IsVideoLoaded()) return true;
    return false;
}

void AdMediation::LogProviders() const {
    for (auto& ad : providers)
        engine::Log::Info("AdSdk ad = " + ad->ToString() +
                          ", IsInterstitalLoaded = " + Utils::TrueFalse(ad->IsInterstitalLoaded()) +
                          ", IsVideoLoaded = " + Utils::TrueFalse(ad->IsVideoLoaded()) +
                          ", IsBannerLoaded = " + Utils::TrueFalse(ad->IsBannerLoaded()));
}

// Values and names are copied, so snapshot keeps no pointer into the mediation. Its provider list
// is appended to, so it should come in empty.
void AdMediation::Fill(AdSnapshot& snapshot) const {
    for (auto& ad : providers)
        snapshot.providers.push_back(
            {ad->ToString(), ad->IsBannerLoaded(), ad->IsInterstitalLoaded(), ad->IsVideoLoaded(),
             ad->priorityBanner, ad->priorityInterstitial, ad->priorityVideo,
             ad->BannerFailedTimes(), ad->InterstitialFailedTimes()});
    AdBase* banner = currentBanner.Get();
    snapshot.currentBanner = banner ? banner->ToString() : std::string();
    for (int kind = 0; kind < 3; ++kind) snapshot.draws[kind] = lastDraw[kind];
    snapshot.events = events.NewestFirst();
    if (force) snapshot.forcedKind = force->kind, snapshot.forcedProvider = force->provider;
    snapshot.interstitialCountFrom = interstitialCountFrom;
    snapshot.videosShown = videosShown;
    snapshot.mayWatchVideo = canWatchVideo();
}
