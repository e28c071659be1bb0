/*
 * Keeps the content hidden until LoadAdPicture has finished; on exit it asks for the close first
 * and then runs exitCb.
 */
#include "promo/self_ad_quit_dialog.h"

void SelfAdQuitDialog::ShowQuitDialog(Callback<> cb) {
    closeCb = std::move(cb);
    if (uiChild) uiChild->SetActive(false);
    StartCoroutine(LoadPicture());
}

engine::Task SelfAdQuitDialog::LoadPicture() {
    co_await LoadAdPicture();
    if (uiChild) uiChild->SetActive(true);
    Show(true);
}

void SelfAdQuitDialog::OnExitBtn() {
    Close(true);
    Invoke(exitCb);
}

void SelfAdQuitDialog::onCancelBtn() { Close(true); }
