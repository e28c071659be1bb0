#pragma once
// Full screens and the base of floating dialogs: staged show and close animations, one-shot
// callbacks, the screen a dialog leads to or came from, and the floating dialogs over it.
#include <functional>
#include <string>
#include <vector>

#include "core/callback.h"
#include "core/type_name.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "engine/tween_animation.h"

class UIFloatDialog;

class UIDialog : public engine::Component {
  public:
    /// Makes a new dialog from "Prefabs/" + name under parent; the name defaults to the type's.
    template <class T>
    static T* Create(engine::GameObject* parent, const std::string& name = {});

    // Staged animations in show order; entries may be empty.
    std::vector<engine::Ref<engine::TweenAnimation>> anims;
    engine::Ref<UIDialog> parentDialog;
    engine::Ref<UIDialog> sonDialog;
    std::vector<engine::Ref<UIFloatDialog>> floatSonDialog;

    Callback<> beforeShowCallback;
    Callback<> afterShowCallback;
    Callback<> afterCloseCallback;
    Callback<> afterJumpToCallback;

    virtual void SignInFloatSonDialog(UIFloatDialog* floatson);
    virtual void SignOutFloatSonDialog(UIFloatDialog* floatson);
    virtual void MakeRelationship();
    virtual void Show(bool playAnim);
    virtual void BeforeShow() {}
    virtual void AfterShow() {}
    virtual void Close(bool playAnim);
    virtual void DoAfterClose();
    virtual void AfterClose() {}
    /// What the back key does.
    virtual void DoClose();
    virtual void DoJumpTo(UIDialog* target);
    virtual void CloseToJump(bool playAnim);
    virtual void DoCloseToJump();

    void JumpTo(UIDialog* target) { DoJumpTo(target); }
    bool IsShow() const { return gameObject()->ActiveSelf(); }
    bool GetDialogActiveSelf() const { return gameObject()->ActiveSelf(); }
    void SetSonDialog(UIDialog* son);
    std::vector<engine::Ref<UIFloatDialog>>& GetFloatSonDialog() { return floatSonDialog; }
    void ClearFloatSonDialog();

    /// The per-frame back-key rule; classes replace it with their own.
    void Update() override;
    virtual void BackKeyRule();

  protected:
    Callback<> JumpToCallback;

    // The staged show and close. The named steps are thin entry points into one loop each:
    // StagedShow plays entries forward from an index, then the after-show step; StagedClose
    // plays them backwards and ends in DoAfterClose or, for a jump, DoCloseToJump.
    void OneByOneShowAnim(int index);
    engine::Task DoOneByOneShowAnim(engine::Ref<engine::TweenAnimation> entry, float duration,
                                    int nextIndex);
    void OneByOneCloseAnim(int index);
    engine::Task DoOneByOneCloseAnim(engine::Ref<engine::TweenAnimation> entry, float duration,
                                     int nextIndex);
    void OneByOneCloseToJumpAnim(int index);
    engine::Task DoOneByOneCloseToJumpAnim(engine::Ref<engine::TweenAnimation> entry,
                                           float duration, int nextIndex);
    engine::Task DoBeforeShow();
    engine::Task DoAfterShow();
    engine::Task StagedShow(int index);
    engine::Task StagedClose(int index, bool toJump);
    engine::Task PlayBackwards(engine::Ref<engine::TweenAnimation> entry, float duration);

    /// Runs a one-shot callback and empties it first, so one assignment runs at most once.
    static void RunOnce(Callback<>& cb);
};

class UIFloatDialog : public UIDialog {
  public:
    engine::Ref<UIDialog> floatParentDialog;

    void MakeRelationship() override;
    void Show(bool playAnim) override;
    void Close(bool playAnim) override;
    void DoAfterClose() override;
    void DoJumpTo(UIDialog* target) override;
    void DoCloseToJump() override;

    void SignInFloatParentDialog(UIDialog* parent) { floatParentDialog = parent; }
    void CloseFloatBrotherDialogToJump(UIDialog* target);
};

template <class T>
T* UIDialog::Create(engine::GameObject* parent, const std::string& name) {
    std::string templ = name.empty() ? TypeName<T>() : name;
    engine::GameObject* o = engine::Templates::Instantiate("Prefabs/" + templ, parent);
    if (!o) return nullptr;
    engine::Transform& t = o->GetTransform();
    t.localPosition = {};
    t.localScale = {1, 1};
    t.sizeDelta = {};
    return o->GetComponent<T>();
}
