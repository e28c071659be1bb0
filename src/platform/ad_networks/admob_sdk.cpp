/*
 * Implements banner and interstitial objects on top of the emulated "admob" network. Each object
 * keeps its data in a shared State, and the callbacks given to the network hold that State weakly,
 * so an answer that arrives after the object has gone finds no owner and stops. A load number in
 * the State tells the current answer from outdated ones. A filled banner can be shown and hidden
 * repeatedly, while an interstitial's fill is used up by a show.
 */
#include "platform/ad_networks/admob_sdk.h"

#include "engine/bind.h"
#include "engine/log.h"
#include "platform/ad_networks/emulated_ad_network.h"

namespace platform::admob {
namespace {

// Looked up at each use and not cached, as ResetAll destroys the networks and a kept reference
// would dangle.
emulated::EmulatedAdNetwork& Network() { return emulated::EmulatedAdNetwork::Get("admob"); }

}  // namespace

AdRequest::Builder& AdRequest::Builder::AddKeyword(std::string keyword) {
    mKeywords.push_back(std::move(keyword));
    return *this;
}

// Copies the keywords, so the builder can go on adding some without changing a request already
// built.
AdRequest AdRequest::Builder::Build() const {
    AdRequest r;
    r.mKeywords = mKeywords;
    return r;
}

// The object's side that pending loads and the page reach; the object clears owner when it goes.
struct BannerView::State {
    BannerView* owner = nullptr;
    std::string unitId;
    std::vector<std::string> keywords;
    int load = 0;  // the current load; older answers are dropped
    bool loaded = false;
    bool wanted = false;  // Show was called and Hide not since
    engine::Ref<emulated::EmulatedAdPage> page;

    // Brings the page in line with the two flags, so callers just set a flag and call this. Show
    // before the fill opens nothing yet; the load's answer then calls Refresh again and the banner
    // appears. Repeated calls with unchanged flags do not open a second page.
    void Refresh() {
        bool show = loaded && wanted;
        if (show && !page) page = Network().ShowBanner({});
        if (!show && page) {
            page->Dismiss();
            page.Reset();
        }
    }
};

BannerView::BannerView(std::string adUnitId, AdSize, AdPosition)
    : mState(std::make_shared<State>()) {
    mState->owner = this;
    mState->unitId = std::move(adUnitId);
}

BannerView::~BannerView() {
    // Cleared before the page is taken down, so from here on no answer can reach this object's
    // handlers.
    mState->owner = nullptr;
    mState->wanted = false;
    mState->Refresh();
}

void BannerView::LoadAd(const AdRequest& request) {
    State& s = *mState;
    s.keywords = request.Keywords();
    // With load 1 under way, a second LoadAd makes this 2; the answer to load 1 then compares 2
    // with 1 and is dropped. The loaded flag is left alone, so a banner on screen stays until the
    // new answer, and a failed one takes it down.
    int load = ++s.load;
    std::weak_ptr<State> weak = mState;
    Network().Load(emulated::FormatName(emulated::EmulatedAdFormat::Banner),
                   [weak, load](bool filled, const std::string& error) {
                       auto s = weak.lock();
                       if (!s || !s->owner || s->load != load) return;
                       s->loaded = filled;
                       // Done before the handler runs, so the handler already sees the banner on
                       // or off the screen. The locked State outlives a view destroyed in its
                       // handler.
                       s->Refresh();
                       // A copy: the handler may destroy this view (a retry makes a new one).
                       if (filled) {
                           if (auto fn = s->owner->onAdLoaded) fn();
                       } else if (auto fn = s->owner->onAdFailedToLoad) {
                           fn(error);
                       }
                   });
}

void BannerView::Show() {
    mState->wanted = true;
    mState->Refresh();
}

void BannerView::Hide() {
    mState->wanted = false;
    mState->Refresh();
}

bool BannerView::IsOnScreen() const { return bool(mState->page); }
const std::string& BannerView::AdUnitId() const { return mState->unitId; }
const std::vector<std::string>& BannerView::LastKeywords() const { return mState->keywords; }

struct InterstitialAd::State {
    InterstitialAd* owner = nullptr;
    std::string unitId;
    std::vector<std::string> keywords;
    int load = 0;
    bool loaded = false;
};

InterstitialAd::InterstitialAd(std::string adUnitId) : mState(std::make_shared<State>()) {
    mState->owner = this;
    mState->unitId = std::move(adUnitId);
}

// An ad already full screen is not closed by this; it just has no one left to report to.
InterstitialAd::~InterstitialAd() { mState->owner = nullptr; }

void InterstitialAd::LoadAd(const AdRequest& request) {
    State& s = *mState;
    s.keywords = request.Keywords();
    // Unlike a banner's, the earlier fill is given up at once, so Show refuses until this load is
    // answered.
    s.loaded = false;
    int load = ++s.load;
    std::weak_ptr<State> weak = mState;
    Network().Load(emulated::FormatName(emulated::EmulatedAdFormat::Interstitial),
                   [weak, load](bool filled, const std::string& error) {
                       auto s = weak.lock();
                       if (!s || !s->owner || s->load != load) return;
                       s->loaded = filled;
                       if (filled) {
                           if (auto fn = s->owner->onAdLoaded) fn();
                       } else if (auto fn = s->owner->onAdFailedToLoad) {
                           fn(error);
                       }
                   });
}

bool InterstitialAd::IsLoaded() const { return mState->loaded; }

void InterstitialAd::Show() {
    State& s = *mState;
    if (!s.loaded) {
        engine::Log::Warning("AdMob test network: interstitial " + s.unitId + " is not loaded");
        return;
    }
    // Cleared before the network's Show, which calls onAdOpening from inside: a second Show made
    // there finds nothing loaded.
    s.loaded = false;
    std::weak_ptr<State> weak = mState;
    // Takes a pointer to the handler field and reads the field when the event comes, so a handler
    // set or replaced after Show still counts. The copy in fn lets it destroy this ad.
    auto handler = [weak](auto member) {
        return [weak, member] {
            auto s = weak.lock();
            if (!s || !s->owner) return;
            if (auto fn = s->owner->*member) fn();
        };
    };
    emulated::EmulatedAdShowHandlers h;
    h.opened = handler(&InterstitialAd::onAdOpening);
    // Refused because another ad covers the screen: still loaded, for a later show.
    h.failed = [weak](const std::string&) {
        if (auto s = weak.lock()) s->loaded = true;
    };
    // How the ad ended is dropped here, as onAdClosed takes no argument.
    h.closed = [close = handler(&InterstitialAd::onAdClosed)](emulated::EmulatedAdEnd) { close(); };
    Network().Show(emulated::EmulatedAdFormat::Interstitial, std::move(h));
}

const std::string& InterstitialAd::AdUnitId() const { return mState->unitId; }
const std::vector<std::string>& InterstitialAd::LastKeywords() const { return mState->keywords; }

}  // namespace platform::admob
