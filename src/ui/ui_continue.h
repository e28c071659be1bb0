#pragma once
// Shown when a run is lost: continue for 30 coins, retry, go home, or watch a video.
#include "ui/ui_dialog.h"

class UIContinue : public UIFloatDialog {
  public:
    static constexpr int kContinueCost = 30;

    void Continue();
    void Retry();
    void BackHome();
    void FreeVideo();
    void BackKeyRule() override {}
};

/// The plain quit confirmation.
class UIQuitWindow : public UIFloatDialog {
  public:
    void Exit();
};
