/*
 * Puts a full-screen store page for one package on the device overlay and switches it between an
 * install and an open button. Open asks the process-wide lookup for a listing, lets Build lay out
 * the page, then shows the button that fits what IsInstalled reports. Install appends the package
 * to a list file and flips the buttons, while OpenApp and the back key end in Back. The package id
 * must be set before Build, which reads it.
 */
#include "platform/store_page.h"

#include <cctype>
#include <fstream>

#include "engine/bind.h"
#include "engine/button.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "platform/android_host.h"
#include "platform/app_info.h"
#include "platform/device_overlay.h"
#include "platform/java_bridge.h"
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

StoreListingLookup& Lookup() {
    static StoreListingLookup lookup;
    return lookup;
}

// A tile colour of its own for every app, so pages of different apps are told apart at a glance.
Color TileColour(const std::string& id) {
    // Unsigned overflow wraps by definition, so an id gets the same colour in every run. Three
    // shifted parts of the hash feed the channels, and 60 + n % 140 keeps each between 60 and 199.
    // An empty id leaves the start value, which gives 60 + 121, 60 + 9 and 60 + 12, so (181, 69,
    // 72).
    unsigned h = 2166136261u;
    for (unsigned char c : id) h = (h ^ c) * 16777619u;
    return Color::Rgb255(60 + h % 140, 60 + (h >> 8) % 140, 60 + (h >> 16) % 140);
}

// Shown on the page: printable characters only.
std::string Printable(std::string text) {
    // Bytes from 0x80 up are kept, so UTF-8 text outside ASCII survives. Without the cast a signed
    // char would make them negative, and they would pass the < 0x20 test and turn into question
    // marks.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

std::shared_ptr<engine::Texture> IconOf(const StoreListing& listing) {
    // A file that exists but gives no texture falls through to the named texture. Null tells Icon
    // to draw the letter tile.
    if (!listing.iconPath.empty() && engine::files::IsFile(listing.iconPath))
        if (auto t = engine::Texture::Load(listing.iconPath)) return t;
    if (!listing.iconTexture.empty() && engine::Textures::Has(listing.iconTexture))
        return engine::Textures::Get(listing.iconTexture);
    return nullptr;
}

// The app's icon, or a tile with the first letter of its name when there is none to show.
void Icon(GameObject* root, const std::string& packageId, const std::string& name,
          const StoreListing& listing) {
    const Vec2 anchor{0.5f, 1}, position{0, -330}, size{220, 220};
    if (auto texture = IconOf(listing)) {
        engine::Image* icon = page::Create(
            root, page::PanelDef{
                      .name = "AppIcon", .anchor = anchor, .position = position, .size = size});
        icon->sprite = engine::Sprite(texture);
        icon->preserveAspect = true;
        return;
    }
    GameObject* tile = page::Create(root, page::PanelDef{.name = "AppIcon",
                                                         .anchor = anchor,
                                                         .position = position,
                                                         .size = size,
                                                         .color = TileColour(packageId),
                                                         .radius = 48})
                           ->gameObject();
    // When the package id stands in for the title, the letter comes from its last part: in
    // com.studio.chess the last dot is at 10, so substr(11, 1) gives c, shown as C. A real title
    // is read from its start, even if it holds a dot.
    const auto dot = name == packageId ? packageId.rfind('.') : std::string::npos;
    std::string initial = name.substr(dot == std::string::npos ? 0 : dot + 1, 1);
    for (char& c : initial) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    page::Create(
        tile, page::LabelDef{
                  .name = "Initial", .text = initial, .size = size, .fontSize = 120, .bold = true});
}

}  // namespace

// Only later calls to Open use the new lookup; a page already built keeps its texts and icon.
void StorePage::SetListingLookup(StoreListingLookup lookup) { Lookup() = std::move(lookup); }

StorePage* StorePage::Current() {
    GameObject* root = DeviceOverlay::FindPage(kPageName);
    return root ? root->GetComponent<StorePage>() : nullptr;
}

StorePage* StorePage::Open(const std::string& packageId, const std::string& referrer,
                           const std::string& deviceDir) {
    // Taken before OpenPage, since afterwards Current searches by the same name and could find the
    // new page. It is null when no store page was open.
    StorePage* open = Current();
    // The phone's back key leaves the store as the back button does.
    GameObject* root = DeviceOverlay::OpenPage(kPageName, PageKind::FullScreen, 0, [] {
        // The page is looked up when the key is pressed, because the StorePage component does not
        // exist yet when this lambda is made.
        if (StorePage* p = Current()) p->Back();
    });
    StorePage* page = root->AddComponent<StorePage>();
    // One store app: a second link replaces the page, and the game stays paused under it.
    page->TakeOver(open);
    page->mPackageId = packageId;
    page->mInstalledPath = deviceDir + "/" + AndroidHost::kInstalledPackagesFile;
    root->GetComponent<engine::Image>()->color = kBackground;
    // Calling an empty std::function throws, so without a lookup a blank listing is used: the page
    // then shows the package id and a letter tile.
    page->Build(Lookup() ? Lookup()(packageId) : StoreListing{}, referrer);
    // Must follow Build, which makes the two buttons in the same spot; this call leaves one of
    // them active.
    page->ShowInstalled(page->IsInstalled());
    engine::Log::Info("Store page for " + packageId);
    return page;
}

void StorePage::Build(const StoreListing& listing, const std::string& referrer) {
    GameObject* root = gameObject();
    GameObject* bar = CreateTopBar(kBar, "BtnStoreBack", Color::Rgb255(232, 234, 240), kInk);
    page::Create(bar, page::LabelDef{.name = "Title",
                                     .text = "Store",
                                     .size = {300, 80},
                                     .fontSize = 40,
                                     .color = kInk,
                                     .bold = true});

    // The fallback to the package id is recognised again by comparing name with mPackageId, here
    // for the smaller font and in Icon for the letter.
    const std::string name = listing.title.empty() ? mPackageId : Printable(listing.title);
    Icon(root, mPackageId, name, listing);
    page::Create(root, page::LabelDef{.name = "AppTitle",
                                      .text = name,
                                      .anchor = {0.5f, 1},
                                      .position = {0, -510},
                                      .size = {680, 70},
                                      .fontSize = name == mPackageId ? 40.f : 52.f,
                                      .color = kInk,
                                      .bold = true});
    page::Create(root, page::LabelDef{.name = "Offer",
                                      .text = "Free",
                                      .anchor = {0.5f, 1},
                                      .position = {0, -570},
                                      .size = {680, 50},
                                      .fontSize = 28,
                                      .color = kMuted});

    const Vec2 anchor{0.5f, 1}, position{0, -690}, size{420, 110};
    const Color white{1, 1, 1, 1};
    engine::Button* install =
        page::Create(root, page::ButtonDef{.name = "BtnInstall",
                                           .text = "Install",
                                           .anchor = anchor,
                                           .position = position,
                                           .size = size,
                                           .face = kGreen,
                                           .ink = white,
                                           .onClick = engine::Bind(this, &StorePage::Install)});
    mInstallButton = install->gameObject();
    engine::Button* open =
        page::Create(root, page::ButtonDef{.name = "BtnOpen",
                                           .text = "Open",
                                           .anchor = anchor,
                                           .position = position,
                                           .size = size,
                                           .face = kGreen,
                                           .ink = white,
                                           .onClick = engine::Bind(this, &StorePage::OpenApp)});
    mOpenButton = open->gameObject();

    if (!referrer.empty()) {
        page::Create(root, page::LabelDef{.name = "Referrer",
                                          .text = "referrer: " + Printable(referrer),
                                          .anchor = {0.5f, 1},
                                          .position = {0, -830},
                                          .size = {640, 120},
                                          .fontSize = 24,
                                          .color = kMuted,
                                          .wrap = true});
    }
}

bool StorePage::IsInstalled() const {
    // The game itself counts as installed without asking the bridge, so its own page starts with
    // the open button.
    if (mPackageId == GetAppInfo().packageName) return true;
    // Asked as the game asks: the device's package manager, through the Java bridge.
    JavaObject manager = CurrentActivity().Call<JavaObject>("getPackageManager");
    const int flags =
        JavaClass("android.content.pm.PackageManager").GetStatic<int>("GET_META_DATA");
    JavaObject apps = manager.Call<JavaObject>("getInstalledApplications", flags);
    // Valid indexes run from 0 to count - 1, and an empty list falls through to false. Nothing is
    // cached here, so each call fetches the list again.
    const int count = apps.Call<int>("size");
    for (int i = 0; i < count; ++i)
        if (apps.Call<JavaObject>("get", i).Get<std::string>("packageName") == mPackageId)
            return true;
    return false;
}

void StorePage::Install() {
    if (IsInstalled()) return;
    std::ofstream out(mInstalledPath, std::ios::app);
    out << mPackageId << '\n';
    // A failed open leaves the stream failed, so this test after the write covers both. The
    // install button then stays, and the player can try again.
    if (!out) {
        engine::Log::Error("Store: cannot write " + mInstalledPath);
        return;
    }
    engine::Log::Info("Store: installed " + mPackageId);
    // The stream closes only on return, so the new line may still sit in its buffer. The buttons
    // are therefore switched directly, without asking IsInstalled again.
    ShowInstalled(true);
}

void StorePage::OpenApp() {
    if (!IsInstalled()) return;
    // The emulated device runs this game alone: opening another app returns here too.
    if (mPackageId != GetAppInfo().packageName)
        engine::Log::Info("Store: " + mPackageId + " would open now; the device runs only " +
                          GetAppInfo().packageName);
    Back();
}

void StorePage::OnBack() { engine::Log::Info("Store: back to the game from " + mPackageId); }

void StorePage::ShowInstalled(bool installed) {
    // The two buttons get opposite values. Each reference is tested first because it is empty
    // until Build has run.
    if (GameObject* b = mInstallButton.Get()) b->SetActive(!installed);
    if (GameObject* b = mOpenButton.Get()) b->SetActive(installed);
}

}  // namespace platform
