#pragma once
// What lives above the ad layer and the app hands in at start-up: the self-ad provider, the
// quit dialogs, the more-games board and the debugger. An empty one makes its request do
// nothing.
#include <functional>
#include <memory>
#include <optional>

#include "ads/ad_base.h"
#include "promo/self_ad_unit.h"

class AdSdk;

struct AdPages {
    /// The provider for the key "own".
    std::function<std::unique_ptr<AdBase>()> createSelfAdProvider;
    /// Shows the self-ad interstitial of unit through the "own" provider.
    std::function<void(AdBase& own, const std::optional<SelfAdUnit>& unit)> showSelfAdInterstitial;
    /// A self-ad quit dialog when there is one to show, else the plain quit window.
    std::function<void(AdSdk& ads)> showQuit;
    std::function<bool(const AdSdk& ads)> isShowingQuitDialog;
    std::function<void()> showMore;
    /// The debugger key was pressed.
    std::function<void()> toggleDebugger;
};
