#pragma once
// The small floating dialogs: gift, guides, not enough coins, rating and the video tips.
#include <string>
#include <vector>

#include "engine/text.h"
#include "engine/toggle.h"
#include "ui/ui_dialog.h"

class UITipGetGift : public UIFloatDialog {
  public:
    engine::Ref<engine::GameObject> mGiftBulb;
    engine::Ref<engine::Text> mTipsNum;
    engine::Ref<engine::Text> mTipsDesc;

    void SetGiftText(int giftnum);
    void OKBtn();
    void BackKeyRule() override {}
};

class UITipGuide : public UIFloatDialog {};

class UITipPropsGuide : public UIFloatDialog {
  public:
    engine::Ref<engine::GameObject> mAddBall;
    engine::Ref<engine::GameObject> mDoubleLife;
    engine::Ref<engine::GameObject> mFaker;
    engine::Ref<engine::Text> uiTitle;

    void Init(const std::string& type);
};

class UITipNoStars : public UIFloatDialog {
  public:
    void WatchVideo();
};

class UITipRate : public UIFloatDialog {
  public:
    std::vector<engine::Ref<engine::Toggle>> mStars;
    bool init = false;

    void Init();
    void BeforeShow() override;
    void StarOne(bool isOn);
    void StarTow(bool isOn);
    void StarThree(bool isOn);
    void StarFour(bool isOn);
    void StarFive(bool isOn);
    void StarMark(int num);
};

class UITipVideoAddHints : public UIFloatDialog {
  public:
    void WatchVideo();
};

/// "Video ready": offered only while a rewarded video is loaded and may be watched, and it
/// withdraws itself once that is no longer so (the video was played, or went). Its OK button
/// plays the video, unless one has started since the tip was made (the hint offer starts its
/// own, and a menu-switch video may come with the tip).
class UITipVideoOpen : public UIFloatDialog {
  public:
    int mVideosAtOpen = 0;

    /// Whether the tip may be offered now: a video may be watched and one is loaded.
    static bool IsOffered();

    void Awake() override;
    void Update() override;
    void OKBtn();

  private:
    bool mWithdrawn = false;
};
class UITipVideoUnavailable : public UIFloatDialog {};
