#include "platform/page_parts.h"

namespace platform::page {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

GameObject* Box(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().SetLayout(anchor, anchor, {0.5f, 0.5f}, position, size);
    return o;
}

engine::Image* Panel(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                     Vec2 size, Color color, float radius) {
    auto* image = Box(parent, name, anchor, position, size)->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = radius;
    return image;
}

engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text,
                    Vec2 anchor, Vec2 position, Vec2 size, float fontSize, Color color, bool bold) {
    auto* label = Box(parent, name, anchor, position, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->raycastTarget = false;
    return label;
}

engine::Button* Button(GameObject* parent, const std::string& name, const std::string& text,
                       Vec2 anchor, Vec2 position, Vec2 size, Color face, Color ink, float radius,
                       float fontSize) {
    engine::Image* image = Panel(parent, name, anchor, position, size, face, size.y * radius);
    Label(image->gameObject(), "Label", text, {0.5f, 0.5f}, {0, 0}, size, size.y * fontSize, ink,
          true);
    return image->gameObject()->AddComponent<engine::Button>();
}

}  // namespace platform::page
