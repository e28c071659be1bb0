#pragma once
// The quit dialog with a promotional picture: leave (the app goes to the background) or stay.
#include "promo/self_ad_dialog.h"

// Its tag is placed in the template and not changed here.
class SelfAdQuitDialog : public SelfAdDialog {
  public:
    Callback<> exitCb;  // sends the app to the background; handed in by whoever opens the dialog
    engine::Ref<engine::GameObject> uiChild;  // the visible content, hidden while the picture loads

    /// Hides the content, loads the picture, then shows the dialog; cb runs once it has closed.
    void ShowQuitDialog(Callback<> cb);
    void OnExitBtn();
    void onCancelBtn();

  private:
    engine::Task LoadPicture();
};
