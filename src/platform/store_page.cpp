#include "platform/store_page.h"

#include <cctype>
#include <fstream>

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/text.h"
#include "platform/android_host.h"
#include "platform/device_overlay.h"
#include "platform/page_parts.h"

namespace platform {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const Color kBackground = Color::Rgb255(243, 244, 248);
const Color kBar = Color::Rgb255(255, 255, 255);
const Color kInk = Color::Rgb255(32, 34, 44);
const Color kMuted = Color::Rgb255(110, 114, 130);
const Color kGreen = Color::Rgb255(30, 150, 90);
const Color kGrey = Color::Rgb255(150, 154, 166);

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

using page::Button;
using page::Label;
using page::Panel;

// A tile colour of its own for every app, so pages of different apps are told apart at a glance.
Color TileColour(const std::string& id) {
    unsigned h = 2166136261u;
    for (unsigned char c : id) h = (h ^ c) * 16777619u;
    return Color::Rgb255(60 + h % 140, 60 + (h >> 8) % 140, 60 + (h >> 16) % 140);
}

// Shown on the page: printable characters only.
std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

}  // namespace

StorePage* StorePage::Current() {
    GameObject* root = DeviceOverlay::FindPage(kPageName);
    return root ? root->GetComponent<StorePage>() : nullptr;
}

StorePage* StorePage::Open(const std::string& packageId, const std::string& referrer,
                           const std::string& deviceDir) {
    // One store app: a second link replaces the page, and the game stays paused under it.
    bool paused = false;
    if (StorePage* open = Current()) {
        paused = open->mPaused;
        open->mPaused = false;
        DeviceOverlay::ClosePage(open->gameObject());
    }
    // The phone's back key leaves the store as the back button does.
    GameObject* root = DeviceOverlay::OpenPage(kPageName, PageKind::FullScreen, 0, [] {
        if (StorePage* p = Current()) p->Back();
    });
    // The store is another app: it goes on while the game waits in the background.
    root->SetRunInBackground(true);
    StorePage* page = root->AddComponent<StorePage>();
    page->mPackageId = packageId;
    page->mInstalledPath = deviceDir + "/" + AndroidHost::kInstalledPackagesFile;
    page->mPaused = paused;
    root->GetComponent<engine::Image>()->color = kBackground;

    GameObject* bar = Panel(root, "TopBar", {0.5f, 1}, {0, -70}, {720, 140}, kBar, 0)->gameObject();
    engine::Button* back = Button(bar, "BtnStoreBack", "< Back", {0, 0.5f}, {110, 0}, {180, 76},
                                  Color::Rgb255(232, 234, 240), kInk);
    back->AddListener([page = engine::Ref<StorePage>(page)] {
        if (StorePage* p = page.Get()) p->Back();
    });
    Label(bar, "Title", "Store", {0.5f, 0.5f}, {0, 0}, {300, 80}, 40, kInk, true);

    GameObject* tile =
        Panel(root, "AppIcon", {0.5f, 1}, {0, -330}, {220, 220}, TileColour(packageId), 48)
            ->gameObject();
    const auto dot = packageId.rfind('.');
    std::string initial = packageId.substr(dot == std::string::npos ? 0 : dot + 1, 1);
    for (char& c : initial) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Label(tile, "Initial", initial, {0.5f, 0.5f}, {0, 0}, {220, 220}, 120, Color{1, 1, 1, 1}, true);
    Label(root, "AppId", packageId, {0.5f, 1}, {0, -510}, {680, 70}, 40, kInk, true);
    Label(root, "Offer", "Free", {0.5f, 1}, {0, -570}, {680, 50}, 28, kMuted);

    engine::Button* install = Button(root, "BtnInstall", "Install", {0.5f, 1}, {0, -690},
                                     {420, 110}, kGreen, Color{1, 1, 1, 1});
    install->AddListener([page = engine::Ref<StorePage>(page)] {
        if (StorePage* p = page.Get()) p->Install();
    });
    page->mInstallButton = install;
    page->mInstallLabel = install->gameObject()->Find("Label")->GetComponent<engine::Text>();

    if (!referrer.empty()) {
        engine::Text* r = Label(root, "Referrer", "referrer: " + Printable(referrer), {0.5f, 1},
                                {0, -830}, {640, 120}, 24, kMuted);
        r->wrap = true;
    }
    page->ShowInstalled(page->IsInstalled());
    engine::Log::Info("Store page for " + packageId);
    return page;
}

bool StorePage::IsInstalled() const {
    std::ifstream in(mInstalledPath);
    for (std::string line; std::getline(in, line);)
        if (Trim(line) == mPackageId) return true;
    return false;
}

void StorePage::Install() {
    if (IsInstalled()) return;
    std::ofstream out(mInstalledPath, std::ios::app);
    out << mPackageId << '\n';
    if (!out) {
        engine::Log::Error("Store: cannot write " + mInstalledPath);
        return;
    }
    engine::Log::Info("Store: installed " + mPackageId);
    ShowInstalled(true);
}

void StorePage::Back() {
    if (!mClosing) engine::Log::Info("Store: back to the game from " + mPackageId);
    mClosing = true;
}

void StorePage::ShowInstalled(bool installed) {
    if (engine::Text* label = mInstallLabel.Get())
        label->text = installed ? "Installed" : "Install";
    if (engine::Button* button = mInstallButton.Get()) {
        button->interactable = !installed;
        if (auto* face = button->gameObject()->GetComponent<engine::Image>())
            face->color = installed ? kGrey : kGreen;
    }
}

// The notices go out from the frame loop rather than from inside the click that opened or
// closed the page, as a phone delivers them after the store app has come or gone.
void StorePage::Update() {
    if (mClosing) {
        const bool resume = mPaused;
        mPaused = false;
        DeviceOverlay::ClosePage(gameObject());
        if (resume) engine::Engine::SetAppPaused(false);
        return;
    }
    if (!mPaused && !engine::Engine::AppPaused()) {
        mPaused = true;
        engine::Engine::SetAppPaused(true);
    }
}

}  // namespace platform
