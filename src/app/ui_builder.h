#pragma once
// Small helpers the scene and template builders use to lay out UI objects.
#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "ui/ui_button.h"

class ScrollPage;

namespace app::ui {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

Color Hex(unsigned rgb, float a = 1);

namespace colors {
inline const Color kText = {0.96f, 0.97f, 1, 1};
inline const Color kMuted = {0.70f, 0.73f, 0.88f, 1};
inline const Color kPanel = {0.15f, 0.17f, 0.32f, 1};
inline const Color kDim = {0.02f, 0.03f, 0.08f, 0.72f};
inline const Color kAccent = {0.36f, 0.84f, 0.55f, 1};
inline const Color kWarm = {0.98f, 0.66f, 0.20f, 1};
inline const Color kDanger = {0.94f, 0.34f, 0.42f, 1};
inline const Color kBlue = {0.33f, 0.52f, 0.95f, 1};
}  // namespace colors

/// An object with a rect: anchored at anchor (0..1 of the parent), pivot at its centre.
GameObject* Rect(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                 Vec2 size);
/// Fills the whole parent.
GameObject* Stretch(GameObject* parent, const std::string& name);
engine::Image* Panel(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                     Vec2 size, Color color, float radius = 24);
engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text,
                    Vec2 anchor, Vec2 position, Vec2 size, float fontSize,
                    Color color = colors::kText, bool bold = false);
/// A rounded button with a label; the handler runs on click.
UIButton* Button(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchor,
                 Vec2 position, Vec2 size, Color color, std::function<void()> onClick,
                 float fontSize = 40);
/// A switch: a track with a knob that moves to the right while on.
engine::Toggle* Switch(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position);
engine::Image* Picture(GameObject* parent, const std::string& name, const std::string& texture,
                       Vec2 anchor, Vec2 position, Vec2 size, Color tint = {1, 1, 1, 1});

/// A horizontal scroll view of pages that snaps to whole pages, with one indicator a page.
struct PagerDef {
    std::string name = "Pages";
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 pageSize{640, 600};  // the view shows one page
    // From one page's left edge to the next. Nothing clips, so a screen's width keeps the pages
    // beside the current one off the screen.
    float pageStride = 720;
    int pages = 1;
    Vec2 dotsPosition{0, -320};  // from the view's centre
    float dotSpacing = 30;
};

struct Pager {
    ScrollPage* scrollPage = nullptr;
    std::vector<GameObject*> pages;  // each the size of a page, in order; add its parts to it
};

/// The view, its content of empty pages, the indicators, and the ScrollPage that ties them.
Pager CreatePager(GameObject* parent, const PagerDef& def);

}  // namespace app::ui
