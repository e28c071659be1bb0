#pragma once
// Snaps a horizontal scroll view to whole pages (its content's active children) and lights the
// indicator of the page it rests on.
#include <vector>

#include "engine/scroll_rect.h"

class ScrollPage : public engine::Component {
  public:
    engine::Ref<engine::ScrollRect> rect;
    std::vector<float> pages;  // normalised horizontal position of each page
    std::vector<engine::Ref<engine::GameObject>> ui_Point;  // not used
    float smooting = 8;
    float targethorizontal = 0;
    bool isDrag = false;
    double startime = 0;
    float delay = 0.1f;
    std::vector<engine::Ref<engine::GameObject>> ui_Toggle;  // one indicator per page

    void Start() override;
    void Update() override;

    void UpdatePages();
    void UpdateTogglesState();
    void SetCurrentPage(int index);
    void OnBeginDrag();
    void OnEndDrag();

  private:
    void FindScrollRect();
    float Horizontal() const;
    bool mHooked = false;
};
