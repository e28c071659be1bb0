/*
 * Serves as options and pause dialog in one: SetData picks the face, Start ties the two toggles to
 * the stored settings, and the buttons hand their work to the UI root, the share service or the
 * dialog's own close and jump.
 */
#include "ui/ui_option.h"

#include "core/data_setting.h"
#include "core/utils.h"
#include "engine/bind.h"
#include "engine/log.h"
#include "services/fb_sdk.h"
#include "ui/ui_game.h"
#include "ui/ui_home.h"
#include "ui/ui_root.h"

// An unknown state returns before any widget is touched, so the dialog keeps its previous face.
void UIOption::SetData(const std::string& state) {
    bool pause;
    if (state == "option")
        pause = false;
    else if (state == "pause")
        pause = true;
    else
        return;
    if (mTitle) mTitle->text = pause ? "Pause" : "Options";
    if (mContinueBtn) mContinueBtn->SetActive(pause);
    if (mBackHomeBtn) mBackHomeBtn->SetActive(pause);
}

void UIOption::Start() {
    DataSetting* setting = DataSetting::Instance();
    if (engine::Toggle* t = ToggleSound.Get()) {
        // The listener is attached first; if setting the value raises it, the handler merely
        // stores the same value again.
        t->onValueChanged.push_back(engine::Bind(this, &UIOption::ClickToggleSound));
        t->SetIsOn(setting->GetGameSound());
        engine::Log::Info(std::string("ToggleSound is ") + Utils::TrueFalse(t->isOn()));
    }
    if (engine::Toggle* t = ToggleMusic.Get()) {
        t->onValueChanged.push_back(engine::Bind(this, &UIOption::ClickToggleMusic));
        t->SetIsOn(setting->GetGameMusic());
        engine::Log::Info(std::string("ToggleMusic is ") + Utils::TrueFalse(t->isOn()));
    }
}

void UIOption::ClickToggleSound(bool isOn) { DataSetting::Instance()->SetGameSound(isOn); }

void UIOption::ClickToggleMusic(bool isOn) {
    DataSetting::Instance()->SetGameMusic(isOn);
    // The root is told after the setting is stored, so it can act on the new value.
    if (UIRoot* root = UIRoot::Get()) root->ControlGameMusic();
}

void UIOption::HowToPlay() {
    if (UIRoot* root = UIRoot::Get()) root->ShowGuide();
}

void UIOption::Share() {
    if (FBSdk* fb = FBSdk::Instance()) fb->Share();
}

void UIOption::ContinueGame() { Close(true); }

void UIOption::BackHome() {
    UIRoot* root = UIRoot::Get();
    if (!root) return;
    // The give-up callback has to be in place before the jump that is to run it.
    afterJumpToCallback = engine::Bind(root->uiGame.Get(), &UIGame::GameGiveUp);
    DoJumpTo(root->uiHome.Get());
}
