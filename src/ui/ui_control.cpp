/*
 * Brings the app up when the UI root wakes, then serves as the one place that opens floating
 * dialogs and places break effects. Awake prepares ads, pools, sound and listeners, and Start
 * afterwards leaves the home screen showing. Each dialog has a reference field that doubles as its
 * "still open" mark, which OpenDialog tests before creating anything. Play can be held by a device
 * page or by a floating dialog; OnDeviceScreen and the game screen's sign-out each check the other
 * cause before resuming.
 */
#include "ui/ui_control.h"

#include "ads/ad_controller.h"
#include "core/data_setting.h"
#include "core/data_user.h"
#include "core/utils.h"
#include "engine/bind.h"
#include "engine/event_bus.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/time.h"
#include "game/audio_source_pool.h"
#include "game/board.h"
#include "game/player.h"
#include "game/speaker.h"
#include "game/widget_pool.h"
#include "platform/device.h"
#include "platform/device_overlay.h"
#include "ui/ui_dialogs.h"
#include "ui/ui_more.h"

void UIControl::Awake() {
    engine::Time::targetFrameRate = 60;
    // Both references are set before the services start, so code run by the steps below can
    // already reach the root through them.
    gUIControl = this;
    sRoot = this;
    Utils::GetAllPackages();
    mBallSpeed = 8;
    if (AdController* ads = AdController::Get()) ads->Init(canvas.Get());
    WidgetPool::Instance()->Init();
    if (AudioSourcePool* pool = AudioSourcePool::Instance()) pool->defaultPath = "Sound/";
    ControlGameMusic();
    engine::EventBus::Get().AddListener<int>("GET_GIFTS", this,
                                             engine::Bind(this, &UIControl::ShowGetGift));
    mDeviceScreenListener = platform::DeviceOverlay::AddFullScreenListener(
        engine::Bind(this, &UIControl::OnDeviceScreen));
}

void UIControl::OnDestroy() {
    platform::DeviceOverlay::RemoveFullScreenListener(mDeviceScreenListener);
}

// Opening a page pauses only a player that is still running, and closing it resumes only when no
// floating dialog is signed in on the game. For example, an ad that opens over the pause dialog
// finds the player already paused, and when it closes the dialog list is not empty, so play stays
// stopped.
void UIControl::OnDeviceScreen(bool fullScreen) {
    Player* player = uiGame ? uiGame->mPlayer.Get() : nullptr;
    if (!player || !player->IsActiveAndEnabled()) return;  // no run on screen: nothing to stop
    // Floating dialogs keep their own pause.
    if (fullScreen && !player->mPause)
        player->PauseGame();
    else if (!fullScreen && player->mPause && uiGame->GetFloatSonDialog().empty())
        player->ContinueGame();
}

void UIControl::Start() {
    // Closing without animation runs DoAfterClose at once, which deactivates the screen. Both
    // closes must therefore come before the Show, or home would be hidden again.
    if (uiHome) uiHome->Close(false);
    if (uiGame) uiGame->Close(false);
    if (uiHome) uiHome->Show(true);
    engine::Log::Info("Home screen shown at " + std::to_string(engine::Time::realtimeSinceStartup) +
                      " s");
    if (AdController* ads = AdController::Get()) ads->OnResume();
}

void UIControl::OnApplicationPause(bool paused) {
    AdController* ads = AdController::Get();
    if (!ads) return;
    if (paused)
        ads->OnPause();
    else
        ads->OnResume();
}

template <class T>
T* UIControl::OpenDialog(engine::Ref<T>& field, const char* templ) {
    // Null comes back both when the dialog is still open and when it could not be created, so
    // callers set up and show only a new one. Nothing here clears the field: reopening relies on
    // the reference testing false once the closed dialog's object is destroyed.
    if (field) return nullptr;  // still open
    T* dialog = UIDialog::Create<T>(canvas.Get(), templ);
    field = dialog;
    return dialog;
}

void UIControl::ShowOption() {
    if (UIOption* d = OpenDialog(uiOption, "UIOption")) {
        d->SetData("option");
        d->Show(true);
    }
}

// Shares the class and the field with ShowOption, so whichever of the two opens first blocks the
// other until it is gone.
void UIControl::ShowPause() {
    if (UIOption* d = OpenDialog(uiOption, "UIOption")) {
        d->SetData("pause");
        d->Show(true);
    }
}

void UIControl::ShowContinue() {
    if (UIContinue* d = OpenDialog(uiContinue, "UIContinue")) d->Show(true);
}

void UIControl::ShowRate() {
    if (UITipRate* d = OpenDialog(uiRate, "UITipRate")) d->Show(true);
}

void UIControl::ShowNoStars() {
    if (UITipNoStars* d = OpenDialog(uiNoStars, "UITipNoStars")) d->Show(true);
}

void UIControl::ShowGuide() {
    if (UITipGuide* d = OpenDialog(uiGuide, "UITipGuide")) d->Show(true);
}

void UIControl::ShowPropsGuide(const std::string& type) {
    if (UITipPropsGuide* d = OpenDialog(uiPropsGuide, "UITipPropsGuide")) {
        d->Show(true);
        // The base Show puts BeforeShow off to the end of the frame, so Init still comes ahead of
        // that hook.
        d->Init(type);
    }
}

void UIControl::ShowGetGift(int giftnum) {
    // Coins are never lost: a gift that arrives while a gift dialog is open still counts,
    // only a second dialog is not opened.
    DataUser::Instance()->AddCoins(giftnum);
    // The text belongs to the gift that opened the dialog: if 10 coins arrive and then 5 while it
    // is open, both are added but it still reads 10.
    if (UITipGetGift* d = OpenDialog(uiGetGift, "UITipGetGift")) {
        d->SetGiftText(giftnum);
        d->Show(true);
    }
}

void UIControl::ShowMore() {
    if (UIMore* d = OpenDialog(uiMore, "UIMore")) d->Show(true);
}

void UIControl::ShowVideoOpen() {
    if (UITipVideoOpen* d = OpenDialog(uiVideoOpen, "UITipVideoOpen")) d->Show(true);
}

void UIControl::ShowVideoUnavailable() {
    // The event is sent only when the tip really opens, so repeated taps while it is up are not
    // counted.
    if (UITipVideoUnavailable* d = OpenDialog(uiVideoUnavailable, "UITipVideoUnavailable")) {
        d->Show(true);
        if (AdController* ads = AdController::Get())
            ads->UmengOnEvent("UmengClickToWatchVideo", "False");
    }
}

void UIControl::OfferVideo() {
    if (!platform::IsAndroid()) return;
    // "Video ready" only while a video is loaded, not merely allowed by the cap.
    if (UITipVideoOpen::IsOffered())
        ShowVideoOpen();
    else
        ShowVideoUnavailable();
}

namespace {
// Emitters burst when their object is activated; the pool activates before the effect is
// placed and coloured, so the burst is started again where and as it should be. It plays in
// the field, so it is clipped to it, under the heads-up display, and hidden with the screen.
void PlaceEffect(engine::GameObject* effect, engine::Vec2 position, engine::GameObject* field,
                 const engine::Color* color = nullptr) {
    // A null field leaves the effect under its present parent, and a null color keeps the colours
    // it already has. The position is set after the reparenting so that it is the last word on
    // where the effect sits.
    if (!effect) return;
    if (field && effect->Parent() != field) effect->SetParent(field);
    effect->GetTransform().SetPosition(position);
    std::vector<engine::ParticleSystem*> systems;
    effect->GetComponentsInChildren(systems, true);
    for (auto* ps : systems) {
        if (color) ps->startColor = *color;
        ps->Play();
    }
}
}  // namespace

// Gives the board's parent, not the board, so effects become the board's siblings.
engine::GameObject* UIControl::EffectParent() const {
    Board* board = uiGame && uiGame->mBoard ? uiGame->mBoard.Get() : nullptr;
    return board ? board->gameObject()->Parent() : nullptr;
}

void UIControl::ShowBrickBreakEffect(engine::Vec2 position, engine::Color color) {
    PlaceEffect(WidgetPool::Instance()->PopBrickBreakEffect(), position, EffectParent(), &color);
}

void UIControl::ShowAddBallBreakEffect(engine::Vec2 position) {
    PlaceEffect(WidgetPool::Instance()->PopAddBallBreakEffect(), position, EffectParent());
}

void UIControl::ShowAddCoinBreakEffect(engine::Vec2 position) {
    PlaceEffect(WidgetPool::Instance()->PopAddCoinBreakEffect(), position, EffectParent());
}

void UIControl::ControlGameMusic() {
    // Pushes the saved setting to the speaker once, so this has to be called again after the
    // setting changes.
    if (Speaker* s = Speaker::Instance()) s->SetGameMusic(DataSetting::Instance()->GetGameMusic());
}
