/*
 * Shows a link as a full-screen device page built from a top bar and labels. Open asks
 * DeviceOverlay for a root, attaches a BrowserPage to it, lets that take over from the page open
 * before, and then builds the contents from the stored link. No pointer to the page is kept here:
 * Current finds it by name in the overlay, which is also how the back key reaches it.
 */
#include "platform/browser_page.h"

#include "engine/bind.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/text.h"
#include "platform/device_overlay.h"
#include "platform/page_parts.h"

namespace platform {
namespace {

using engine::Color;
using engine::GameObject;

// Replaces the dark backdrop that OpenPage gives a new root.
const Color kBackground = Color::Rgb255(250, 250, 252);
const Color kBar = Color::Rgb255(236, 238, 244);
const Color kField = Color::Rgb255(255, 255, 255);
const Color kInk = Color::Rgb255(32, 34, 44);
const Color kMuted = Color::Rgb255(110, 114, 130);

// "https://example.com/test-ad/admob/banner" -> "example.com"
std::string HostOf(const std::string& url) {
    // The search for the end starts behind "://", so the scheme's own slashes do not end the host.
    // A link without a scheme is read from its first character.
    auto start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    auto end = url.find_first_of("/?#", start);
    std::string host =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    return host;
}

// The address bar's text: without the scheme, and cut to what its field holds, as phones do.
std::string ShortAddress(const std::string& url) {
    constexpr size_t kFits = 36;
    auto scheme = url.find("://");
    std::string shown = scheme == std::string::npos ? url : url.substr(scheme + 3);
    // The dots count towards the limit: a 40-character address becomes its first 33 characters and
    // "...", 36 in all. One of exactly 36 stays whole.
    return shown.size() <= kFits ? shown : shown.substr(0, kFits - 3) + "...";
}

}  // namespace

// Null also while a root of that name exists but has no BrowserPage yet, as happens inside
// OpenPage.
BrowserPage* BrowserPage::Current() {
    GameObject* root = DeviceOverlay::FindPage(kPageName);
    return root ? root->GetComponent<BrowserPage>() : nullptr;
}

BrowserPage* BrowserPage::Open(const std::string& url) {
    // Must be read before OpenPage, since FindPage returns the newest page of the name and would
    // then find the new root.
    BrowserPage* open = Current();
    // The handler looks the page up when the key is pressed, because the component does not exist
    // yet when the handler is passed.
    GameObject* root = DeviceOverlay::OpenPage(kPageName, PageKind::FullScreen, 0, [] {
        if (BrowserPage* p = Current()) p->Back();
    });
    auto* page = root->AddComponent<BrowserPage>();
    page->TakeOver(open);
    // Set before Build, which fills three of its labels from it.
    page->mUrl = url;
    // The Image is the backdrop OpenPage has added, so it is there to recolour.
    root->GetComponent<engine::Image>()->color = kBackground;
    page->Build();
    engine::Log::Info("Browser page for " + url);
    return page;
}

void BrowserPage::Build() {
    GameObject* root = gameObject();
    GameObject* bar = CreateTopBar(kBar, "BtnBrowserBack", kField, kInk);
    // The radius is half the height of 76, which makes the field's ends fully round.
    GameObject* field = page::Create(bar, page::PanelDef{.name = "AddressField",
                                                         .anchor = {1, 0.5f},
                                                         .position = {-255, 0},
                                                         .size = {470, 76},
                                                         .color = kField,
                                                         .radius = 38})
                            ->gameObject();
    // 40 units narrower than the field, which keeps the text clear of the round ends.
    page::Create(field, page::LabelDef{.name = "Address",
                                       .text = ShortAddress(mUrl),
                                       .size = {430, 60},
                                       .fontSize = 22,
                                       .color = kInk,
                                       .align = engine::HorizontalAlign::Left});

    // The labels below the bar hang from the top edge, so a more negative y lies further down:
    // host at -330, link at -430, note at -580.
    page::Create(root, page::LabelDef{.name = "Host",
                                      .text = HostOf(mUrl),
                                      .anchor = {0.5f, 1},
                                      .position = {0, -330},
                                      .size = {680, 90},
                                      .fontSize = 60,
                                      .color = kInk,
                                      .bold = true});
    // The whole link, wrapped over lines, where the address bar shows a shortened one.
    page::Create(root, page::LabelDef{.name = "Url",
                                      .text = mUrl,
                                      .anchor = {0.5f, 1},
                                      .position = {0, -430},
                                      .size = {640, 100},
                                      .fontSize = 28,
                                      .color = kMuted,
                                      .wrap = true});
    page::Create(root,
                 page::LabelDef{.name = "Note",
                                .text = "The emulated device's browser: the page is not fetched. "
                                        "Back returns to the game.",
                                .anchor = {0.5f, 1},
                                .position = {0, -580},
                                .size = {600, 120},
                                .fontSize = 26,
                                .color = kMuted,
                                .wrap = true});
}

// Only logs the return; the page is not closed here.
void BrowserPage::OnBack() { engine::Log::Info("Browser: back to the game from " + mUrl); }

}  // namespace platform
