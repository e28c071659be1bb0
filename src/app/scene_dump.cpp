#include "app/scene_dump.h"

#include <algorithm>
#include <cmath>

#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/json_record.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/toggle.h"

namespace app {
namespace {

float Round2(float v) { return std::round(v * 100) / 100; }

// What a drawn object covers on the 720 x 1280 canvas, as [x, y, w, h] with x, y its top-left
// corner in the input scripts' coordinates (origin bottom left, y up): a sprite its size about
// its position, anything else its rect. Null for an object that draws nothing.
engine::Json RectOf(engine::GameObject* o) {
    auto* graphic = o->GetComponent<engine::Graphic>();
    if (!graphic) return nullptr;
    const engine::Transform& t = o->GetTransform();
    engine::Rect local = t.LocalRect();
    if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(graphic))
        local = {-sprite->size.x / 2, -sprite->size.y / 2, sprite->size.x, sprite->size.y};
    float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (engine::Vec2 corner : {engine::Vec2{local.x, local.y},
                                {local.x + local.w, local.y},
                                {local.x, local.y + local.h},
                                {local.x + local.w, local.y + local.h}}) {
        const engine::Vec2 p = t.LocalToWorld(corner);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    return {Round2(left), Round2(top), Round2(right - left), Round2(top - bottom)};
}

void Walk(engine::GameObject* o, engine::Json& out) {
    if (!o->ActiveSelf()) return;
    engine::Json entry = engine::Json::object();
    entry["path"] = o->Path();
    entry["name"] = o->Name();
    if (auto* text = o->GetComponent<engine::Text>()) entry["text"] = text->text;
    if (auto* toggle = o->GetComponent<engine::Toggle>()) entry["isOn"] = toggle->isOn();
    engine::Vec2 p = o->GetTransform().AnchoredPosition();
    entry["anchoredPosition"] = {p.x, p.y};
    if (engine::Json rect = RectOf(o); !rect.is_null()) entry["rect"] = std::move(rect);
    out.push_back(std::move(entry));
    for (auto& child : o->Children()) Walk(child.get(), out);
}

}  // namespace

std::string DumpScene() {
    engine::Json all = engine::Json::array();
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
        for (auto& root : scene->Roots()) Walk(root.get(), all);
    return all.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

bool WriteSceneDump(const std::string& path) {
    return engine::files::WriteFile(path, DumpScene() + "\n");
}

}  // namespace app
