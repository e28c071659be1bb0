/*
 * Checks which links may be opened, which package a store link names, and how the emulated device
 * shows its own store and browser pages. Tests configure the opener, pass an address to OpenURL,
 * then compare the record of opened links, the page now current and the pause notices a component
 * received. Notices are checked only after frames have run. The opener's settings, the listing
 * lookup and the Java host are shared by the whole process, so the fixture sets them up and clears
 * them around each test.
 */
#include "platform/link_opener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/text.h"
#include "platform/android_host.h"
#include "platform/app_info.h"
#include "platform/browser_page.h"
#include "platform/device_overlay.h"
#include "platform/java_host.h"
#include "platform/store_page.h"
#include "support/engine_fixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// A missing file reads as an empty list, the same as an empty file.
std::vector<std::string> Lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LinkOpenerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/volley-links-XXXXXX";
        dataDir = mkdtemp(tmpl);
        // The emulated device, whose package manager the store asks what is installed.
        InstallJavaHost(AndroidHost::CreateEmulatedDevice(dataDir.string(), "com.torvane.volley"));
        device = dataDir / "device";
    }
    void TearDown() override {
        // The lookup may refer to locals of the test body, which are gone by now, so it is cleared
        // before the engine shuts down. The host stays installed until the engine is down, and the
        // folder it uses is deleted last.
        ConfigureLinkOpener({});
        StorePage::SetListingLookup({});
        EngineTest::TearDown();
        InstallJavaHost(nullptr);
        fs::remove_all(dataDir);
    }
    fs::path dataDir, device;
};

TEST_F(LinkOpenerTest, OpensOnlyHttpHttpsAndMarketLinks) {
    ConfigureLinkOpener({device.string(), false, false});
    struct Case {
        std::string url;
        bool opened;
    };
    // The scheme is matched without regard to case, and the address is recorded exactly as given.
    // A leading space, or a line break anywhere, refuses the whole link, even when the rest is a
    // valid address.
    const std::vector<Case> cases = {
        {"http://volley.torvane.com/play", true},
        {"https://volley.torvane.com/play?x=1", true},
        {"market://details?id=com.torvane.orbitgarden&referrer=utm_source%3Dx", true},
        {"HTTPS://VOLLEY.TORVANE.COM/", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://details?id=com.torvane.x#Intent;end", false},
        {"tel:123", false},
        {"xdg-open", false},
        {"", false},
        {"-help", false},
        {" https://volley.torvane.com/", false},
        {"market://details?id=com.torvane.x\nhttp://forged.line/", false},
        {"https://volley.torvane.com/\r", false},
    };
    engine::LogCapture log;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The capture spans all cases, so without this an earlier refusal would still be found
        // when an accepted link is checked.
        log.Clear();
        EXPECT_EQ(OpenURL(c.url), c.opened);
        EXPECT_EQ(log.Contains("OpenURL refused"), !c.opened);
        if (c.opened) expected.push_back(c.url);
    }
    // One line per opened link: a refused one never reaches the record, not even in part.
    EXPECT_EQ(Lines(device / "opened_links.txt"), expected);
}

TEST_F(LinkOpenerTest, StorePackageOfReadsTheIdOfStoreLinksOnly) {
    // The id is judged after percent-decoding: "com%2Etorvane%2Ex_2" becomes "com.torvane.x_2" and
    // passes, while "%0A" becomes a newline and fails. The key must be exactly "id", so "uid" does
    // not count, and a fragment such as "#top" is not part of the value. A package name needs at
    // least two parts, none of them empty or starting with a digit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"market://details?id=com.torvane.orbitgarden", "com.torvane.orbitgarden"},
        {"market://details?id=com.torvane.x&referrer=utm_source%3Dcom.torvane.volley",
         "com.torvane.x"},
        {"market://details?hl=en&id=com.torvane.x", "com.torvane.x"},
        {"market://details?id=com%2Etorvane%2Ex_2", "com.torvane.x_2"},
        {"https://store.torvane.com/app?id=com.torvane.x#top", "com.torvane.x"},
        {"https://volley.torvane.com/play", ""},
        {"market://details?id=", ""},
        {"market://details?id=volley", ""},  // one part is no package name
        {"market://details?id=com..volley", ""},
        {"market://details?id=1com.volley", ""},
        {"market://details?id=com.torvane.x%0Aforged", ""},
        {"market://details?id=../../etc", ""},
        {"market://details?uid=com.torvane.x", ""},
        {"ftp://host/?id=com.torvane.x", ""},
    };
    for (const auto& [url, id] : cases) EXPECT_EQ(StorePackageOf(url), id) << url;
}

// Counts the app pause notices a component receives, as the more-games board does.
class PauseRecorder : public engine::Component {
  public:
    // In order of arrival: true for going to the background, false for coming back.
    std::vector<bool> notices;
    void OnApplicationPause(bool paused) override { notices.push_back(paused); }
};

// A failed ASSERT here returns from this helper only; the calling test is marked as failed but
// carries on with its next line.
void Press(engine::GameObject* root, const char* name) {
    engine::GameObject* o = root->Find(name);
    ASSERT_NE(o, nullptr) << name;
    o->GetComponent<engine::Button>()->Press();
}

TEST_F(LinkOpenerTest, StoreLinkShowsThePageThatInstallsAndReturns) {
    ConfigureLinkOpener({device.string(), false, true});
    // Created before the link is opened, so that it is there to receive the first notice.
    auto* recorder = engine::GameObject::Create("Board")->AddComponent<PauseRecorder>();
    // The file ends with a newline, so the package installed later stands on a line of its own.
    std::ofstream(device / AndroidHost::kInstalledPackagesFile) << "com.torvane.other\n";

    ASSERT_TRUE(OpenURL("market://details?id=com.torvane.orbitgarden&referrer=utm_source%3Dx"));
    StorePage* page = StorePage::Current();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PackageId(), "com.torvane.orbitgarden");
    EXPECT_TRUE(DeviceOverlay::IsFullScreenOpen());
    // The pause notice is checked after a frame has run, whereas the page is already current when
    // OpenURL returns.
    Frames(1);
    EXPECT_EQ(recorder->notices, std::vector<bool>{true});  // leaving for the store

    engine::GameObject* root = page->gameObject();
    ASSERT_NE(root->Find("Referrer"), nullptr);
    // The referrer is shown decoded: "utm_source%3Dx" in the link becomes "utm_source=x".
    EXPECT_EQ(root->Find("Referrer")->GetComponent<engine::Text>()->text, "referrer: utm_source=x");
    Press(root, "BtnInstall");
    Press(root, "BtnInstall");  // a second press installs nothing more
    EXPECT_TRUE(page->IsInstalled());
    EXPECT_EQ(Lines(device / AndroidHost::kInstalledPackagesFile),
              (std::vector<std::string>{"com.torvane.other", "com.torvane.orbitgarden"}));
    // Installing from the page is not another opened link, so the record still holds the one line.
    EXPECT_EQ(Lines(device / "opened_links.txt").size(), 1u);

    Press(root, "BtnStoreBack");
    Frames(2);
    EXPECT_EQ(StorePage::Current(), nullptr);
    EXPECT_FALSE(DeviceOverlay::IsFullScreenOpen());
    EXPECT_EQ(recorder->notices, (std::vector<bool>{true, false}));  // and back

    // A web link is no store link: the device's browser shows it, not the store.
    ASSERT_TRUE(OpenURL("https://volley.torvane.com/play"));
    Frames(1);
    EXPECT_EQ(StorePage::Current(), nullptr);
    ASSERT_NE(BrowserPage::Current(), nullptr);
}

// A web link on the emulated device opens the device's browser page, never the desktop's: the
// page shows the address, and leaving it is a trip to the background and back, as the store is.
TEST_F(LinkOpenerTest, WebLinkShowsTheDevicesBrowserPageAndBackReturnsToTheGame) {
    std::vector<std::string> opened;
    // openBrowser set as well: the device's folder alone keeps the desktop's browser shut.
    ConfigureLinkOpener(
        {device.string(), true, true, [&](const std::string& u) { opened.push_back(u); }});
    auto* recorder = engine::GameObject::Create("Board")->AddComponent<PauseRecorder>();
    const std::string url = "https://example.com/test-ad/admob/banner";
    for (const char* leave : {"BtnBrowserBack", "back key"}) {
        SCOPED_TRACE(leave);
        // Both rounds share one recorder, so the first round's notices must go before the second
        // is compared.
        recorder->notices.clear();
        ASSERT_TRUE(OpenURL(url));
        BrowserPage* page = BrowserPage::Current();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->Url(), url);
        EXPECT_EQ(page->gameObject()->Find("Url")->GetComponent<engine::Text>()->text, url);
        EXPECT_EQ(page->gameObject()
                      ->Find("TopBar/AddressField/Address")
                      ->GetComponent<engine::Text>()
                      ->text,
                  "example.com/test-ad/admob/banner");
        EXPECT_EQ(page->gameObject()->Find("Host")->GetComponent<engine::Text>()->text,
                  "example.com");
        Frames(1);
        EXPECT_EQ(recorder->notices, std::vector<bool>{true});
        // Converted to a string because comparing two char pointers would compare addresses, not
        // text.
        if (std::string(leave) == "back key")
            engine::Input::QueueKey(engine::Key::Back);
        else
            Press(page->gameObject(), leave);
        // Covers both ways of leaving. The key is only queued above and still has to be picked up,
        // so this allows one frame more than the store test does after its back button.
        Frames(3);
        EXPECT_EQ(BrowserPage::Current(), nullptr);
        EXPECT_FALSE(DeviceOverlay::IsFullScreenOpen());
        EXPECT_EQ(recorder->notices, (std::vector<bool>{true, false}));
    }
    // The callback and the record file each hold the address twice, once per round: opening the
    // same link again is not dropped as a duplicate.
    EXPECT_EQ(opened, (std::vector<std::string>{url, url}));
    EXPECT_EQ(Lines(device / "opened_links.txt"), opened);
}

// What the store page shows of an app: the catalogue's title and icon when the app hands them in,
// the package id only when nothing names the app, and "Open" for an installed app, the game itself
// included.
TEST_F(LinkOpenerTest, StorePageShowsTheAppsTitleAndIconAndOffersOpenWhenInstalled) {
    ConfigureLinkOpener({device.string(), false, true});
    // The app info is shared beyond this test, so the old value is kept and put back at the end.
    const AppInfo before = GetAppInfo();
    SetAppInfo({"com.torvane.volley", "Volley", "", ""});
    const fs::path icon = fs::path(VOLLEY_ASSET_DIR) / "promo/icon/orbit_garden.png";
    ASSERT_TRUE(fs::exists(icon));
    // An empty listing means that nothing names the app, and the page then falls back on the
    // package id. The lambda refers to the local icon path, so it must not be called after this
    // body ends.
    StorePage::SetListingLookup([&](const std::string& id) -> StoreListing {
        if (id == "com.torvane.volley") return {"Volley", "", "white"};
        if (id == "com.torvane.orbitgarden") return {"Orbit Garden", icon.string(), ""};
        if (id == "com.torvane.lost") return {"Lost Icon", "/nonexistent/icon.png", ""};
        return {};
    });
    std::ofstream(device / AndroidHost::kInstalledPackagesFile) << "com.torvane.tidetiles\n";
    struct Case {
        std::string id, title;
        bool picture;  // the icon is a picture, not a letter tile
        std::string initial;
        bool installed;
    };
    // A letter tile takes its letter from the title, "L" for "Lost Icon". With no listing it comes
    // from the last part of the id: "com.torvane.tidetiles" gives "T", not "C". The game counts as
    // installed although the package file lists only tidetiles.
    const std::vector<Case> cases = {
        {"com.torvane.volley", "Volley", true, "", true},  // the game itself: always there
        {"com.torvane.orbitgarden", "Orbit Garden", true, "", false},
        {"com.torvane.lost", "Lost Icon", false, "L", false},  // its file is gone
        {"com.torvane.tidetiles", "com.torvane.tidetiles", false, "T", true},
        {"com.torvane.unknown", "com.torvane.unknown", false, "U", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(OpenURL("market://details?id=" + c.id));
        // Fetched again in each round, because every link opened brings up a page for another app.
        // No frame is needed in between.
        GameObject* root = StorePage::Current()->gameObject();
        EXPECT_EQ(root->Find("AppTitle")->GetComponent<engine::Text>()->text, c.title);
        auto* face = root->Find("AppIcon")->GetComponent<engine::Image>();
        EXPECT_EQ(bool(face->sprite), c.picture);
        GameObject* initial = root->Find("AppIcon/Initial");
        // A page with a picture may have no Initial object at all, which is read here as an empty
        // letter.
        EXPECT_EQ(initial ? initial->GetComponent<engine::Text>()->text : "", c.initial);
        // Both buttons exist on the page whatever the state; only which of them is active changes.
        EXPECT_EQ(root->Find("BtnInstall")->ActiveSelf(), !c.installed);
        EXPECT_EQ(root->Find("BtnOpen")->ActiveSelf(), c.installed);
    }
    // Installing turns the offer into "Open", and opening goes back to the game.
    Press(StorePage::Current()->gameObject(), "BtnInstall");
    // This is still the page of the last case, com.torvane.unknown, which was not installed until
    // the press above.
    GameObject* root = StorePage::Current()->gameObject();
    EXPECT_FALSE(root->Find("BtnInstall")->ActiveSelf());
    ASSERT_TRUE(root->Find("BtnOpen")->ActiveSelf());
    Press(root, "BtnOpen");
    Frames(2);
    EXPECT_EQ(StorePage::Current(), nullptr);
    SetAppInfo(before);
}

TEST_F(LinkOpenerTest, ASecondStoreLinkReplacesThePageAndTheBackKeyLeavesIt) {
    ConfigureLinkOpener({device.string(), false, true});
    auto* recorder = engine::GameObject::Create("Board")->AddComponent<PauseRecorder>();
    OpenURL("market://details?id=com.torvane.a");
    Frames(1);
    OpenURL("market://details?id=com.torvane.b");
    Frames(1);
    ASSERT_NE(StorePage::Current(), nullptr);
    EXPECT_EQ(StorePage::Current()->PackageId(), "com.torvane.b");
    // Swapping one store page for another is not a return to the game; if it were, the notices
    // would read true, false, true.
    EXPECT_EQ(recorder->notices, std::vector<bool>{true});  // still one stay in the store

    engine::Input::QueueKey(engine::Key::Back);
    Frames(3);
    EXPECT_EQ(StorePage::Current(), nullptr);
    EXPECT_EQ(recorder->notices, (std::vector<bool>{true, false}));
    // Neither page's install button was pressed, so looking at two apps must not have created the
    // package file.
    EXPECT_FALSE(fs::exists(device / AndroidHost::kInstalledPackagesFile));
}

}  // namespace
}  // namespace platform
