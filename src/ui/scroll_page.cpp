/*
 * Spreads the content's active children evenly over positions 0 to 1 and, outside a drag, eases
 * the view towards targethorizontal. That target is chosen when a drag ends, when the number of
 * pages changes, or by SetCurrentPage. The indicators follow the target, not the moving position.
 */
#include "ui/scroll_page.h"

#include <algorithm>
#include <cmath>

#include "engine/bind.h"
#include "engine/game_object.h"
#include "engine/time.h"

void ScrollPage::FindScrollRect() {
    rect = gameObject()->GetComponent<engine::ScrollRect>();
    // Start and SetCurrentPage both come here; mHooked keeps the handlers from being added twice.
    if (rect && !mHooked) {
        rect->onBeginDrag.push_back(engine::Bind(this, &ScrollPage::OnBeginDrag));
        rect->onEndDrag.push_back(engine::Bind(this, &ScrollPage::OnEndDrag));
        mHooked = true;
    }
}

void ScrollPage::Start() {
    FindScrollRect();
    startime = engine::Time::time;
}

float ScrollPage::Horizontal() const { return rect ? rect->normalizedPosition().x : 0; }

void ScrollPage::Update() {
    if (engine::Time::time - startime < delay || !rect) return;
    UpdatePages();
    float x = Horizontal();
    if (!isDrag && !pages.empty()) {
        // Capped at 1 so a long frame lands on the target instead of overshooting: with smooting
        // 8, a 0.25 s frame gives 2, cut to 1.
        float t = std::min(1.f, engine::Time::deltaTime * smooting);
        x += (targethorizontal - x) * t;
    }
    x = std::clamp(x, 0.f, 1.f);
    rect->SetNormalizedPosition({x, rect->normalizedPosition().y});
    UpdateTogglesState();
}

void ScrollPage::UpdatePages() {
    if (!rect || !rect->content) return;
    size_t n = 0;
    for (const auto& child : rect->content->Children())
        if (child->ActiveSelf() && !child->IsDestroyed()) ++n;
    // Positions depend only on the count, so an equal count needs no rebuild; 3 pages give 0, 0.5
    // and 1.
    if (n == pages.size()) return;
    if (n != 0) {
        pages.clear();
        for (size_t j = 0; j < n; ++j)
            pages.push_back(n == 1 ? 0.f : static_cast<float>(j) / static_cast<float>(n - 1));
    }
    OnEndDrag();
}

void ScrollPage::OnBeginDrag() { isDrag = true; }

void ScrollPage::OnEndDrag() {
    isDrag = false;
    if (pages.empty()) return;
    float x = Horizontal();
    size_t nearest = 0;
    for (size_t i = 1; i < pages.size(); ++i)
        if (std::fabs(pages[i] - x) < std::fabs(pages[nearest] - x))
            nearest = i;  // ties: the lower index
    targethorizontal = pages[nearest];
}

void ScrollPage::UpdateTogglesState() {
    for (auto& toggle : ui_Toggle)
        if (toggle) toggle->SetActive(false);
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == targethorizontal) {
            if (i < ui_Toggle.size() && ui_Toggle[i]) ui_Toggle[i]->SetActive(true);
            return;
        }
}

void ScrollPage::SetCurrentPage(int index) {
    FindScrollRect();
    // Fills pages in case no Update has run yet. It can also move the target to the nearest page,
    // so the requested page is set after it.
    UpdatePages();
    if (pages.empty() || index < 0) return;
    targethorizontal = pages[std::min(static_cast<size_t>(index), pages.size() - 1)];
}
