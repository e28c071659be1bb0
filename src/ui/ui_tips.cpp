/*
 * Holds the behaviour of the small dialogs, which mostly close themselves and pass the real work
 * to the UI root, the ad controller or the rating service. The video tips are linked: the hint
 * offer opens either the ready tip or the unavailable one according to UITipVideoOpen::IsOffered,
 * and the ready tip keeps asking the same question while it is shown.
 */
#include "ui/ui_tips.h"

#include "ads/ad_controller.h"
#include "core/data_user.h"
#include "engine/bind.h"
#include "engine/log.h"
#include "platform/device.h"
#include "services/rate_controller.h"
#include "ui/ui_root.h"

// Zero means there is nothing to give: the bulb is hidden and the number text is left alone. A
// gift of 5 shows the bulb and "+5".
void UITipGetGift::SetGiftText(int giftnum) {
    if (giftnum == 0) {
        if (mGiftBulb) mGiftBulb->SetActive(false);
        if (mTipsDesc) mTipsDesc->text = "You have already solved it.\nCome back tomorrow!";
        return;
    }
    if (mGiftBulb) mGiftBulb->SetActive(true);
    if (mTipsNum) mTipsNum->text = "+" + std::to_string(giftnum);
    if (mTipsDesc) mTipsDesc->text = "Congratulations!\nGet Gift!";
}

// The coins were granted before the dialog opened, and every coin text has followed already.
void UITipGetGift::OKBtn() { Close(true); }

void UITipPropsGuide::Init(const std::string& type) {
    engine::GameObject* shown;
    const char* title;
    if (type == "AddBall") {
        shown = mAddBall.Get(), title = "Collect balls to shoot Bricks!";
    } else if (type == "DoubleLife") {
        shown = mDoubleLife.Get(), title = "Elastic! Balls have second life!";
    } else if (type == "Faker") {
        shown = mFaker.Get(), title = "Clone! One ball become two!";
    } else {
        return;
    }
    // One pass shows the chosen picture and hides the other two, whatever was visible before. For
    // "Faker" just mFaker compares equal.
    for (engine::GameObject* o : {mAddBall.Get(), mDoubleLife.Get(), mFaker.Get()})
        if (o) o->SetActive(o == shown);
    if (uiTitle) uiTitle->text = title;
}

void UITipNoStars::WatchVideo() {
    Close(true);
    if (UIRoot* root = UIRoot::Get()) root->OfferVideo();
}

void UITipRate::Init() {
    // Any other number of stars leaves init false, so the next BeforeShow tries again.
    if (mStars.size() != 5) return;
    void (UITipRate::*handlers[5])(bool) = {&UITipRate::StarOne, &UITipRate::StarTow,
                                            &UITipRate::StarThree, &UITipRate::StarFour,
                                            &UITipRate::StarFive};
    for (int i = 0; i < 5; ++i) {
        if (!mStars[i]) continue;
        mStars[i]->onValueChanged.push_back(engine::Bind(this, handlers[i]));
    }
    init = true;
}

void UITipRate::BeforeShow() {
    // Listeners are added once per dialog; a second set would rate and grant coins twice for one
    // tap.
    if (!init) Init();
    // Clearing the stars lets any of them be switched on again. The handlers ignore the change to
    // off.
    for (auto& star : mStars)
        if (star) star->SetIsOn(false);
}

void UITipRate::StarOne(bool isOn) {
    if (isOn) StarMark(1);
}
void UITipRate::StarTow(bool isOn) {
    if (isOn) StarMark(2);
}
void UITipRate::StarThree(bool isOn) {
    if (isOn) StarMark(3);
}
void UITipRate::StarFour(bool isOn) {
    if (isOn) StarMark(4);
}
void UITipRate::StarFive(bool isOn) {
    if (isOn) StarMark(5);
}

void UITipRate::StarMark(int num) {
    engine::Log::Info("Starnum: " + std::to_string(num));
    if (RateController* rate = RateController::Instance()) rate->Rate(num);
    // The five coins do not depend on the number of stars, which goes to the rating service alone.
    DataUser::Instance()->AddCoins(5);
    Close(true);
}

void UITipVideoAddHints::WatchVideo() {
    Close(true);
    if (!platform::IsAndroid()) return;
    AdController* ads = AdController::Get();
    UIRoot* root = UIRoot::Get();
    if (!ads || !root) return;
    if (UITipVideoOpen::IsOffered()) {
        if (auto* tip = UIDialog::Create<UITipVideoOpen>(root->canvas.Get(), "UITipVideoOpen"))
            tip->Show(true);
        ads->ShowRewardedVideo();
        ads->UmengOnEvent("UmengClickToWatchVideo", "True");
    } else {
        ads->UmengOnEvent("UmengClickToWatchVideo", "False");
        if (auto* tip = UIDialog::Create<UITipVideoUnavailable>(root->canvas.Get(),
                                                                "UITipVideoUnavailable"))
            tip->Show(true);
    }
}

// A missing controller counts as no offer, so it also makes an open tip withdraw.
bool UITipVideoOpen::IsOffered() {
    AdController* ads = AdController::Get();
    return ads && ads->canWatchVideo() && ads->IsVideoReady();
}

void UITipVideoOpen::Awake() {
    if (AdController* ads = AdController::Get()) mVideosAtOpen = ads->GetPopVideoTimes();
}

void UITipVideoOpen::Update() {
    UIFloatDialog::Update();
    // mWithdrawn keeps the frames after the first withdrawal from calling Close again.
    if (mWithdrawn || !IsShow() || IsOffered()) return;
    mWithdrawn = true;
    engine::Log::Info("UITipVideoOpen: no video to offer any more");
    Close(true);
}

void UITipVideoOpen::OKBtn() {
    Close(true);
    AdController* ads = AdController::Get();
    // If the count was 2 at Awake and is 3 now, OK just closes the tip.
    if (ads && ads->GetPopVideoTimes() == mVideosAtOpen) ads->ShowRewardedVideo();
}
