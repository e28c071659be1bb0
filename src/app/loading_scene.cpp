#include "app/loading_bar.h"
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
    engine::Text* percent =
        Label(canvas, "Loading", "0%", {0.5f, 0.5f}, {0, -60}, {400, 80}, 48, colors::kMuted);
    // The bar under the percentage fills as it counts.
    engine::Image* track =
        Panel(canvas, "Bar", {0.5f, 0.5f}, {0, -130}, {400, 20}, Hex(0x2c3263), 10);
    engine::Image* fill =
        Panel(track->gameObject(), "Fill", {0, 0.5f}, {0, 0}, {0, 20}, colors::kAccent, 10);
    auto* bar = track->gameObject()->AddComponent<LoadingBar>();
    bar->percent = percent;
    bar->fill = fill->gameObject();
    bar->width = 400;
    auto* loader = canvas->AddComponent<UILoadingScene>();
    loader->uiLoading = percent;
}

}  // namespace app
