#pragma once
// The parts the scenes and templates are built from. Each part is a definition with named
// members and defaults, and one Create:
//   ButtonDef def;
//   def.name = "BtnPlay";
//   def.label = "Play";
//   def.onClick = engine::Bind(home, &UIHome::ShowGame);
//   Create(content, def);
// A part is centred on anchor (0..1 of its parent) + position.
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

/// An empty object with a rect.
struct RectDef {
    std::string name;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{0, 0};
};

/// An empty object that fills its whole parent.
struct StretchDef {
    std::string name;
};

/// A rounded box of colour.
struct PanelDef {
    std::string name;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{0, 0};
    Color color = colors::kPanel;
    float radius = 24;
    bool raycastTarget = true;
};

/// Words that let touches through.
struct LabelDef {
    std::string name;
    std::string text;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{0, 0};
    float fontSize = 30;
    Color color = colors::kText;
    bool bold = false;
    engine::HorizontalAlign align = engine::HorizontalAlign::Center;
    bool wrap = false;
};

/// A rounded button with a bold label (the child "Label", none while label is empty).
struct ButtonDef {
    std::string name;
    std::string label;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{0, 0};
    Color color = colors::kAccent;
    float fontSize = 40;
    std::function<void()> onClick;
};

/// A switch: a track with a knob that moves to the right while on.
struct SwitchDef {
    std::string name;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
};

/// A registered texture shown whole inside its rect; touches pass unless raycastTarget.
struct PictureDef {
    std::string name;
    std::string texture;
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{0, 0};
    Color tint{1, 1, 1, 1};
    bool raycastTarget = false;
};

/// A vertical scroll view whose rows stack from the top of its content.
struct ListDef {
    std::string name = "List";
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{0, 0};
    float spacing = 16;  // between rows
};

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

GameObject* Create(GameObject* parent, const RectDef& def);
GameObject* Create(GameObject* parent, const StretchDef& def);
engine::Image* Create(GameObject* parent, const PanelDef& def);
engine::Text* Create(GameObject* parent, const LabelDef& def);
UIButton* Create(GameObject* parent, const ButtonDef& def);
engine::Toggle* Create(GameObject* parent, const SwitchDef& def);
engine::Image* Create(GameObject* parent, const PictureDef& def);
/// Returns the list's content, where the rows go.
GameObject* Create(GameObject* parent, const ListDef& def);
/// The view, its content of empty pages, the indicators, and the ScrollPage that ties them.
Pager Create(GameObject* parent, const PagerDef& def);

}  // namespace app::ui
