#include "app/ui_builder.h"

#include <algorithm>

#include "engine/scroll_rect.h"
#include "engine/texture.h"
#include "platform/page_parts.h"
#include "ui/scroll_page.h"

namespace app::ui {

Color Hex(unsigned rgb, float a) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
}

GameObject* Rect(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                 Vec2 size) {
    return platform::page::Create(parent, platform::page::BoxDef{name, anchor, position, size});
}

GameObject* Stretch(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return o;
}

engine::Image* Panel(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                     Vec2 size, Color color, float radius) {
    return platform::page::Create(
        parent, platform::page::PanelDef{name, anchor, position, size, color, radius});
}

engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text,
                    Vec2 anchor, Vec2 position, Vec2 size, float fontSize, Color color, bool bold) {
    return platform::page::Create(parent, platform::page::LabelDef{name, text, anchor, position,
                                                                   size, fontSize, color, bold});
}

UIButton* Button(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchor,
                 Vec2 position, Vec2 size, Color color, std::function<void()> onClick,
                 float fontSize) {
    engine::Image* bg = Panel(parent, name, anchor, position, size, color, size.y * 0.35f);
    GameObject* o = bg->gameObject();
    auto* button = o->AddComponent<UIButton>();
    if (onClick) button->AddListener(std::move(onClick));
    if (!label.empty())
        Label(o, "Label", label, {0.5f, 0.5f}, {0, 0}, size, fontSize, colors::kText, true);
    return button;
}

engine::Toggle* Switch(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position) {
    engine::Image* track = Panel(parent, name, anchor, position, {130, 64}, Hex(0x3a4070), 32);
    GameObject* o = track->gameObject();
    // The off knob lies under the "on" face, which covers it (and shows its own knob) while on.
    engine::Image* offKnob =
        Panel(o, "KnobOff", {0.5f, 0.5f}, {-33, 0}, {52, 52}, colors::kMuted, 26);
    offKnob->raycastTarget = false;
    engine::Image* on = Panel(o, "On", {0.5f, 0.5f}, {0, 0}, {130, 64}, colors::kAccent, 32);
    on->raycastTarget = false;
    engine::Image* knob =
        Panel(on->gameObject(), "Knob", {0.5f, 0.5f}, {33, 0}, {52, 52}, colors::kText, 26);
    knob->raycastTarget = false;
    auto* toggle = o->AddComponent<engine::Toggle>();
    toggle->graphic = on->gameObject();
    toggle->SetIsOnWithoutNotify(true);
    return toggle;
}

engine::Image* Picture(GameObject* parent, const std::string& name, const std::string& texture,
                       Vec2 anchor, Vec2 position, Vec2 size, Color tint) {
    auto* image = Rect(parent, name, anchor, position, size)->AddComponent<engine::Image>();
    image->sprite = engine::Sprite(engine::Textures::Get(texture));
    image->preserveAspect = true;
    image->color = tint;
    image->raycastTarget = false;
    return image;
}

Pager CreatePager(GameObject* parent, const PagerDef& def) {
    Pager pager;
    const int n = std::max(def.pages, 1);
    GameObject* view = Rect(parent, def.name, def.anchor, def.position, def.pageSize);
    auto* hit = view->AddComponent<engine::Image>();  // drags start anywhere on the view
    hit->color = {0, 0, 0, 0};
    GameObject* content = GameObject::Create("Content", view);
    content->GetTransform().SetLayout({0, 0}, {0, 0}, {0, 0}, {0, 0},
                                      {def.pageStride * (n - 1) + def.pageSize.x, def.pageSize.y});
    for (int i = 0; i < n; ++i) {
        GameObject* page = GameObject::Create("Page" + std::to_string(i), content);
        page->GetTransform().SetLayout({0, 0}, {0, 0}, {0, 0}, {def.pageStride * i, 0},
                                       def.pageSize);
        pager.pages.push_back(page);
    }
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->content = content;
    pager.scrollPage = view->AddComponent<ScrollPage>();
    // A dim dot a page; its lit face shows while the view rests on that page.
    for (int i = 0; i < n; ++i) {
        Vec2 at = def.dotsPosition + Vec2{(i - (n - 1) / 2.f) * def.dotSpacing, 0};
        engine::Image* dot =
            Panel(view, "Dot" + std::to_string(i), {0.5f, 0.5f}, at, {14, 14}, Hex(0x3a4070), 7);
        dot->raycastTarget = false;
        engine::Image* lit =
            Panel(dot->gameObject(), "Lit", {0.5f, 0.5f}, {0, 0}, {14, 14}, colors::kText, 7);
        lit->raycastTarget = false;
        lit->gameObject()->SetActive(i == 0);
        pager.scrollPage->ui_Toggle.emplace_back(lit->gameObject());
    }
    return pager;
}

}  // namespace app::ui
