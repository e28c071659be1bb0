#pragma once
// The pieces the emulated device's own pages are built from: the store page, the share sheet
// and the test ads. Plain engine UI objects laid out by anchor, position and size.
#include <string>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "engine/text.h"

namespace platform::page {

/// An empty object centred on anchor + position.
engine::GameObject* Box(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                        engine::Vec2 position, engine::Vec2 size);
/// A box filled with color, its corners rounded by radius.
engine::Image* Panel(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                     engine::Vec2 position, engine::Vec2 size, engine::Color color, float radius);
/// Words that let touches through to what is under them.
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size, float fontSize,
                    engine::Color color, bool bold = false);
/// A rounded face with a bold label (the child "Label"); radius and font size are fractions of
/// its height.
engine::Button* Button(engine::GameObject* parent, const std::string& name, const std::string& text,
                       engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                       engine::Color face, engine::Color ink, float radius = 0.5f,
                       float fontSize = 0.42f);

}  // namespace platform::page
