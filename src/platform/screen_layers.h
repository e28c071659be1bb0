#pragma once
// The one order of what is drawn over what, lowest first. Each names the draw layer of the
// roots that belong to it (engine::GameObject::SetDrawLayer); within a layer, tree order.
namespace platform {

enum class ScreenLayer : int {
    Game = 0,      ///< the screens and the field
    Hud = 1,       ///< score, coins and buttons over the field
    Banner = 2,    ///< a banner ad along the bottom edge
    Dialogs = 3,   ///< floating dialogs
    Pages = 4,     ///< the device's sheets and full-screen pages (test ads, store, share)
    Debugger = 5,  ///< the developer's mediation debugger, over everything
};

constexpr int DrawLayerOf(ScreenLayer layer) { return static_cast<int>(layer); }

}  // namespace platform
