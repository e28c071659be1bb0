#pragma once
// The options dialog from the home screen, and the same dialog as the pause dialog over a run.
#include <string>

#include "engine/text.h"
#include "engine/toggle.h"
#include "ui/ui_dialog.h"

class UIOption : public UIFloatDialog {
  public:
    engine::Ref<engine::Text> mTitle;
    engine::Ref<engine::Toggle> ToggleSound;
    engine::Ref<engine::Toggle> ToggleMusic;
    engine::Ref<engine::GameObject> mContinueBtn;
    engine::Ref<engine::GameObject> mBackHomeBtn;

    void Start() override;
    void SetData(const std::string& state);
    void ClickToggleSound(bool isOn);
    void ClickToggleMusic(bool isOn);
    void HowToPlay();
    /// Shares the game's link through the device's share sheet; a share grants nothing.
    void Share();
    void ContinueGame();
    void BackHome();
};
