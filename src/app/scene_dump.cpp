#include "app/scene_dump.h"

#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/json_record.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/toggle.h"

namespace app {
namespace {

void Walk(engine::GameObject* o, engine::Json& out) {
    if (!o->ActiveSelf()) return;
    engine::Json entry = engine::Json::object();
    entry["path"] = o->Path();
    entry["name"] = o->Name();
    if (auto* text = o->GetComponent<engine::Text>()) entry["text"] = text->text;
    if (auto* toggle = o->GetComponent<engine::Toggle>()) entry["isOn"] = toggle->isOn();
    engine::Vec2 p = o->GetTransform().AnchoredPosition();
    entry["anchoredPosition"] = {p.x, p.y};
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
