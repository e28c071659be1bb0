#include "platform/browser_page.h"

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

const Color kBackground = Color::Rgb255(250, 250, 252);
const Color kBar = Color::Rgb255(236, 238, 244);
const Color kField = Color::Rgb255(255, 255, 255);
const Color kInk = Color::Rgb255(32, 34, 44);
const Color kMuted = Color::Rgb255(110, 114, 130);

// "https://example.com/test-ad/admob/banner" -> "example.com"
std::string HostOf(const std::string& url) {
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
    return shown.size() <= kFits ? shown : shown.substr(0, kFits - 3) + "...";
}

}  // namespace

BrowserPage* BrowserPage::Current() {
    GameObject* root = DeviceOverlay::FindPage(kPageName);
    return root ? root->GetComponent<BrowserPage>() : nullptr;
}

BrowserPage* BrowserPage::Open(const std::string& url) {
    BrowserPage* open = Current();
    GameObject* root = DeviceOverlay::OpenPage(kPageName, PageKind::FullScreen, 0, [] {
        if (BrowserPage* p = Current()) p->Back();
    });
    auto* page = root->AddComponent<BrowserPage>();
    page->TakeOver(open);
    page->mUrl = url;
    root->GetComponent<engine::Image>()->color = kBackground;
    page->Build();
    engine::Log::Info("Browser page for " + url);
    return page;
}

void BrowserPage::Build() {
    using page::Button;
    using page::Label;
    using page::Panel;
    GameObject* root = gameObject();
    engine::Ref<BrowserPage> self(this);
    GameObject* bar = Panel(root, "TopBar", {0.5f, 1}, {0, -70}, {720, 140}, kBar, 0)->gameObject();
    Button(bar, "BtnBrowserBack", "< Back", {0, 0.5f}, {110, 0}, {180, 76}, kField, kInk)
        ->AddListener([self] {
            if (BrowserPage* p = self.Get()) p->Back();
        });
    GameObject* field =
        Panel(bar, "AddressField", {1, 0.5f}, {-255, 0}, {470, 76}, kField, 38)->gameObject();
    engine::Text* address =
        Label(field, "Address", ShortAddress(mUrl), {0.5f, 0.5f}, {0, 0}, {430, 60}, 22, kInk);
    address->horizontalAlign = engine::HorizontalAlign::Left;

    Label(root, "Host", HostOf(mUrl), {0.5f, 1}, {0, -330}, {680, 90}, 60, kInk, true);
    engine::Text* whole = Label(root, "Url", mUrl, {0.5f, 1}, {0, -430}, {640, 100}, 28, kMuted);
    whole->wrap = true;
    engine::Text* note = Label(root, "Note",
                               "The emulated device's browser: the page is not fetched. "
                               "Back returns to the game.",
                               {0.5f, 1}, {0, -580}, {600, 120}, 26, kMuted);
    note->wrap = true;
}

void BrowserPage::OnBack() { engine::Log::Info("Browser: back to the game from " + mUrl); }

}  // namespace platform
