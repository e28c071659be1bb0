/*
 * Shows the state of the ad layer as a full-screen page of text and keeps it fresh while it is
 * open. Toggle builds the page as a small tree of game objects or destroys it, and gRoot, which
 * IsOpen reads too, is the record of whether a page exists. While the page lives, Update watches
 * the back key and, about four times a second at most, takes a snapshot from AdController and has
 * Describe turn it into one string that replaces the whole text. Describe works from that snapshot
 * alone, so the lines of one refresh belong together.
 */
#include "app/ad_debugger.h"

#include <cstdio>

#include "ads/ad_controller.h"
#include "ads/ad_snapshot.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/modal.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "platform/screen_layers.h"

namespace {

engine::Ref<engine::GameObject> gRoot;

const char* YesNo(bool on) { return on ? "yes" : "no"; }

// The separator goes in only once out has content, so "a" and "b" give "a, b". An empty list, or
// one holding nothing but empty strings, gives "(none)".
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out.empty() ? "(none)" : out;
}

std::string DrawLine(const char* kind, const AdDrawRecord& d) {
    if (!d.made) return std::string(kind) + ": no draw yet";
    return std::string(kind) + ": total " + std::to_string(d.total) + ", r " + std::to_string(d.r) +
           " -> " + (d.chosen.empty() ? "nothing" : d.chosen);
}

// The check answer as one short line: control bytes shown as escapes, long answers cut.
std::string Printable(const std::string& text) {
    std::string out;
    // c is unsigned so that bytes from 0x80 up, as in UTF-8 text, pass through unchanged. As
    // negative chars they would meet the c < 0x20 test and turn into '?'.
    for (unsigned char c : text.substr(0, 40)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7f)
            out += '?';
        else
            out += static_cast<char>(c);
    }
    // The limit counts bytes of the input, not of the output: 40 newlines come out as 80
    // characters without dots, while a 41st byte adds the dots.
    return text.size() > 40 ? out + "..." : out;
}

std::string Minutes(double m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", m);
    return text;
}

}  // namespace

void AdDebugger::Toggle() {
    // A root that is already marked destroyed counts as closed, here and in IsOpen, so the call
    // then builds a new page instead of destroying the old one again.
    if (engine::GameObject* root = gRoot.Get(); root && !root->IsDestroyed()) {
        engine::Destroy(root);
        gRoot.Reset();
        return;
    }
    engine::GameObject* root = engine::GameObject::Create(kRootName);
    // Keeps the page open across scene loads; it goes away through Toggle.
    engine::SceneManager::DontDestroyOnLoad(root);
    // A page over everything: laid over the canvas like every other screen root, it takes
    // every touch and the back key until it is closed.
    root->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {360, 640}, {720, 1280});
    root->SetDrawLayer(platform::DrawLayerOf(platform::ScreenLayer::Debugger));
    root->AddComponent<engine::Modal>();
    auto* backdrop = root->AddComponent<engine::Image>();
    backdrop->color = engine::Color::Rgb255(10, 12, 20);
    engine::GameObject* panel = engine::GameObject::Create("Panel", root);
    panel->GetTransform().SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -24});
    auto* back = panel->AddComponent<engine::Image>();
    back->color = engine::Color::Rgb255(22, 26, 40);
    back->cornerRadius = 16;
    // The panel, like the text below, takes no part in hit tests, so neither stands between a
    // touch and the backdrop.
    back->raycastTarget = false;
    engine::GameObject* body = engine::GameObject::Create("Text", panel);
    body->GetTransform().SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-36, -36});
    auto* text = body->AddComponent<engine::Text>();
    text->fontSize = 22;
    text->color = engine::Color::Rgb255(226, 232, 240);
    text->horizontalAlign = engine::HorizontalAlign::Left;
    text->verticalAlign = engine::VerticalAlign::Top;
    text->wrap = true;
    text->raycastTarget = false;
    auto* debugger = root->AddComponent<AdDebugger>();
    // Must be set before the Update call below. Without it that call would skip the text and still
    // move the next refresh on, leaving the page blank for a quarter of a second.
    debugger->mText = text;
    // Set before Update runs, because Update calls Toggle if the back key went down in this frame.
    // Toggle then has to find this root and close it; with gRoot still empty it would build
    // another page.
    gRoot = root;
    debugger->Update();
}

bool AdDebugger::IsOpen() {
    engine::GameObject* root = gRoot.Get();
    return root && !root->IsDestroyed();
}

std::string AdDebugger::Describe(const AdSnapshot& ads) {
    std::string out = "Ad mediation (F9 or back closes)\n";
    // Points into the snapshot's own optional, so it holds as long as ads does. Null means there
    // is no configuration, and the later lines that use conf have to allow for that.
    const AdConfig* conf = ads.conf ? &*ads.conf : nullptr;
    if (!conf) {
        out += "configuration: none (no Java bridge): ads off\n";
    } else {
        out += std::string("configuration: ") +
               (conf->isInit ? "initialised" : "waiting for \"ad_provider\"") + "\n";
        out += "provider keys: " + Join(conf->providers) + "\n";
        out += std::string("show: banner ") + YesNo(conf->showBanner) + ", interstitial " +
               YesNo(conf->showInterstitial) + ", video " + YesNo(conf->showVideo) + ", rewarded " +
               YesNo(conf->showRewardedVideo) + "\n";
        out += "pacing: times " + std::to_string(conf->showInterval) + ", video_cap " +
               std::to_string(conf->showVideoTimes) + ", video_menu " +
               std::to_string(conf->menuVideoInterval) + " min, delay " +
               std::to_string(conf->delay) + " s\n";
    }
    out += "filter check: ";
    switch (ads.filter.state) {
        case AdFilterCheck::State::NotAsked:
            out += "not asked";
            break;
        case AdFilterCheck::State::Waiting:
            out += "waiting for the answer";
            break;
        case AdFilterCheck::State::Answered:
            // The verdict is taken from the full answer, not from the shortened text shown beside
            // it.
            out += "answered \"" + Printable(ads.filter.answer) + "\" -> ads " +
                   (AdFilterCheck::Allows(ads.filter.answer) ? "on" : "off");
            break;
    }
    out += "\n\nproviders (" + std::to_string(ads.providers.size()) + "):\n";
    if (ads.providers.empty()) out += "  none created\n";
    for (const AdSnapshot::Provider& ad : ads.providers) {
        out += "  " + ad.name + ": loaded banner " + YesNo(ad.bannerLoaded) + ", inter " +
               YesNo(ad.interstitialLoaded) + ", video " + YesNo(ad.videoLoaded) + "\n";
        out += "    weights b " + std::to_string(ad.weightBanner) + " / i " +
               std::to_string(ad.weightInterstitial) + " / v " + std::to_string(ad.weightVideo) +
               "; failures b " + std::to_string(ad.bannerFailures) + " / i " +
               std::to_string(ad.interstitialFailures) + "\n";
    }
    out +=
        "current banner: " + (ads.currentBanner.empty() ? std::string("none") : ads.currentBanner) +
        "\n";
    out += "\nlast draws:\n";
    out += "  " + DrawLine("banner", ads.draws[0]) + "\n";
    out += "  " + DrawLine("interstitial", ads.draws[1]) + "\n";
    out += "  " + DrawLine("video", ads.draws[2]) + "\n";
    // Without a configuration the cap is printed as 0.
    out += "\nvideos this run: " + std::to_string(ads.videosShown) + " against cap " +
           std::to_string(conf ? conf->showVideoTimes : 0) +
           " (may watch: " + YesNo(ads.mayWatchVideo) + ")\n";
    // LocalTime::min() marks that no menu video has been recorded. It is tested first, so the
    // marker is never turned into a number of minutes.
    out += "menu video (\"lastDT\"): " +
           (ads.lastMenuVideo == MenuVideo::LocalTime::min()
                ? std::string("never")
                : Minutes(MenuVideo::MinutesBetween(ads.lastMenuVideo, ads.now)) + " min ago") +
           "\n";
    out += "reminders this run: ";
    // The flag tells two cases apart: reminders not set give "none scheduled", while a set but
    // empty list gives "(none)" through Join.
    if (!ads.remindersSet) {
        out += "none scheduled";
    } else {
        std::vector<std::string> hours;
        for (int h : ads.reminders) hours.push_back(std::to_string(h) + " h");
        out += Join(hours);
    }
    return out + "\n";
}

void AdDebugger::Update() {
    // The back key closes the debugger alone: as the top page nothing under it sees the key.
    if (engine::Input::GetKeyDown(engine::Key::Back)) {
        // Toggle destroys the root this component sits on, so Update returns at once and leaves
        // the text alone.
        Toggle();
        return;
    }
    // A few refreshes a second are plenty to read, and keep the text's texture mostly cached.
    if (engine::Time::time < mNextRefresh) return;
    // Moved on before the controller is looked up, so a missing controller is also retried only
    // after the wait. A refresh at 10.00 s puts the next one at 10.25 s or the first frame after
    // it. A reopened page is a new component whose mNextRefresh starts at 0, so it fills at once.
    mNextRefresh = engine::Time::time + 0.25;
    AdController* ads = AdController::Get();
    if (ads && mText) mText->text = Describe(ads->Snapshot());
}
