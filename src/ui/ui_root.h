#pragma once
// The UI root as the screens and dialogs see it: the canvas and screens it holds and the dialogs
// it opens, by its own names. UIControl is the root; it includes every dialog to open it, so a
// dialog reaches it through this face instead of including it.
#include "engine/component.h"
#include "engine/game_object.h"

class UIDialog;
class UIHome;
class UIGame;

class UIRoot {
  public:
    /// The root of the loaded main scene, or null.
    static UIRoot* Get() { return dynamic_cast<UIRoot*>(sRoot.Get()); }

    engine::Ref<engine::GameObject> canvas;
    engine::Ref<UIHome> uiHome;
    engine::Ref<UIGame> uiGame;
    engine::Ref<UIDialog> mCurrentTopDialog;

    virtual void ShowOption() = 0;
    virtual void ShowPause() = 0;
    virtual void ShowContinue() = 0;
    virtual void ShowRate() = 0;
    virtual void ShowNoStars() = 0;
    virtual void ShowGuide() = 0;
    virtual void ShowGetGift(int giftnum) = 0;
    virtual void OfferVideo() = 0;
    virtual void ControlGameMusic() = 0;

  protected:
    virtual ~UIRoot() = default;
    /// Set by the root when it awakes.
    static inline engine::Ref<engine::Component> sRoot;
};
