/*
 * Gives UIDialog a getter and a setter that look up the UI root on each call; without a root,
 * reading gives null and writing does nothing.
 */
#include "app/ui_wiring.h"

#include "ui/ui_control.h"
#include "ui/ui_dialog.h"

namespace app {

void WireDialogs() {
    UIDialog::topDialog = []() -> UIDialog* {
        UIControl* root = UIControl::gUIControl.Get();
        return root ? root->mCurrentTopDialog.Get() : nullptr;
    };
    UIDialog::setTopDialog = [](UIDialog* top) {
        if (UIControl* root = UIControl::gUIControl.Get()) root->mCurrentTopDialog = top;
    };
}

}  // namespace app
