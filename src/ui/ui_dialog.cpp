/*
 * Drives dialogs through show and close with coroutines that play the entry animations one at a
 * time, then run one-shot callbacks and overridable hooks. A plain close ends by showing the son
 * or parent screen, while a jump ends by running a stored callback that opens its target. Floating
 * dialogs sign in with the current top dialog when shown, sign out when they leave, and are
 * destroyed instead of hidden. The root's mCurrentTopDialog is the shared state that links them.
 */
#include "ui/ui_dialog.h"

#include <algorithm>

#include "engine/bind.h"
#include "engine/event_bus.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/modal.h"
#include "platform/device.h"
#include "platform/screen_layers.h"
#include "ui/dialog_events.h"
#include "ui/ui_root.h"

using engine::Ref;
using engine::Task;
using engine::TweenAnimation;

void UIDialog::RunOnce(Callback<>& cb) {
    // The callback is moved out and the field emptied before the call, so a callback that assigns
    // the same field again leaves its new value in place for next time.
    Callback<> run = std::move(cb);
    cb = nullptr;
    Invoke(run);
}

void UIDialog::SignInFloatSonDialog(UIFloatDialog* floatson) {
    floatson->SignInFloatParentDialog(this);
    floatSonDialog.emplace_back(floatson);
}

void UIDialog::SignOutFloatSonDialog(UIFloatDialog* floatson) {
    auto it = std::find(floatSonDialog.begin(), floatSonDialog.end(), Ref<UIFloatDialog>(floatson));
    // A dialog that is not in the list is ignored, so signing out twice does no harm.
    if (it != floatSonDialog.end()) floatSonDialog.erase(it);
}

void UIDialog::MakeRelationship() {
    if (UIRoot* root = UIRoot::Get()) root->mCurrentTopDialog = this;
}

void UIDialog::Show(bool playAnim) {
    gameObject()->SetActive(true);
    // The son link lasts for one showing only: SetSonDialog has to be called again after each Show
    // and before the Close that should lead there.
    sonDialog.Reset();
    floatSonDialog.clear();
    MakeRelationship();
    StartCoroutine(DoBeforeShow());
    // Without animation the start index equals the list size. With three entries that is 3, so the
    // loop plays nothing but the after-show step still runs.
    StartCoroutine(StagedShow(playAnim ? 0 : static_cast<int>(anims.size())));
}

// The callback runs before the wait and the hook after it, so values set right after Show returns
// are in place when BeforeShow reads them.
Task UIDialog::DoBeforeShow() {
    RunOnce(beforeShowCallback);
    co_await engine::EndOfFrame();
    BeforeShow();
}

Task UIDialog::DoAfterShow() {
    RunOnce(afterShowCallback);
    co_await engine::EndOfFrame();
    engine::EventBus::Get().Broadcast(kDialogShownEvent);
    AfterShow();
}

// The staged show: every entry from index on plays forward in turn, then the after-show step.
void UIDialog::OneByOneShowAnim(int index) { StartCoroutine(StagedShow(index)); }

Task UIDialog::StagedShow(int index) {
    for (int i = index; i < static_cast<int>(anims.size()); ++i) {
        TweenAnimation* entry = anims[i].Get();
        // Each entry's duration is waited out before the next begins. Entries of 0.2 and 0.3
        // seconds put the after-show step about 0.5 seconds in, and empty slots add no delay.
        if (entry) co_await DoOneByOneShowAnim(entry, entry->Duration(), i + 1);
    }
    co_await DoAfterShow();
}

Task UIDialog::DoOneByOneShowAnim(Ref<TweenAnimation> entry, float duration, int) {
    entry->DOPlayForward();
    co_await engine::WaitForSeconds(duration);
}

// With nothing to play, the close is complete when this returns. Otherwise it finishes later in a
// coroutine, so callers must use the callbacks or hooks for work that needs the dialog gone.
void UIDialog::Close(bool playAnim) {
    if (playAnim && !anims.empty())
        OneByOneCloseAnim(static_cast<int>(anims.size()) - 1);
    else
        DoAfterClose();
}

// The close and the close-to-jump walk the entries the same way, backwards from index, and
// differ only in their end.
Task UIDialog::StagedClose(int index, bool toJump) {
    // The index is capped to the last entry in case it lies past the end of the list. An empty
    // list gives -1, and the walk goes straight to the ending.
    for (int i = std::min(index, static_cast<int>(anims.size()) - 1); i >= 0; --i) {
        TweenAnimation* entry = anims[i].Get();
        if (!entry) continue;
        if (toJump)
            co_await DoOneByOneCloseToJumpAnim(entry, entry->Duration(), i - 1);
        else
            co_await DoOneByOneCloseAnim(entry, entry->Duration(), i - 1);
    }
    if (toJump)
        DoCloseToJump();
    else
        DoAfterClose();
}

Task UIDialog::PlayBackwards(Ref<TweenAnimation> entry, float duration) {
    entry->DOPlayBackwards();
    co_await engine::WaitForSeconds(duration);
}

void UIDialog::OneByOneCloseAnim(int index) { StartCoroutine(StagedClose(index, false)); }

Task UIDialog::DoOneByOneCloseAnim(Ref<TweenAnimation> entry, float duration, int) {
    return PlayBackwards(entry, duration);
}

void UIDialog::DoAfterClose() {
    // The son wins over the parent. Home sets the game as its son, which also makes home the
    // game's parent, so closing home opens the game, and closing a game without a son leads back
    // to home.
    if (UIDialog* son = sonDialog.Get())
        son->Show(true);
    else if (UIDialog* parent = parentDialog.Get())
        parent->Show(true);
    RunOnce(afterCloseCallback);
    AfterClose();
    gameObject()->SetActive(false);
}

void UIDialog::DoClose() {
    // While a floating dialog is signed in, the close is left to that dialog.
    if (floatSonDialog.empty()) Close(true);
}

void UIDialog::DoJumpTo(UIDialog* target) {
    JumpToCallback = engine::Bind(target, &UIDialog::Show, true);
    CloseToJump(true);
}

void UIDialog::CloseToJump(bool playAnim) {
    if (playAnim && !anims.empty())
        OneByOneCloseToJumpAnim(static_cast<int>(anims.size()) - 1);
    else
        DoCloseToJump();
}

void UIDialog::OneByOneCloseToJumpAnim(int index) { StartCoroutine(StagedClose(index, true)); }

Task UIDialog::DoOneByOneCloseToJumpAnim(Ref<TweenAnimation> entry, float duration, int) {
    return PlayBackwards(entry, duration);
}

// Here the stored callback picks the next screen, so the son and parent links are not followed and
// afterCloseCallback does not run.
void UIDialog::DoCloseToJump() {
    RunOnce(JumpToCallback);
    RunOnce(afterJumpToCallback);
    AfterClose();
    gameObject()->SetActive(false);
}

// The son must not be null, since its back link is written at once.
void UIDialog::SetSonDialog(UIDialog* son) {
    sonDialog = son;
    son->parentDialog = this;
}

void UIDialog::ClearFloatSonDialog() {
    engine::Log::Info("Clear!!!");
    floatSonDialog.clear();
}

void UIDialog::Update() { BackKeyRule(); }

void UIDialog::BackKeyRule() {
    if (platform::IsAndroid() && engine::Input::GetKeyDown(engine::Key::Back)) DoClose();
}

// Floating dialogs.

void UIFloatDialog::MakeRelationship() {
    UIRoot* root = UIRoot::Get();
    if (!root) return;
    // The old top is read before it is replaced, and it may itself be floating. When the rate tip
    // opens over the continue dialog, it signs in there and not with the game.
    if (UIDialog* top = root->mCurrentTopDialog.Get()) {
        engine::Log::Info("UIControl.gUIControl.mCurrentTopDialog = " + top->gameObject()->Name());
        top->SignInFloatSonDialog(this);
    }
    root->mCurrentTopDialog = this;
}

void UIFloatDialog::Show(bool playAnim) {
    // A floating dialog takes every touch and key from what is under it, until it is gone,
    // and draws above the game and its banner.
    engine::GameObject* self = gameObject();
    self->SetDrawLayer(platform::DrawLayerOf(platform::ScreenLayer::Dialogs));
    if (!self->GetComponent<engine::Modal>()) self->AddComponent<engine::Modal>();
    // Drawn above every sibling: activated and moved last before the full-screen show.
    gameObject()->SetActive(true);
    gameObject()->SetAsLastSibling();
    UIDialog::Show(playAnim);
}

void UIFloatDialog::Close(bool playAnim) {
    // This happens before the closing animation, so the parent is top again, and a game may
    // resume, while the dialog is still moving out. The top is restored first, so sign-out code
    // already sees the parent there.
    if (UIDialog* parent = floatParentDialog.Get()) {
        if (UIRoot* root = UIRoot::Get()) root->mCurrentTopDialog = parent;
        parent->SignOutFloatSonDialog(this);
    }
    UIDialog::Close(playAnim);
}

// The parent was never hidden, so unlike the base version this shows no other screen.
void UIFloatDialog::DoAfterClose() {
    RunOnce(afterCloseCallback);
    AfterClose();
    engine::Destroy(gameObject());
}

void UIFloatDialog::DoJumpTo(UIDialog* target) { CloseFloatBrotherDialogToJump(target); }

void UIFloatDialog::CloseFloatBrotherDialogToJump(UIDialog* target) {
    UIDialog* parent = floatParentDialog.Get();
    if (!parent) return;
    JumpToCallback = [jump = engine::Bind(parent, &UIDialog::DoJumpTo),
                      to = Ref<UIDialog>(target)] { jump(to.Get()); };
    auto& brothers = parent->GetFloatSonDialog();
    // Brothers close without animation and sign out during the loop, so it walks backwards and
    // rechecks the size. With [A, this, C], C goes at once, this one starts its animation, and A
    // goes at once. Only this dialog holds the jump callback, so the parent is asked to jump once,
    // when its animation ends.
    for (int i = static_cast<int>(brothers.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(brothers.size())) continue;
        UIFloatDialog* brother = brothers[i].Get();
        if (brother) brother->CloseToJump(brother == this);
    }
}

void UIFloatDialog::DoCloseToJump() {
    if (UIDialog* parent = floatParentDialog.Get()) parent->SignOutFloatSonDialog(this);
    RunOnce(JumpToCallback);
    RunOnce(afterJumpToCallback);
    engine::Destroy(gameObject());
}
