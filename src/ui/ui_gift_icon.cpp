/*
 * Keeps a promotion icon hidden and checks every frame until there is something to offer, then
 * sets up its button and shows it. hasShow ends the checking; after that, a self-ad icon is
 * renewed only by clicks.
 */
#include "ui/ui_gift_icon.h"

#include <memory>

#include "ads/ad_controller.h"
#include "core/utils.h"
#include "engine/bind.h"
#include "promo/self_ad.h"

void UIGiftIcon::Awake() {
    if (uiGiftGo) uiGiftGo->SetActive(false);
}

void UIGiftIcon::LateUpdate() {
    if (hasShow) return;
    AdController* ads = AdController::Get();
    if (ads && ads->IsShowRewardBoard()) UpdateGiftIcon();
}

void UIGiftIcon::UpdateGiftIcon() {
    if (uiGiftGo) uiGiftGo->SetActive(false);
    if (showMoreDialog) {
        if (uiGiftBtn) {
            uiGiftBtn->onClick.clear();
            uiGiftBtn->AddListener(engine::Bind(this, [] {
                if (AdController* ads = AdController::Get()) ads->ShowMore();
            }));
        }
    } else {
        SelfAd* selfAd = SelfAd::Instance();
        std::shared_ptr<SelfAdIconData> icon = selfAd ? selfAd->GetRandomIcon("", true) : nullptr;
        if (!icon) return;  // tried again next frame
        if (uiGift) StartCoroutine(Utils::SetTexture(uiGift.Get(), icon->iconUrl));
        if (uiGiftBtn) {
            // This runs again after each click, so without the clearing every click would add one
            // more listener and later clicks would show several ads.
            uiGiftBtn->onClick.clear();
            uiGiftBtn->AddListener(engine::Bind(this, [this, icon] {
                // The listener holds its own share of the icon data, so the ad shown matches the
                // icon that was clicked.
                if (AdController* ads = AdController::Get()) ads->ShowSelfAd(*icon);
                UpdateGiftIcon();  // every click moves the icon on to a new random app
            }));
        }
    }
    if (uiGiftGo) uiGiftGo->SetActive(true);
    hasShow = true;
}
