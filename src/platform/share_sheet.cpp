/*
 * Shows a sheet for one link and gives its callback at most one answer. Open builds the page and
 * stores the link, the file paths and the callback; the buttons and the back key then lead to Send
 * or Cancel, and both end in Finish. The stored callback doubles as the sign that the sheet is
 * still unanswered. Send takes a configured error if there is one, and otherwise appends the link
 * to the shared-links file.
 */
#include "platform/share_sheet.h"

#include <fstream>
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

// What the device is told to answer a send with: the error text, or empty for success.
std::string ConfiguredError(const std::string& path) {
    std::ifstream in(path);
    // No file means that sharing succeeds.
    if (!in) return {};
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches together with valid JSON that is no object.
    nlohmann::json social = nlohmann::json::parse(in, nullptr, false);
    if (social.is_discarded() || !social.is_object()) {
        engine::Log::Warning("Share sheet: " + path + " is not a JSON object; sharing normally");
        return {};
    }
    // A missing key and a value that is not a string both read as empty, so neither can throw.
    auto text = [&social](const char* key) {
        auto it = social.find(key);
        return it != social.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // "error" counts only beside a "result" of "error": {"error": "offline"} alone still shares
    // normally.
    if (text("result") != "error") return {};
    std::string error = text("error");
    return error.empty() ? "Share failed" : error;  // a failure must never read as success
}

}  // namespace

// done must be callable. With an empty one Send and Cancel return at once, and the sheet stays
// open.
ShareSheet* ShareSheet::Open(const std::string& link, Files files, ShareLinkCallback done) {
    // The back key backs out of the sheet, as on a phone.
    GameObject* root = DeviceOverlay::OpenPage("ShareSheet", PageKind::FullScreen);
    ShareSheet* sheet = root->AddComponent<ShareSheet>();
    DeviceOverlay::SetOnBack(root, engine::Bind(sheet, &ShareSheet::Cancel));
    sheet->mLink = link;
    sheet->mFiles = std::move(files);
    sheet->mDone = std::move(done);
    root->GetComponent<engine::Image>()->color = Color::Rgb255(0, 0, 0, 150);

    const Color ink = Color::Rgb255(28, 30, 36), muted = Color::Rgb255(96, 100, 112);
    GameObject* card = GameObject::Create("Card", root);
    // Anchored from the bottom left to the bottom right corner, so the zero width means the
    // parent's full width; the card rises 500 from the edge.
    card->GetTransform().SetLayout({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 500});
    auto* cardImage = card->AddComponent<engine::Image>();
    cardImage->color = Color::Rgb255(244, 245, 248);
    cardImage->cornerRadius = 28;
    page::Create(card, page::LabelDef{.name = "Title",
                                      .text = "Share link",
                                      .anchor = {0.5f, 1},
                                      .position = {0, -60},
                                      .size = {640, 70},
                                      .fontSize = 44,
                                      .color = ink,
                                      .bold = true});
    page::Create(card, page::LabelDef{.name = "Subtitle",
                                      .text = "Post to your timeline",
                                      .anchor = {0.5f, 1},
                                      .position = {0, -115},
                                      .size = {640, 44},
                                      .fontSize = 28,
                                      .color = muted});
    GameObject* box = page::Create(card, page::PanelDef{.name = "LinkBox",
                                                        .anchor = {0.5f, 1},
                                                        .position = {0, -220},
                                                        .size = {640, 130},
                                                        .color = Color::Rgb255(226, 229, 236),
                                                        .radius = 18})
                          ->gameObject();
    page::Create(box, page::LabelDef{.name = "Link",
                                     .text = link,
                                     .size = {600, 110},
                                     .fontSize = 30,
                                     .color = Color::Rgb255(24, 96, 200),
                                     .wrap = true});
    // ButtonDef takes fractions of the height, so dividing by 96 gives a radius of 34 and a font
    // size of 38. What both buttons share is set here, before the copy.
    page::ButtonDef cancel{
        .anchor = {0.5f, 0}, .size = {300, 96}, .radius = 34.f / 96, .fontSize = 38.f / 96};
    page::ButtonDef send = cancel;
    cancel.name = "BtnShareCancel";
    cancel.text = "Cancel";
    // Centres at -165 and 165 with a width of 300 leave a gap of 30 between the buttons.
    cancel.position = {-165, 100};
    cancel.face = Color::Rgb255(210, 213, 222);
    cancel.ink = ink;
    cancel.onClick = engine::Bind(sheet, &ShareSheet::Cancel);
    page::Create(card, cancel);
    send.name = "BtnShareSend";
    send.text = "Post";
    send.position = {165, 100};
    send.face = Color::Rgb255(24, 119, 242);
    send.ink = Color::Rgb255(255, 255, 255);
    send.onClick = engine::Bind(sheet, &ShareSheet::Send);
    page::Create(card, send);
    return sheet;
}

void ShareSheet::Send() {
    // A second tap after the answer finds the callback gone and records nothing twice.
    if (!mDone) return;
    ShareLinkResult result;
    // Read at each send, so a change to the file counts even while the sheet is open.
    result.error = ConfiguredError(mFiles.social);
    if (result.error.empty()) {
        std::ofstream out(mFiles.sharedLinks, std::ios::app);
        out << mLink << '\n';
        // Closing flushes the buffer, so the check after it also sees a write that failed late,
        // such as on a full disk.
        out.close();
        if (!out) result.error = "cannot record the share in " + mFiles.sharedLinks;
    }
    Finish(result);
}

void ShareSheet::Cancel() {
    if (!mDone) return;
    ShareLinkResult result;
    // Cancelling leaves error empty, so the callback must look at cancelled as well to tell it
    // from success.
    result.cancelled = true;
    Finish(result);
}

void ShareSheet::Finish(const ShareLinkResult& result) {
    // Moved to a local so that the call below needs no member after the page is closed.
    ShareLinkCallback done = std::move(mDone);
    // A moved-from std::function may still hold something; only this makes the guards in Send and
    // Cancel reliable.
    mDone = nullptr;
    // Closed before the answer, so the game may start another share from it.
    DeviceOverlay::ClosePage(gameObject());
    done(result);
}

}  // namespace platform
