#pragma once
// The UI root: starts the app's services in order, owns the canvas every dialog lives under,
// shows the home screen, forwards app pause and resume, and opens every floating dialog.
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "ui/ui_root.h"

class UIDialog;
class UIHome;
class UIGame;
class UIOption;
class UIContinue;
class UIMore;
class UITipGetGift;
class UITipGuide;
class UITipPropsGuide;
class UITipNoStars;
class UITipRate;
class UITipVideoOpen;
class UITipVideoUnavailable;

class UIControl : public engine::Component, public UIRoot {
  public:
    static inline engine::Ref<UIControl> gUIControl;

    // canvas, uiHome, uiGame and mCurrentTopDialog are held by the UIRoot face.
    int mBallSpeed = 8;
    engine::Ref<UIOption> uiOption;
    engine::Ref<UIContinue> uiContinue;
    engine::Ref<UIMore> uiMore;
    engine::Ref<UITipGetGift> uiGetGift;
    engine::Ref<UITipGuide> uiGuide;
    engine::Ref<UITipPropsGuide> uiPropsGuide;
    engine::Ref<UITipNoStars> uiNoStars;
    engine::Ref<UITipRate> uiRate;
    engine::Ref<UITipVideoOpen> uiVideoOpen;
    engine::Ref<UITipVideoUnavailable> uiVideoUnavailable;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void ShowOption() override;
    void ShowPause() override;
    void ShowContinue() override;
    void ShowRate() override;
    void ShowNoStars() override;
    void ShowGuide() override;
    void ShowPropsGuide(const std::string& type);
    void ShowGetGift(int giftnum) override;
    void ShowMore();
    void ShowVideoOpen();
    void ShowVideoUnavailable();
    /// The video offer of the home screen, the continue dialog and the not-enough-coins tip:
    /// on the device only, the video tip while a video may be watched and one is loaded, else
    /// the no-video tip.
    void OfferVideo() override;

    void ShowBrickBreakEffect(engine::Vec2 position, engine::Color color);
    void ShowAddBallBreakEffect(engine::Vec2 position);
    void ShowAddCoinBreakEffect(engine::Vec2 position);
    void ControlGameMusic() override;

  private:
    template <class T>
    T* OpenDialog(engine::Ref<T>& field, const char* templ);
    /// Where break effects play: the game's field.
    engine::GameObject* EffectParent() const;
    /// A full-screen device page (an ad, the share sheet, the store) stops play under it.
    void OnDeviceScreen(bool fullScreen);
    int mDeviceScreenListener = 0;
};
