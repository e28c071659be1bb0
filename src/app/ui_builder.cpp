/*
 * Turns plain definitions into engine objects under a given parent. The simple parts go through
 * the page helpers or straight to the engine, and the larger ones are composed from them: a button
 * is a panel with a label, a switch is four panels under a Toggle, a pager is a view, a content
 * strip, pages and dots. Each Create returns the piece its caller goes on to use, which for a list
 * is the inner content and not the outer view. Parents are made before their children, since a
 * child's anchor and position are relative to its parent.
 */
#include "app/ui_builder.h"

#include <algorithm>

#include "engine/scroll_rect.h"
#include "engine/texture.h"
#include "platform/page_parts.h"
#include "ui/scroll_page.h"
#include "ui/vertical_list_layout.h"

namespace app::ui {

namespace page = platform::page;

// Takes 0xRRGGBB: 0x3a4070 splits into 58, 64 and 112, which become about 0.23, 0.25 and 0.44.
// Bits above the low 24 are masked off, so alpha comes from a alone.
Color Hex(unsigned rgb, float a) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
}

GameObject* Create(GameObject* parent, const RectDef& def) {
    return page::Create(parent, page::BoxDef{def.name, def.anchor, def.position, def.size});
}

GameObject* Create(GameObject* parent, const StretchDef& def) {
    GameObject* o = GameObject::Create(def.name, parent);
    // The anchors sit on the parent's opposite corners with no extra size, so the rect keeps
    // filling the parent when that is resized.
    o->GetTransform().SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return o;
}

engine::Image* Create(GameObject* parent, const PanelDef& def) {
    // The values are passed by position, so their order has to match the members of
    // page::PanelDef.
    engine::Image* image = page::Create(parent, page::PanelDef{def.name, def.anchor, def.position,
                                                               def.size, def.color, def.radius});
    // The flag is not among the values handed to the page helper, so it is set on the image that
    // comes back.
    image->raycastTarget = def.raycastTarget;
    return image;
}

engine::Text* Create(GameObject* parent, const LabelDef& def) {
    return page::Create(
        parent, page::LabelDef{def.name, def.text, def.anchor, def.position, def.size, def.fontSize,
                               def.color, def.bold, def.align, def.wrap});
}

UIButton* Create(GameObject* parent, const ButtonDef& def) {
    // The corner radius follows the height: a button 100 high gets corners of 35.
    GameObject* o = Create(parent, PanelDef{.name = def.name,
                                            .anchor = def.anchor,
                                            .position = def.position,
                                            .size = def.size,
                                            .color = def.color,
                                            .radius = def.size.y * 0.35f})
                        ->gameObject();
    auto* button = o->AddComponent<UIButton>();
    // Calling an empty std::function throws, so a button without an onClick gets no listener.
    if (def.onClick) button->AddListener(def.onClick);
    if (!def.label.empty())
        Create(o, LabelDef{.name = "Label",
                           .text = def.label,
                           .size = def.size,
                           .fontSize = def.fontSize,
                           .bold = true});
    return button;
}

engine::Toggle* Create(GameObject* parent, const SwitchDef& def) {
    // The knobs are discs 52 across, 33 to either side of the centre: 65 - 33 - 26 leaves a gap of
    // 6 at the end of the track, equal to the (64 - 52) / 2 above and below.
    const Vec2 size{130, 64}, knob{52, 52};
    GameObject* o = Create(parent, PanelDef{.name = def.name,
                                            .anchor = def.anchor,
                                            .position = def.position,
                                            .size = size,
                                            .color = Hex(0x3a4070),
                                            .radius = 32})
                        ->gameObject();
    // The off knob lies under the "on" face, which covers it (and shows its own knob) while on.
    Create(o, PanelDef{.name = "KnobOff",
                       .position = {-33, 0},
                       .size = knob,
                       .color = colors::kMuted,
                       .radius = 26,
                       .raycastTarget = false});
    // This face and both knobs let touches through, which leaves the track as the one panel that
    // receives them.
    GameObject* on = Create(o, PanelDef{.name = "On",
                                        .size = size,
                                        .color = colors::kAccent,
                                        .radius = 32,
                                        .raycastTarget = false})
                         ->gameObject();
    Create(on, PanelDef{.name = "Knob",
                        .position = {33, 0},
                        .size = knob,
                        .color = colors::kText,
                        .radius = 26,
                        .raycastTarget = false});
    auto* toggle = o->AddComponent<engine::Toggle>();
    toggle->graphic = on;
    // The switch starts on whatever a stored setting says, so the caller sets the real state
    // afterwards.
    toggle->SetIsOnWithoutNotify(true);
    return toggle;
}

engine::Image* Create(GameObject* parent, const PictureDef& def) {
    auto* image = Create(parent, RectDef{def.name, def.anchor, def.position, def.size})
                      ->AddComponent<engine::Image>();
    image->sprite = engine::Sprite(engine::Textures::Get(def.texture));
    image->preserveAspect = true;
    image->color = def.tint;
    image->raycastTarget = def.raycastTarget;
    return image;
}

GameObject* Create(GameObject* parent, const ListDef& def) {
    GameObject* view = Create(parent, RectDef{def.name, def.anchor, def.position, def.size});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    auto* hit = view->AddComponent<engine::Image>();  // drags start anywhere on the list
    // Alpha 0 keeps the image unseen, yet it still gives touches something to hit.
    hit->color = {0, 0, 0, 0};
    GameObject* content = GameObject::Create("Content", view);
    // Anchored along the view's top edge with the pivot on it: the content is as wide as the view,
    // and added height extends downwards.
    content->GetTransform().SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    content->AddComponent<VerticalListLayout>()->spacing = def.spacing;
    scroll->content = content;
    return content;
}

Pager Create(GameObject* parent, const PagerDef& def) {
    Pager pager;
    // A count of 0 or less still builds one page, so pages is not empty and the width below stays
    // positive.
    const int n = std::max(def.pages, 1);
    GameObject* view = Create(parent, RectDef{def.name, def.anchor, def.position, def.pageSize});
    auto* hit = view->AddComponent<engine::Image>();  // drags start anywhere on the view
    hit->color = {0, 0, 0, 0};
    GameObject* content = GameObject::Create("Content", view);
    // Reaches from the first page's left edge to the last one's right edge: 3 pages with the
    // default stride and size give 720 * 2 + 640 = 2080.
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
        // The dots are centred as a row: with a spacing of 30, three stand at -30, 0 and 30, and
        // two at -15 and 15. Dividing by 2.f keeps the half step for even counts.
        const std::string name = "Dot" + std::to_string(i);
        GameObject* dot =
            Create(view, PanelDef{.name = name,
                                  .position = def.dotsPosition +
                                              Vec2{(i - (n - 1) / 2.f) * def.dotSpacing, 0},
                                  .size = {14, 14},
                                  .color = Hex(0x3a4070),
                                  .radius = 7,
                                  .raycastTarget = false})
                ->gameObject();
        GameObject* lit = Create(dot, PanelDef{.name = "Lit",
                                               .size = {14, 14},
                                               .color = colors::kText,
                                               .radius = 7,
                                               .raycastTarget = false})
                              ->gameObject();
        lit->SetActive(i == 0);
        // Added in page order, so the index of an entry is the index of its page.
        pager.scrollPage->ui_Toggle.emplace_back(lit);
    }
    return pager;
}

}  // namespace app::ui
