/*
 * Builds page parts on top of one another: a box is a laid-out object, panels and labels add one
 * component to a box, and a button is a panel with a label child and a click component. Layout is
 * therefore set in one place, the box version.
 */
#include "platform/page_parts.h"

namespace platform::page {

using engine::GameObject;

GameObject* Create(GameObject* parent, const BoxDef& def) {
    GameObject* o = GameObject::Create(def.name, parent);
    // Both anchors are the same point, so size is the real size and does not stretch with the
    // parent.
    o->GetTransform().SetLayout(def.anchor, def.anchor, {0.5f, 0.5f}, def.position, def.size);
    return o;
}

engine::Image* Create(GameObject* parent, const PanelDef& def) {
    auto* image = Create(parent, BoxDef{def.name, def.anchor, def.position, def.size})
                      ->AddComponent<engine::Image>();
    image->color = def.color;
    image->cornerRadius = def.radius;
    return image;
}

engine::Text* Create(GameObject* parent, const LabelDef& def) {
    auto* label = Create(parent, BoxDef{def.name, def.anchor, def.position, def.size})
                      ->AddComponent<engine::Text>();
    label->text = def.text;
    label->fontSize = def.fontSize;
    label->color = def.color;
    label->bold = def.bold;
    label->horizontalAlign = def.align;
    label->wrap = def.wrap;
    // Otherwise a button's label would catch the touches meant for the face under it.
    label->raycastTarget = false;
    return label;
}

engine::Button* Create(GameObject* parent, const ButtonDef& def) {
    // Radius and font size scale with the height: at 96 high the defaults give a radius of 48,
    // fully round ends, and a font size of about 40.
    const float h = def.size.y;
    GameObject* o = Create(parent, PanelDef{.name = def.name,
                                            .anchor = def.anchor,
                                            .position = def.position,
                                            .size = def.size,
                                            .color = def.face,
                                            .radius = h * def.radius})
                        ->gameObject();
    // Anchor and position keep their defaults, which centres the label on the face.
    Create(o, LabelDef{.name = "Label",
                       .text = def.text,
                       .size = def.size,
                       .fontSize = h * def.fontSize,
                       .color = def.ink,
                       .bold = true});
    auto* button = o->AddComponent<engine::Button>();
    if (def.onClick) button->AddListener(def.onClick);
    return button;
}

}  // namespace platform::page
