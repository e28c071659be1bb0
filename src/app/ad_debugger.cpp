#include "app/ad_debugger.h"

#include <algorithm>

#include "ads/ad_sdk.h"
#include "ads/ad_snapshot.h"
#include "app/ad_debugger_text.h"
#include "app/ui_builder.h"
#include "core/data_statistics.h"
#include "engine/bind.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/modal.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "platform/ad_networks/emulated_ad_network.h"
#include "platform/screen_layers.h"

namespace {

namespace ui = app::ui;
using engine::Vec2;

engine::Ref<engine::GameObject> gRoot;

constexpr float kRowTop = 452, kRowHeight = 62;
constexpr int kMostRows = 6;  // what fits above the log; the demo switches on six providers
constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Video};

// The centre of a box given by its top-left corner in page coordinates (y down from the top).
Vec2 At(float x, float y, Vec2 size) { return {x + size.x / 2, -(y + size.y / 2)}; }

engine::Text* Label(engine::GameObject* parent, const std::string& name, float x, float y,
                    Vec2 size, float fontSize, engine::Color color, bool bold = false) {
    engine::Text* text = ui::Create(parent, ui::LabelDef{.name = name,
                                                         .anchor = {0, 1},
                                                         .position = At(x, y, size),
                                                         .size = size,
                                                         .fontSize = fontSize,
                                                         .color = color,
                                                         .bold = bold,
                                                         .align = engine::HorizontalAlign::Left});
    text->verticalAlign = engine::VerticalAlign::Top;
    return text;
}

UIButton* Button(engine::GameObject* parent, const std::string& name, const std::string& label,
                 float x, float y, Vec2 size, engine::Color color, std::function<void()> onClick,
                 float fontSize = 17) {
    return ui::Create(parent, ui::ButtonDef{.name = name,
                                            .label = label,
                                            .anchor = {0, 1},
                                            .position = At(x, y, size),
                                            .size = size,
                                            .color = color,
                                            .fontSize = fontSize,
                                            .onClick = std::move(onClick)});
}

// The desktop test network behind an adapter, whose fill the device file sets; empty for "own".
std::string NetworkKey(const std::string& adapter) {
    if (adapter == "u3d2") return "u3d";
    if (adapter == "vg5") return "vungle";
    if (adapter == "admob" || adapter == "fb" || adapter == "ironsrc") return adapter;
    return {};
}

void Say(const std::string& line) { engine::Log::Info("AdDebugger: " + line); }

AdMediation* Mediation() {
    AdSdk* ads = AdSdk::Instance();
    return ads ? &ads->Mediation() : nullptr;
}

int GamesPlayed() {
    DataStatistics* stats = DataStatistics::Instance();
    return stats ? stats->playTimes() : 0;
}

}  // namespace

void AdDebugger::Toggle() {
    if (engine::GameObject* root = gRoot.Get(); root && !root->IsDestroyed()) {
        engine::Destroy(root);
        gRoot.Reset();
        Say("closed");
        return;
    }
    engine::GameObject* root = engine::GameObject::Create(kRootName);
    engine::SceneManager::DontDestroyOnLoad(root);
    // A page over everything: laid over the canvas like every other screen root, it takes
    // every touch and the back key until it is closed.
    root->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {360, 640}, {720, 1280});
    root->SetDrawLayer(platform::DrawLayerOf(platform::ScreenLayer::Debugger));
    root->AddComponent<engine::Modal>();
    auto* backdrop = root->AddComponent<engine::Image>();
    backdrop->color = engine::Color::Rgb255(10, 12, 20);
    auto* debugger = root->AddComponent<AdDebugger>();
    debugger->Build(root);
    gRoot = root;
    Say("opened");
    debugger->Refresh();
}

bool AdDebugger::IsOpen() {
    engine::GameObject* root = gRoot.Get();
    return root && !root->IsDestroyed();
}

void AdDebugger::Build(engine::GameObject* root) {
    mRoot = root;
    const engine::Color panel = engine::Color::Rgb255(22, 26, 40);
    const engine::Color text = engine::Color::Rgb255(226, 232, 240);
    const engine::Color muted = engine::Color::Rgb255(148, 160, 184);
    const engine::Color action = ui::Hex(0x3a4a78);
    ui::Create(root, ui::PanelDef{.name = "Panel",
                                  .size = {696, 1256},
                                  .color = panel,
                                  .radius = 16,
                                  .raycastTarget = false});
    Label(root, "Title", 28, 26, {460, 40}, 28, text, true)->text = "Ad mediation";
    Button(
        root, "AdDebugger.Close", "Close", 572, 22, {120, 44}, ui::colors::kDanger,
        [] { Toggle(); }, 20);
    mStatus = Label(root, "Status", 28, 74, {664, 300}, 16, text);

    Vec2 wide{158, 40};
    Button(
        root, "AdDebugger.ClearForce", "Clear force", 28, 372, wide, action,
        [] {
            AdMediation* m = Mediation();
            if (!m) return;
            Say(m->force ? "force cleared: " + m->force->provider
                         : std::string("no force to clear"));
            m->force.reset();
        },
        15);
    Button(
        root, "AdDebugger.ResetInterstitials", "Reset inters.", 194, 372, wide, action,
        [] {
            AdMediation* m = Mediation();
            if (!m) return;
            Say("interstitial counter: counted from game " +
                std::to_string(m->interstitialCountFrom) + " -> " + std::to_string(GamesPlayed()));
            m->interstitialCountFrom = GamesPlayed();
        },
        15);
    Button(
        root, "AdDebugger.ResetVideos", "Reset videos", 360, 372, wide, action,
        [] {
            AdMediation* m = Mediation();
            if (!m) return;
            Say("videos against the cap: " + std::to_string(m->videosShown) + " -> 0");
            m->videosShown = 0;
        },
        15);
    Button(
        root, "AdDebugger.ResetMenuVideo", "Reset menu clock", 526, 372, wide, action,
        [] {
            if (AdSdk* ads = AdSdk::Instance()) ads->MenuVideoClock().Forget();
            Say("menu video clock: forgotten, the next screen may offer one");
        },
        15);

    // The grid's heading: the three kinds, each over its load / show / force buttons.
    float x = 112;
    for (AdFormat kind : kFormats) {
        Label(root, std::string("Head.") + AdFormatName(kind), x, 424, {176, 24}, 16, muted, true)
            ->text = AdFormatName(kind);
        x += 192;
    }
    Label(root, "Head.Network", 28, 424, {80, 24}, 16, muted, true)->text = "network";
    mNoRows = Label(root, "NoProviders", 28, kRowTop + 8, {664, 24}, 16, muted);

    const float tabsTop = kRowTop + kMostRows * kRowHeight + 6;
    Vec2 tab{150, 40};
    mTabEvents = Button(root, "AdDebugger.TabEvents", "Events", 28, tabsTop, tab, ui::colors::kBlue,
                        engine::Bind(this, [this] { ShowLower(Lower::Events); }))
                     ->gameObject()
                     ->GetComponent<engine::Image>();
    mTabParams = Button(root, "AdDebugger.TabParams", "Parameters", 186, tabsTop, tab, action,
                        engine::Bind(this, [this] { ShowLower(Lower::Parameters); }))
                     ->gameObject()
                     ->GetComponent<engine::Image>();
    Button(root, "AdDebugger.Newer", "Newer", 428, tabsTop, {128, 40}, action,
           engine::Bind(this, [this] { Page(-kEventLines); }));
    Button(root, "AdDebugger.Older", "Older", 564, tabsTop, {128, 40}, action,
           engine::Bind(this, [this] { Page(kEventLines); }));
    mLower = Label(root, "Lower", 28, tabsTop + 52, {664, 1262 - tabsTop - 52}, 16, text);
}

AdBase* AdDebugger::Provider(int index) {
    AdSdk* ads = AdSdk::Instance();
    if (!ads || index < 0 || index >= static_cast<int>(ads->adList.size())) return nullptr;
    return ads->adList[index].get();
}

void AdDebugger::AddRow(AdBase& ad, int index) {
    Row row;
    row.name = ad.ToString();
    // A key switched on twice makes two providers of one name: the later ones get their index.
    for (const Row& other : mRows)
        if (other.name == row.name) row.name = ad.ToString() + std::to_string(index);
    engine::GameObject* root = mRoot.Get();
    const float top = kRowTop + index * kRowHeight;
    const engine::Color text = engine::Color::Rgb255(226, 232, 240);
    const engine::Color muted = engine::Color::Rgb255(148, 160, 184);
    Label(root, "Row." + row.name, 28, top, {96, 22}, 16, text, true)->text = row.name;
    row.info = Label(root, "Info." + row.name, 124, top + 1, {568, 22}, 14, muted);
    if (!NetworkKey(ad.ToString()).empty()) {
        UIButton* fill =
            Button(root, "AdDebugger.Fill." + row.name, "fill", 28, top + 24, {76, 32},
                   ui::Hex(0x4a5070), engine::Bind(this, [this, index] { ToggleFill(index); }), 14);
        row.fill = fill->gameObject()->Find("Label")->GetComponent<engine::Text>();
        row.fillFace = fill->gameObject()->GetComponent<engine::Image>();
    }
    float x = 112;
    for (AdFormat kind : kFormats) {
        const std::string suffix = "." + row.name + "." + AdFormatName(kind);
        const std::string what = row.name + " " + AdFormatName(kind);
        Vec2 size{56, 32};
        Button(
            root, "AdDebugger.Load" + suffix, "load", x, top + 24, size, ui::Hex(0x2f6b8f),
            [index, kind, what] {
                if (AdBase* p = Provider(index)) AdMediation::LoadNow(*p, kind);
                Say("load now: " + what);
            },
            14);
        Button(
            root, "AdDebugger.Show" + suffix, "show", x + 60, top + 24, size, ui::Hex(0x2f8f5b),
            [index, kind, what] {
                AdMediation* m = Mediation();
                if (AdBase* p = Provider(index); p && m)
                    m->ShowNow(*p, kind, &AdMediation::GrantVideoReward);
                Say("show now: " + what);
                // The ad opens under this page: step aside so it can be seen (F9 comes back).
                if (IsOpen()) Toggle();
            },
            14);
        Button(
            root, "AdDebugger.Force" + suffix, "force", x + 120, top + 24, size, ui::Hex(0x8f6b2f),
            [index, kind] {
                AdMediation* m = Mediation();
                AdBase* p = Provider(index);
                if (!p || !m) return;
                m->force = AdMediation::Force{kind, p->ToString()};
                Say("force the next " + std::string(AdFormatName(kind)) + " draw to " +
                    p->ToString());
            },
            14);
        x += 192;
    }
    mRows.push_back(std::move(row));
}

void AdDebugger::ToggleFill(int index) {
    AdBase* ad = Provider(index);
    const std::string key = ad ? NetworkKey(ad->ToString()) : std::string();
    if (key.empty()) return;
    auto& network = platform::emulated::EmulatedAdNetwork::Get(key);
    const bool on = network.Settings().fill <= 0;  // a chance counts as on: the tap turns it off
    platform::emulated::WriteEmulatedFill(key, on);
    network.Initialise();  // reads the file again, so the next load ending takes it
    Say("fill " + std::string(on ? "on" : "off") + ": " + key);
    mNextRefresh = 0;
}

void AdDebugger::ShowLower(Lower lower) {
    mShown = lower;
    mFirstEvent = 0;
    const engine::Color on = ui::colors::kBlue, off = ui::Hex(0x3a4a78);
    if (engine::Image* tab = mTabEvents.Get()) tab->color = lower == Lower::Events ? on : off;
    if (engine::Image* tab = mTabParams.Get()) tab->color = lower == Lower::Parameters ? on : off;
    // The parameters are read when asked for, not at every refresh: each read goes to the
    // parameter service.
    if (AdSdk* ads = AdSdk::Instance(); ads && lower == Lower::Parameters)
        mSwitches = app::debugger::Switches(ads->ParsedSwitches());
    Say(lower == Lower::Events ? "showing the events" : "showing the parameters");
    mNextRefresh = 0;
}

void AdDebugger::Page(int by) {
    AdMediation* m = Mediation();
    const int held = m ? static_cast<int>(m->events.NewestFirst().size()) : 0;
    // Whole pages, the last one perhaps short but never empty.
    mFirstEvent =
        std::clamp(mFirstEvent + by, 0, std::max(held - 1, 0) / kEventLines * kEventLines);
    Say(by > 0 ? "older events" : "newer events");
    mNextRefresh = 0;
}

void AdDebugger::Refresh() {
    AdSdk* ads = AdSdk::Instance();
    if (!ads) return;
    const AdSnapshot snapshot = ads->Snapshot();
    if (engine::Text* status = mStatus.Get())
        status->text = app::debugger::Status(snapshot, GamesPlayed());
    while (static_cast<int>(mRows.size()) < std::min<int>(ads->adList.size(), kMostRows))
        AddRow(*ads->adList[mRows.size()], static_cast<int>(mRows.size()));
    if (engine::Text* none = mNoRows.Get())
        none->text = mRows.empty() ? "no providers yet: they are made once the filter check "
                                     "answers 0"
                                   : "";
    for (size_t i = 0; i < mRows.size() && i < snapshot.providers.size(); ++i) {
        if (engine::Text* info = mRows[i].info.Get())
            info->text = app::debugger::ProviderLine(snapshot.providers[i]);
        if (engine::Text* fill = mRows[i].fill.Get()) {
            double chance =
                platform::emulated::EmulatedAdNetwork::Get(NetworkKey(snapshot.providers[i].name))
                    .Settings()
                    .fill;
            if (engine::Image* face = mRows[i].fillFace.Get())
                face->color = chance <= 0 ? ui::Hex(0x8f3a46) : ui::Hex(0x4a5070);
            fill->text = chance >= 1 ? "fill on"
                         : chance <= 0
                             ? "fill off"
                             : "fill " + std::to_string(static_cast<int>(chance * 100)) + "%";
        }
    }
    if (engine::Text* lower = mLower.Get())
        lower->text = mShown == Lower::Events
                          ? app::debugger::Events(snapshot.events, mFirstEvent, kEventLines)
                          : mSwitches;
}

void AdDebugger::Update() {
    // The back key closes the debugger alone: as the top page nothing under it sees the key.
    if (engine::Input::GetKeyDown(engine::Key::Back)) {
        Toggle();
        return;
    }
    // A few refreshes a second are plenty to read, and keep the texts' textures mostly cached.
    if (engine::Time::time < mNextRefresh) return;
    mNextRefresh = engine::Time::time + 0.25;
    Refresh();
}
