/*
 * Fills AdSdk::pages with functions, so that the ad layer can open dialogs and pages of the user
 * interface through them. WireAds only stores these functions; they look up their targets when
 * called. The quit functions share uiQuitDialog: ShowQuit sets it for a promotional quit dialog
 * and IsShowingQuitDialog reads it.
 */
#include "app/ad_wiring.h"

#include "ads/ad_sdk.h"
#include "app/ad_debugger.h"
#include "engine/bind.h"
#include "promo/self_ad.h"
#include "promo/self_ad_quit_dialog.h"
#include "promo/self_ad_wrapper.h"
#include "ui/ui_continue.h"
#include "ui/ui_control.h"
#include "ui/ui_dialog.h"

namespace app {
namespace {

void ShowQuit(AdSdk& sdk) {
    AdSdk* ads = &sdk;
    // Stays empty when showSelfAd is off, no SelfAd exists or it has no unit to offer. Each case
    // leads to the plain window below, as does a promotional dialog that cannot be created.
    std::optional<SelfAdUnit> unit;
    if (ads->showSelfAd)
        if (SelfAd* selfAd = SelfAd::Instance()) unit = selfAd->GetAvaiableAd("quit", true);
    if (unit)
        if (auto* selfQuit = UIDialog::Create<SelfAdQuitDialog>(ads->canvasGo.Get(), "UIQuit")) {
            ads->uiQuitDialog = selfQuit;
            selfQuit->SetAd(unit);
            selfQuit->exitCb = engine::Bind(ads, &AdSdk::SentToBack);
            ads->HideBanner();
            // Forgotten before the banner is drawn again: the closing dialog still counts as
            // showing until the end of the frame, and would keep the banner off.
            selfQuit->ShowQuitDialog(engine::Bind(ads, [ads] {
                ads->uiQuitDialog.Reset();
                ads->ShowBanner();
            }));
            return;
        }
    UIQuitWindow* quit = UIDialog::Create<UIQuitWindow>(ads->canvasGo.Get(), "UIQuitWindow");
    // With no window to ask in, SentToBack is called directly, so the request to quit is not lost.
    if (!quit) {
        ads->SentToBack();
        return;
    }
    quit->Show(true);
}

bool IsShowingQuitDialog(const AdSdk& ads) {
    UIDialog* quit = ads.uiQuitDialog.Get();
    return quit && quit->IsShow();
}

}  // namespace

void WireAds() {
    AdPages& pages = AdSdk::pages;
    pages.createSelfAdProvider = [] { return std::make_unique<SelfAdWrapper>(); };
    pages.showSelfAdInterstitial = [](AdBase& own, const std::optional<SelfAdUnit>& unit) {
        // The cast makes this a no-op for a provider of another type.
        if (auto* wrapper = dynamic_cast<SelfAdWrapper*>(&own)) wrapper->ShowInterstitial(unit);
    };
    pages.showQuit = &ShowQuit;
    pages.isShowingQuitDialog = &IsShowingQuitDialog;
    pages.showMore = [] {
        if (UIControl* root = UIControl::gUIControl.Get()) root->ShowMore();
    };
    pages.toggleDebugger = &AdDebugger::Toggle;
}

}  // namespace app
