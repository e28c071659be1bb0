#include "platform/ad_networks/emulated_ad_page.h"

#include <cmath>
#include <memory>

#include "engine/bind.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/time.h"
#include "platform/device_overlay.h"
#include "platform/link_opener.h"
#include "platform/page_parts.h"

namespace platform::emulated {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr float kBannerHeight = 110;

const Color kText = Color::Rgb255(245, 245, 250);
const Color kMuted = Color::Rgb255(190, 200, 215);

const char* FormatName(EmulatedAdFormat f) {
    switch (f) {
        case EmulatedAdFormat::Banner:
            return "banner";
        case EmulatedAdFormat::Interstitial:
            return "interstitial";
        case EmulatedAdFormat::Video:
            return "video";
    }
    return "ad";
}

using page::Box;
using page::Label;

engine::Button* Button(GameObject* parent, const char* name, const std::string& text, Vec2 anchor,
                       Vec2 position, Vec2 size, Color color) {
    return page::Button(parent, name, text, anchor, position, size, color, kText, 0.3f, 0.45f);
}

}  // namespace

std::string EmulatedAdPage::TestLink(const std::string& key, EmulatedAdFormat format) {
    // As a phone would, a click visits the advertiser: a page of the reserved example domain.
    return "https://example.com/test-ad/" + key + "/" + FormatName(format);
}

EmulatedAdPage* EmulatedAdPage::Open(EmulatedAdFormat format, const std::string& key,
                                     EmulatedAdPageEvents events) {
    auto self = std::make_shared<engine::Ref<EmulatedAdPage>>();
    auto back = [self] {
        if (EmulatedAdPage* p = self->Get()) p->OnBack();
    };
    GameObject* root = nullptr;
    switch (format) {
        case EmulatedAdFormat::Banner:
            root = DeviceOverlay::OpenPage("TestAdBanner", PageKind::Strip, kBannerHeight);
            break;
        case EmulatedAdFormat::Interstitial:
            root = DeviceOverlay::OpenPage("TestAdInterstitial", PageKind::FullScreen, 0, back);
            break;
        case EmulatedAdFormat::Video:
            root = DeviceOverlay::OpenPage("TestAdVideo", PageKind::FullScreen, 0, back);
            break;
    }
    auto* page = root->AddComponent<EmulatedAdPage>();
    *self = page;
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
        Label(root, "AdTitle", "Test ad", {0, 0.5f}, {110, 18}, {200, 50}, 36, kText, true);
        Label(root, "AdNetwork", mKey, {0, 0.5f}, {110, -26}, {200, 40}, 28, kMuted);
        Label(root, "AdText", "Tap to visit the advertiser", {0.5f, 0.5f}, {110, 0}, {440, 50}, 30,
              kText);
        return;
    }
    const bool video = mFormat == EmulatedAdFormat::Video;
    backdrop->color = video ? Color::Rgb255(34, 26, 56) : Color::Rgb255(22, 40, 62);
    Label(root, "AdTitle", "Test ad", {0.5f, 1}, {0, -190}, {600, 100}, 84, kText, true);
    Label(root, "AdNetwork", mKey, {0.5f, 1}, {0, -270}, {600, 60}, 44, kMuted);

    GameObject* body = Box(root, "AdBody", {0.5f, 0.5f}, {0, -40}, {600, 640});
    auto* panel = body->AddComponent<engine::Image>();
    panel->color = video ? Color::Rgb255(92, 58, 150) : Color::Rgb255(46, 110, 160);
    panel->cornerRadius = 36;
    body->AddComponent<engine::Button>()->AddListener(
        engine::Bind(this, &EmulatedAdPage::OnBodyClick));
    Label(body, "AdKind", video ? "Rewarded video" : "Interstitial", {0.5f, 0.5f}, {0, 170},
          {560, 70}, 54, kText, true);
    Label(body, "AdText", "Tap here to visit the advertiser", {0.5f, 0.5f}, {0, -230}, {560, 50},
          30, kMuted);

    engine::Button* close = Button(root, "BtnAdClose", "Close", {1, 1}, {-120, -80}, {180, 84},
                                   Color::Rgb255(200, 70, 70));
    close->AddListener(engine::Bind(this, [this, video] {
        Close(mWatched || !video ? EmulatedAdEnd::Completed : EmulatedAdEnd::Skipped);
    }));
    mCloseButton = close->gameObject();
    if (!video) return;

    mCountdown = Label(body, "AdCountdown", "", {0.5f, 0.5f}, {0, 0}, {560, 120}, 64, kText, true);
    engine::Button* skip = Button(root, "BtnAdSkip", "Skip", {1, 0}, {-120, 110}, {180, 84},
                                  Color::Rgb255(90, 90, 110));
    skip->AddListener(engine::Bind(this, &EmulatedAdPage::Skip));
    mSkip = skip->gameObject();
    mCloseButton->SetActive(false);
    ShowCountdown(kVideoSeconds);
}

void EmulatedAdPage::ShowCountdown(double left) {
    if (!mCountdown) return;
    mCountdown->text = left > 0 ? "Reward in " + std::to_string(int(std::ceil(left - 1e-9))) + " s"
                                : "Reward earned";
}

void EmulatedAdPage::Update() {
    if (mFormat != EmulatedAdFormat::Video || mWatched || mClosed) return;
    double left = kVideoSeconds - (engine::Time::time - mShownAt);
    ShowCountdown(left);
    if (left > 1e-9) return;
    mWatched = true;
    if (mSkip) mSkip->SetActive(false);
    if (mCloseButton) mCloseButton->SetActive(true);
}

void EmulatedAdPage::Close(EmulatedAdEnd end) {
    if (mClosed) return;
    mClosed = true;
    auto closed = std::move(mEvents.closed);
    mEvents = {};
    DeviceOverlay::ClosePage(gameObject());
    if (closed) closed(end);
}

void EmulatedAdPage::Dismiss() {
    if (mClosed) return;
    mClosed = true;
    mEvents = {};
    DeviceOverlay::ClosePage(gameObject());
}

void EmulatedAdPage::Skip() {
    if (mFormat == EmulatedAdFormat::Video && !mWatched) Close(EmulatedAdEnd::Skipped);
}

void EmulatedAdPage::OnBack() {
    // As on a phone: back closes an interstitial, and a video only once it has been watched.
    if (mFormat == EmulatedAdFormat::Interstitial || mWatched) Close(EmulatedAdEnd::Completed);
}

void EmulatedAdPage::OnBodyClick() {
    if (mClosed) return;
    OpenURL(TestLink(mKey, mFormat));
    if (auto clicked = mEvents.clicked) clicked();
}

}  // namespace platform::emulated
