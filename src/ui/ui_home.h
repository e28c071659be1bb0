#pragma once
// The title screen: the saved checkpoint, play, options and the video offer.
#include "engine/text.h"
#include "ui/ui_dialog.h"

class UIHome : public UIDialog {
  public:
    engine::Ref<engine::Text> mCheckpointText;

    void ShowGame();
    void ShowOption();
    void WatchAds();
    void DoClose() override;
    void BeforeShow() override;
};

/// A full screen with no behaviour of its own.
class UILevel : public UIDialog {
  public:
    void BackKeyRule() override {}
};
