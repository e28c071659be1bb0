/*
 * Builds the loading screen's objects in code: a canvas with a background, a title, a percentage
 * text and a bar below it. The text is the link between the parts, since UILoadingScene and
 * LoadingBar are both given the same one, and LoadingBar sets the fill's width from what it reads
 * there.
 */
#include "app/loading_bar.h"
#include "app/scenes.h"
#include "app/ui_builder.h"
#include "ui/ui_loading_scene.h"

namespace app {

void BuildLoadingScene() {
    using namespace ui;
    GameObject* canvas = GameObject::Create("Canvas");
    // The position is half of the 720 x 1280 size and the pivot is the centre, so the canvas spans
    // from {0, 0} to {720, 1280}.
    canvas->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {360, 640}, {720, 1280});
    engine::Image* bg =
        Create(canvas, StretchDef{.name = "Background"})->AddComponent<engine::Image>();
    bg->color = Hex(0x1b1f3b);
    Create(canvas, LabelDef{.name = "Title",
                            .text = "Volley",
                            .position = {0, 120},
                            .size = {600, 160},
                            .fontSize = 110,
                            .bold = true});
    engine::Text* percent = Create(canvas, LabelDef{.name = "Loading",
                                                    .text = "0%",
                                                    .position = {0, -60},
                                                    .size = {400, 80},
                                                    .fontSize = 48,
                                                    .color = colors::kMuted});
    // The bar under the percentage fills as it counts.
    engine::Image* track = Create(canvas, PanelDef{.name = "Bar",
                                                   .position = {0, -130},
                                                   .size = {400, 20},
                                                   .color = Hex(0x2c3263),
                                                   .radius = 10});
    // Starts with no width; LoadingBar sets it from the percentage, keeping the height of 20.
    engine::Image* fill = Create(track->gameObject(), PanelDef{.name = "Fill",
                                                               .anchor = {0, 0.5f},
                                                               .size = {0, 20},
                                                               .color = colors::kAccent,
                                                               .radius = 10});
    auto* bar = track->gameObject()->AddComponent<LoadingBar>();
    bar->percent = percent;
    bar->fill = fill->gameObject();
    // Has to equal the track's width above: at "42%" the fill becomes 168 wide, and at "100%" it
    // just covers the track.
    bar->width = 400;
    auto* loader = canvas->AddComponent<UILoadingScene>();
    loader->uiLoading = percent;
}

}  // namespace app
