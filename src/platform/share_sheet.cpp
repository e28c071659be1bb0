#include "platform/share_sheet.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/bind.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/text.h"
#include "platform/device_overlay.h"

namespace platform {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

GameObject* Box(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                Color color, float radius) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().SetLayout(anchor, anchor, {0.5f, 0.5f}, position, size);
    auto* image = o->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = radius;
    return o;
}

engine::Text* Words(GameObject* parent, const std::string& name, const std::string& text,
                    Vec2 anchor, Vec2 position, Vec2 size, float fontSize, Color color,
                    bool bold = false) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().SetLayout(anchor, anchor, {0.5f, 0.5f}, position, size);
    auto* words = o->AddComponent<engine::Text>();
    words->text = text;
    words->fontSize = fontSize;
    words->color = color;
    words->bold = bold;
    words->raycastTarget = false;
    return words;
}

void AddButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 position,
               Color color, Color labelColor, std::function<void()> onClick) {
    GameObject* o = Box(parent, name, {0.5f, 0}, position, {300, 96}, color, 34);
    o->AddComponent<engine::Button>()->AddListener(std::move(onClick));
    Words(o, "Label", label, {0.5f, 0.5f}, {0, 0}, {300, 96}, 38, labelColor, true);
}

// What the device is told to answer a send with: the error text, or empty for success.
std::string ConfiguredError(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {};
    nlohmann::json social = nlohmann::json::parse(in, nullptr, false);
    if (social.is_discarded() || !social.is_object()) {
        engine::Log::Warning("Share sheet: " + path + " is not a JSON object; sharing normally");
        return {};
    }
    auto text = [&social](const char* key) {
        auto it = social.find(key);
        return it != social.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (text("result") != "error") return {};
    std::string error = text("error");
    return error.empty() ? "Share failed" : error;  // a failure must never read as success
}

}  // namespace

ShareSheet* ShareSheet::Open(const std::string& link, Files files, ShareLinkCallback done) {
    // The back key backs out of the sheet, as on a phone.
    auto slot = std::make_shared<engine::Ref<ShareSheet>>();
    GameObject* root = DeviceOverlay::OpenPage("ShareSheet", PageKind::FullScreen, 0, [slot] {
        if (ShareSheet* s = slot->Get()) s->Cancel();
    });
    ShareSheet* sheet = root->AddComponent<ShareSheet>();
    *slot = sheet;
    sheet->mLink = link;
    sheet->mFiles = std::move(files);
    sheet->mDone = std::move(done);
    root->GetComponent<engine::Image>()->color = Color::Rgb255(0, 0, 0, 150);

    const Color ink = Color::Rgb255(28, 30, 36), muted = Color::Rgb255(96, 100, 112);
    GameObject* card = GameObject::Create("Card", root);
    card->GetTransform().SetLayout({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 500});
    auto* cardImage = card->AddComponent<engine::Image>();
    cardImage->color = Color::Rgb255(244, 245, 248);
    cardImage->cornerRadius = 28;
    Words(card, "Title", "Share link", {0.5f, 1}, {0, -60}, {640, 70}, 44, ink, true);
    Words(card, "Subtitle", "Post to your timeline", {0.5f, 1}, {0, -115}, {640, 44}, 28, muted);
    GameObject* box =
        Box(card, "LinkBox", {0.5f, 1}, {0, -220}, {640, 130}, Color::Rgb255(226, 229, 236), 18);
    engine::Text* text =
        Words(box, "Link", link, {0.5f, 0.5f}, {0, 0}, {600, 110}, 30, Color::Rgb255(24, 96, 200));
    text->wrap = true;
    AddButton(card, "BtnShareCancel", "Cancel", {-165, 100}, Color::Rgb255(210, 213, 222), ink,
              engine::Bind(sheet, &ShareSheet::Cancel));
    AddButton(card, "BtnShareSend", "Post", {165, 100}, Color::Rgb255(24, 119, 242),
              Color::Rgb255(255, 255, 255), engine::Bind(sheet, &ShareSheet::Send));
    return sheet;
}

void ShareSheet::Send() {
    if (!mDone) return;
    ShareLinkResult result;
    result.error = ConfiguredError(mFiles.social);
    if (result.error.empty()) {
        std::ofstream out(mFiles.sharedLinks, std::ios::app);
        out << mLink << '\n';
        out.close();
        if (!out) result.error = "cannot record the share in " + mFiles.sharedLinks;
    }
    Finish(result);
}

void ShareSheet::Cancel() {
    if (!mDone) return;
    ShareLinkResult result;
    result.cancelled = true;
    Finish(result);
}

void ShareSheet::Finish(const ShareLinkResult& result) {
    ShareLinkCallback done = std::move(mDone);
    mDone = nullptr;
    // Closed before the answer, so the game may start another share from it.
    DeviceOverlay::ClosePage(gameObject());
    done(result);
}

}  // namespace platform
