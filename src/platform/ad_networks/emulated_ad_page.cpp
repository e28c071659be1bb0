/*
 * Puts a test ad on the device overlay and turns what the viewer does into two callbacks, one for
 * a click and one for the end. Open creates the page root, attaches the component, fills in its
 * fields and then builds the widgets from them. For a video, Update compares game time with the
 * moment of opening and swaps the skip button for the close button when the countdown runs out.
 * The ways to end a page share mClosed, so it ends once and reports at most one outcome. A click
 * leaves the page open.
 */
#include "platform/ad_networks/emulated_ad_page.h"

#include <cmath>

#include "engine/bind.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/time.h"
#include "platform/ad_networks/emulated_ad_network.h"
#include "platform/device_overlay.h"
#include "platform/link_opener.h"
#include "platform/page_parts.h"

namespace platform::emulated {
namespace {

using engine::Color;
using engine::GameObject;

constexpr float kBannerHeight = 110;

const Color kText = Color::Rgb255(245, 245, 250);
const Color kMuted = Color::Rgb255(190, 200, 215);

// The ad's own buttons: light words on a squarer face than the device's pages use.
engine::Button* AdButton(GameObject* parent, page::ButtonDef def) {
    // def is a copy, so these three fields override whatever the caller gave, while name, text,
    // place, face and handler stay the caller's.
    def.ink = kText;
    def.radius = 0.3f;
    def.fontSize = 0.45f;
    return page::Create(parent, def);
}

}  // namespace

std::string EmulatedAdPage::TestLink(const std::string& key, EmulatedAdFormat format) {
    // As a phone would, a click visits the advertiser: a page of the reserved example domain.
    return "https://example.com/test-ad/" + key + "/" + FormatName(format);
}

EmulatedAdPage* EmulatedAdPage::Open(EmulatedAdFormat format, const std::string& key,
                                     EmulatedAdPageEvents events) {
    GameObject* root = nullptr;
    switch (format) {
        case EmulatedAdFormat::Banner:
            root = DeviceOverlay::OpenPage("TestAdBanner", PageKind::Strip, kBannerHeight);
            break;
        case EmulatedAdFormat::Interstitial:
            root = DeviceOverlay::OpenPage("TestAdInterstitial", PageKind::FullScreen);
            break;
        case EmulatedAdFormat::Video:
            root = DeviceOverlay::OpenPage("TestAdVideo", PageKind::FullScreen);
            break;
    }
    auto* page = root->AddComponent<EmulatedAdPage>();
    // A banner gets no back handler here, so OnBack serves only the two full-screen formats.
    if (format != EmulatedAdFormat::Banner)
        DeviceOverlay::SetOnBack(root, engine::Bind(page, &EmulatedAdPage::OnBack));
    // These fields must be set before Build, which picks its layout from mFormat and writes mKey
    // on the page. The countdown in Update runs from mShownAt.
    page->mFormat = format;
    page->mKey = key;
    page->mEvents = std::move(events);
    page->mShownAt = engine::Time::time;
    page->Build();
    return page;
}

void EmulatedAdPage::Build() {
    GameObject* root = gameObject();
    auto* backdrop = root->GetComponent<engine::Image>();
    if (mFormat == EmulatedAdFormat::Banner) {
        backdrop->color = Color::Rgb255(38, 92, 140);
        // The whole strip is the ad's body.
        root->AddComponent<engine::Button>()->AddListener(
            engine::Bind(this, &EmulatedAdPage::OnBodyClick));
        page::Create(root, page::LabelDef{.name = "AdTitle",
                                          .text = "Test ad",
                                          .anchor = {0, 0.5f},
                                          .position = {110, 18},
                                          .size = {200, 50},
                                          .fontSize = 36,
                                          .color = kText,
                                          .bold = true});
        page::Create(root, page::LabelDef{.name = "AdNetwork",
                                          .text = mKey,
                                          .anchor = {0, 0.5f},
                                          .position = {110, -26},
                                          .size = {200, 40},
                                          .fontSize = 28,
                                          .color = kMuted});
        page::Create(root, page::LabelDef{.name = "AdText",
                                          .text = "Tap to visit the advertiser",
                                          .position = {110, 0},
                                          .size = {440, 50},
                                          .fontSize = 30,
                                          .color = kText});
        // A banner has no close button, skip button or countdown, so mCountdown, mSkip and
        // mCloseButton stay empty.
        return;
    }
    const bool video = mFormat == EmulatedAdFormat::Video;
    backdrop->color = video ? Color::Rgb255(34, 26, 56) : Color::Rgb255(22, 40, 62);
    page::Create(root, page::LabelDef{.name = "AdTitle",
                                      .text = "Test ad",
                                      .anchor = {0.5f, 1},
                                      .position = {0, -190},
                                      .size = {600, 100},
                                      .fontSize = 84,
                                      .color = kText,
                                      .bold = true});
    page::Create(root, page::LabelDef{.name = "AdNetwork",
                                      .text = mKey,
                                      .anchor = {0.5f, 1},
                                      .position = {0, -270},
                                      .size = {600, 60},
                                      .fontSize = 44,
                                      .color = kMuted});

    // The ad's body is a panel of its own with its own button. Unlike the banner, where the root
    // takes the click, the backdrop around it gets no listener, so only the panel opens the link.
    GameObject* body =
        page::Create(root, page::PanelDef{.name = "AdBody",
                                          .position = {0, -40},
                                          .size = {600, 640},
                                          .color = video ? Color::Rgb255(92, 58, 150)
                                                         : Color::Rgb255(46, 110, 160),
                                          .radius = 36})
            ->gameObject();
    body->AddComponent<engine::Button>()->AddListener(
        engine::Bind(this, &EmulatedAdPage::OnBodyClick));
    page::Create(body, page::LabelDef{.name = "AdKind",
                                      .text = video ? "Rewarded video" : "Interstitial",
                                      .position = {0, 170},
                                      .size = {560, 70},
                                      .fontSize = 54,
                                      .color = kText,
                                      .bold = true});
    page::Create(body, page::LabelDef{.name = "AdText",
                                      .text = "Tap here to visit the advertiser",
                                      .position = {0, -230},
                                      .size = {560, 50},
                                      .fontSize = 30,
                                      .color = kMuted});

    mCloseButton = AdButton(root, {.name = "BtnAdClose",
                                   .text = "Close",
                                   .anchor = {1, 1},
                                   .position = {-120, -80},
                                   .size = {180, 84},
                                   .face = Color::Rgb255(200, 70, 70),
                                   .onClick = engine::Bind(this,
                                                           [this, video] {
                                                               // An interstitial ends as Completed whenever it is
                                                               // closed. For a video, mWatched is read through this
                                                               // at the time of the click, not when the button is
                                                               // built; video is a local of Build and so is
                                                               // captured by value.
                                                               Close(mWatched || !video
                                                                         ? EmulatedAdEnd::Completed
                                                                         : EmulatedAdEnd::Skipped);
                                                           })})
                       ->gameObject();
    // An interstitial is complete at this point: its close button works from the start and nothing
    // counts down.
    if (!video) return;

    mCountdown = page::Create(body, page::LabelDef{.name = "AdCountdown",
                                                   .size = {560, 120},
                                                   .fontSize = 64,
                                                   .color = kText,
                                                   .bold = true});
    mSkip = AdButton(root, {.name = "BtnAdSkip",
                            .text = "Skip",
                            .anchor = {1, 0},
                            .position = {-120, 110},
                            .size = {180, 84},
                            .face = Color::Rgb255(90, 90, 110),
                            .onClick = engine::Bind(this, &EmulatedAdPage::Skip)})
                ->gameObject();
    // While a video counts down only the skip button is offered; Update reverses the two. Writing
    // the full time now gives the label "Reward in 5 s" without waiting for the first Update.
    mCloseButton->SetActive(false);
    ShowCountdown(kVideoSeconds);
}

// Rounds the time left up to whole seconds: 4.2 shows 5 and 0.3 shows 1. Taking off 1e-9 first
// keeps a tiny floating-point excess from adding a second, so 3.0000000001 shows 3 and not 4.
void EmulatedAdPage::ShowCountdown(double left) {
    if (!mCountdown) return;
    mCountdown->text = left > 0 ? "Reward in " + std::to_string(int(std::ceil(left - 1e-9))) + " s"
                                : "Reward earned";
}

void EmulatedAdPage::Update() {
    if (mFormat != EmulatedAdFormat::Video || mWatched || mClosed) return;
    // Measured from the opening rather than summed frame by frame, so uneven frames add no error.
    // Opened at 12.0 with the clock now at 14.5, 2.5 s are left and the label reads 3 s.
    double left = kVideoSeconds - (engine::Time::time - mShownAt);
    ShowCountdown(left);
    // A remainder of up to 1e-9 counts as finished, so rounding in the subtraction does not cost
    // another frame.
    if (left > 1e-9) return;
    // Set once and not cleared again. From here Update returns early, Skip does nothing, and both
    // the back action and the close button end the video as Completed.
    mWatched = true;
    if (mSkip) mSkip->SetActive(false);
    if (mCloseButton) mCloseButton->SetActive(true);
}

void EmulatedAdPage::Close(EmulatedAdEnd end) {
    if (mClosed) return;
    // Set before anything else, so a call to Close or Dismiss made while the page is being torn
    // down returns at the guard.
    mClosed = true;
    // The handler moves to a local because mEvents is emptied and the page is taken down before
    // the call. The last step then needs no member of this object, and the handler finds the
    // overlay already rid of this page.
    auto closed = std::move(mEvents.closed);
    mEvents = {};
    DeviceOverlay::ClosePage(gameObject());
    if (closed) closed(end);
}

// The same teardown as Close, except that the handlers are dropped instead of called. A Close that
// comes later finds mClosed set and reports nothing either.
void EmulatedAdPage::Dismiss() {
    if (mClosed) return;
    mClosed = true;
    mEvents = {};
    DeviceOverlay::ClosePage(gameObject());
}

void EmulatedAdPage::Skip() {
    // Once the countdown is over a skip is ignored, so a video that has earned its reward cannot
    // still end as Skipped. Other formats ignore it too.
    if (mFormat == EmulatedAdFormat::Video && !mWatched) Close(EmulatedAdEnd::Skipped);
}

void EmulatedAdPage::OnBack() {
    // As on a phone: back closes an interstitial, and a video only once it has been watched.
    if (mFormat == EmulatedAdFormat::Interstitial || mWatched) Close(EmulatedAdEnd::Completed);
}

void EmulatedAdPage::OnBodyClick() {
    if (mClosed) return;
    OpenURL(TestLink(mKey, mFormat));
    // Calls a copy: a handler that closes or dismisses the page empties mEvents, which would
    // otherwise destroy the function while it runs.
    if (auto clicked = mEvents.clicked) clicked();
}

}  // namespace platform::emulated
