#pragma once
// The pieces the emulated device's own pages are built from: the store page, the share sheet
// and the test ads. Each part is a definition with named members and one Create:
//   page::Create(bar, page::LabelDef{.name = "Title", .text = "Store", .size = {300, 80}});
// A part is centred on anchor (0..1 of its parent) + position.
#include <functional>
#include <string>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/text.h"

namespace platform::page {

/// An empty object.
struct BoxDef {
    std::string name;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
};

/// A box filled with color, its corners rounded by radius.
struct PanelDef {
    std::string name;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Color color{1, 1, 1, 1};
    float radius = 0;
};

/// Words that let touches through to what is under them.
struct LabelDef {
    std::string name;
    std::string text;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    float fontSize = 30;
    engine::Color color{1, 1, 1, 1};
    bool bold = false;
    engine::HorizontalAlign align = engine::HorizontalAlign::Center;
    bool wrap = false;
};

/// A rounded face with a bold label (the child "Label").
struct ButtonDef {
    std::string name;
    std::string text;
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    engine::Vec2 size{0, 0};
    engine::Color face{1, 1, 1, 1};
    engine::Color ink{0, 0, 0, 1};
    float radius = 0.5f;     // of the height
    float fontSize = 0.42f;  // of the height
    std::function<void()> onClick;
};

engine::GameObject* Create(engine::GameObject* parent, const BoxDef& def);
engine::Image* Create(engine::GameObject* parent, const PanelDef& def);
engine::Text* Create(engine::GameObject* parent, const LabelDef& def);
engine::Button* Create(engine::GameObject* parent, const ButtonDef& def);

}  // namespace platform::page
