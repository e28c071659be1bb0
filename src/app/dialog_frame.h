#pragma once
// What the floating dialogs' templates share: the frame, the close button, the coins line.
#include "app/ui_builder.h"
#include "engine/bind.h"
#include "engine/tween_animation.h"

namespace app::ui {

/// Every floating dialog: the root is the panel itself, so its controls are its direct children
/// ("UIContinue/BtnRetry"). Behind the panel a dim layer, larger than the screen even while
/// the panel pops in from a smaller scale, takes the touches meant for what lies below.
template <class T>
GameObject* DialogFrame(GameObject& root, T*& dialog, Vec2 size) {
    Vec2 half{size.x / 2 / 720, size.y / 2 / 1280};
    root.GetTransform().SetLayout(Vec2{0.5f, 0.5f} - half, Vec2{0.5f, 0.5f} + half, {0.5f, 0.5f},
                                  {0, 0}, {0, 0});
    dialog = root.AddComponent<T>();
    Create(&root,
           PanelDef{.name = "Dim", .size = {2400, 3200}, .color = colors::kDim, .radius = 0});
    engine::Image* panel =
        Create(&root, StretchDef{.name = "Panel"})->AddComponent<engine::Image>();
    panel->color = colors::kPanel;
    panel->cornerRadius = 36;
    auto* pop = root.AddComponent<engine::TweenAnimation>();
    pop->property = engine::TweenProperty::Scale;
    pop->from = Vec2{0.6f, 0.6f};
    pop->to = {1, 1};
    pop->duration = 0.22f;
    pop->ease = engine::Ease::OutBack;
    dialog->anims.emplace_back(pop);
    return &root;
}

/// The X in the panel's corner: closes the dialog with its animation.
template <class T>
void CloseButton(GameObject* panel, T* dialog) {
    Create(panel, ButtonDef{.name = "BtnClose",
                            .label = "X",
                            .anchor = {1, 1},
                            .position = {-46, -46},
                            .size = {64, 64},
                            .color = Hex(0x3a4070),
                            .fontSize = 32,
                            .onClick = engine::Bind(dialog, &T::Close, true)});
}

/// The player's coins, shown beside a price.
void CoinsLine(GameObject* panel, Vec2 position);

}  // namespace app::ui

namespace app {
/// The tips' templates: how to play, pick-ups, ratings, videos; registered with the dialogs.
void RegisterTipTemplates();
}  // namespace app
