// Page snapping on a horizontal scroll view: pages from the content's active children, the snap
// on release, the lit indicator and the page set from code.
#include "ui/scroll_page.h"

#include "engine/game_object.h"
#include "engine/time.h"
#include "support/engine_fixture.h"

namespace {

struct ScrollPageTest : EngineTest {
    engine::ScrollRect* scroll = nullptr;
    ScrollPage* pager = nullptr;
    std::vector<engine::GameObject*> pages, dots;

    void Build(int n) {
        auto* view = engine::GameObject::Create("Pager");
        view->GetTransform().SetLayout({0, 0}, {0, 0}, {0, 0}, {0, 0}, {720, 400});
        auto* content = engine::GameObject::Create("Content", view);
        content->GetTransform().SetLayout({0, 0}, {0, 0}, {0, 0}, {0, 0}, {720.f * n, 400});
        for (int i = 0; i < n; ++i) {
            auto* page = engine::GameObject::Create("Page" + std::to_string(i), content);
            page->GetTransform().SetLayout({0, 0}, {0, 0}, {0, 0}, {720.f * i, 0}, {720, 400});
            pages.push_back(page);
        }
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->content = content;
        pager = view->AddComponent<ScrollPage>();
        for (int i = 0; i < n; ++i) {
            dots.push_back(engine::GameObject::Create("Dot" + std::to_string(i), view));
            pager->ui_Toggle.emplace_back(dots.back());
        }
    }
    float X() const { return scroll->normalizedPosition().x; }
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (auto* d : dots) lit.push_back(d->ActiveSelf());
        return lit;
    }
    /// A drag the way the scroll view reports it: begin, the content moved, end.
    void DragTo(float x) {
        engine::PointerEvent e{};
        scroll->OnBeginDrag(e);
        scroll->SetNormalizedPosition({x, 0});
        scroll->OnEndDrag(e);
    }
};

TEST_F(ScrollPageTest, FourPagesLieAtThirdsAndAReleaseSnapsToTheNearest) {
    Build(4);
    Frames(10);  // past the start-up delay
    EXPECT_EQ(pager->pages, (std::vector<float>{0, 1.f / 3, 2.f / 3, 1}));
    DragTo(0.4f);
    EXPECT_FLOAT_EQ(pager->targethorizontal, 1.f / 3);
    Frames(1);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, true, false, false}));
    EXPECT_GT(X(), 1.f / 3);  // eases towards the page, about 13 % of the way a frame
    EXPECT_LT(X(), 0.4f);
    Frames(120);
    EXPECT_NEAR(X(), 1.f / 3, 1e-3);
    // A tie goes to the lower page; a page that goes away rebuilds the pages and snaps again.
    DragTo(0.5f);
    EXPECT_FLOAT_EQ(pager->targethorizontal, 1.f / 3);
    pages[3]->SetActive(false);
    Frames(1);
    EXPECT_EQ(pager->pages, (std::vector<float>{0, 0.5f, 1}));
}

TEST_F(ScrollPageTest, SetCurrentPageIsCappedAtTheLastPageAndDoesNothingWithoutPages) {
    Build(3);
    pager->SetCurrentPage(7);
    EXPECT_FLOAT_EQ(pager->targethorizontal, 1);
    Frames(120);
    EXPECT_NEAR(X(), 1, 1e-3);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, true}));

    for (auto* p : pages) p->SetActive(false);
    pager->pages.clear();
    pager->targethorizontal = 0.25f;
    pager->SetCurrentPage(1);
    pager->OnEndDrag();
    EXPECT_FLOAT_EQ(pager->targethorizontal, 0.25f);
}

}  // namespace
