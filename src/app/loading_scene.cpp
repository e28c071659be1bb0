#include "app/scenes.h"
#include "app/ui_builder.h"
#include "ui/ui_loading_scene.h"

namespace app {

void BuildLoadingScene() {
    using namespace ui;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {360, 640}, {720, 1280});
    engine::Image* bg = Stretch(canvas, "Background")->AddComponent<engine::Image>();
    bg->color = Hex(0x1b1f3b);
    Label(canvas, "Title", "Volley", {0.5f, 0.5f}, {0, 120}, {600, 160}, 110, colors::kText, true);
    engine::Text* percent = Label(canvas, "Loading", "0%", {0.5f, 0.5f}, {0, -60}, {400, 80}, 48, colors::kMuted);
    auto* loader = canvas->AddComponent<UILoadingScene>();
    loader->uiLoading = percent;
}

}  // namespace app
