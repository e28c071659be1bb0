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
#include "platform/page_parts.h"

namespace platform {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

void AddButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 position,
               Color color, Color labelColor, std::function<void()> onClick) {
    page::Button(parent, name, label, {0.5f, 0}, position, {300, 96}, color, labelColor, 34.f / 96,
                 38.f / 96)
        ->AddListener(std::move(onClick));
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
    page::Label(card, "Title", "Share link", {0.5f, 1}, {0, -60}, {640, 70}, 44, ink, true);
    page::Label(card, "Subtitle", "Post to your timeline", {0.5f, 1}, {0, -115}, {640, 44}, 28,
                muted);
    GameObject* box = page::Panel(card, "LinkBox", {0.5f, 1}, {0, -220}, {640, 130},
                                  Color::Rgb255(226, 229, 236), 18)
                          ->gameObject();
    engine::Text* text = page::Label(box, "Link", link, {0.5f, 0.5f}, {0, 0}, {600, 110}, 30,
                                     Color::Rgb255(24, 96, 200));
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
