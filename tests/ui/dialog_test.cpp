/*
 * Checks the order and timing in which dialogs show, close, stack and jump to one another. Probe
 * dialogs and callbacks write into one log, each entry stamped with the frame counter, so a test
 * can compare both order and frame. The fixture builds a bare canvas and UI root instead of
 * loading the main scene; a test then makes dialogs, advances frames and looks at the log, the
 * active flags and the top-dialog slot. That slot is shared through UIControl::gUIControl, and one
 * test sets it by hand to arrange its stack.
 */
#include <string>
#include <vector>

#include "engine/time.h"
#include "engine/tween_animation.h"
#include "support/main_scene_fixture.h"
#include "ui/ui_dialog.h"

namespace {

using engine::GameObject;
using engine::TweenAnimation;

// Hooks and callbacks have no access to the fixture, so they reach its log through this pointer.
// SetUp must set it before any of them runs.
std::vector<std::string>* gLog = nullptr;

void Note(const std::string& what) {
    gLog->push_back(what + "@" + std::to_string(engine::Time::frameCount));
}

// A dialog that writes down its hooks with the frame they ran in.
template <class Base>
struct Probe : Base {
    std::string tag;
    void BeforeShow() override { Note(tag + ":BeforeShow"); }
    void AfterShow() override { Note(tag + ":AfterShow"); }
    void AfterClose() override { Note(tag + ":AfterClose"); }
};
using Screen = Probe<UIDialog>;
using Float = Probe<UIFloatDialog>;

struct DialogTest : MainSceneTest {
    std::vector<std::string> log;
    GameObject* canvas = nullptr;
    void SetUp() override {
        MainSceneTest::SetUp();
        gLog = &log;
        // A bare UI root: the framework needs only its top-dialog slot.
        canvas = GameObject::Create("Canvas");
        UIControl* root = GameObject::Create("UIRoot")->AddComponent<UIControl>();
        root->canvas = canvas;
        log.clear();
    }
    // A dialog with entries of these durations (0: an empty entry).
    template <class T>
    T* Make(const std::string& tag, std::vector<float> durations) {
        T* d = nullptr;
        // The builder fills in d, and the pointer is returned only after it has run. The order of
        // anims is the order of the stages.
        engine::BuildObject(tag, canvas, [&](GameObject& o) {
            d = o.AddComponent<T>();
            d->tag = tag;
            for (size_t i = 0; i < durations.size(); ++i) {
                if (durations[i] == 0) {
                    // The empty entry keeps its place, so anims has the same indexes as durations.
                    d->anims.emplace_back(nullptr);
                    continue;
                }
                GameObject* part = GameObject::Create(tag + std::to_string(i), &o);
                auto* a = part->AddComponent<TweenAnimation>();
                a->property = engine::TweenProperty::Scale;
                a->from = engine::Vec2{0, 0};
                a->to = {1, 1};
                a->duration = durations[i];
                d->anims.emplace_back(a);
            }
        });
        return d;
    }
    UIDialog* Top() { return UIControl::gUIControl->mCurrentTopDialog.Get(); }
};

TEST_F(DialogTest, WithoutAnimationsCallbacksRunInsideShowAndHooksAtTheEndOfTheFrame) {
    Screen* a = Make<Screen>("A", {});
    a->beforeShowCallback = [] { Note("before"); };
    a->afterShowCallback = [] { Note("after"); };
    Frames(1);
    a->Show(true);
    EXPECT_EQ(log, (std::vector<std::string>{"before@1", "after@1"}));
    Frames(1);  // the end of the frame in which Show was called is in Frames' frame 2
    EXPECT_EQ(log,
              (std::vector<std::string>{"before@1", "after@1", "A:BeforeShow@2", "A:AfterShow@2"}));
    a->Show(true);  // one-shot callbacks ran once
    Frames(1);
    // The first Show left four entries. The second adds only its two hooks, which makes six.
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(DialogTest, StagedShowSkipsEmptyEntriesAndCloseRunsBackwards) {
    struct Case {
        std::vector<float> durations;
        int showFrames;
    };
    // At 60 frames a second 0.3 s and 0.2 s make 18 + 12 = 30 frames, and 0.3 s alone makes 18. An
    // empty entry adds no frame, in the middle or at the end.
    for (const Case& c : {Case{{0.3f, 0, 0.2f}, 30}, Case{{0.3f, 0}, 18}}) {
        log.clear();
        Screen* a = Make<Screen>("A", c.durations);
        a->afterShowCallback = [] { Note("after"); };
        a->Show(true);
        int start = static_cast<int>(engine::Time::frameCount);
        Frames(c.showFrames + 2);
        auto it =
            std::find_if(log.begin(), log.end(), [](auto& l) { return l.rfind("after@", 0) == 0; });
        ASSERT_NE(it, log.end());
        // "after@" is six characters long, so the rest is the frame number.
        EXPECT_EQ(std::stoi(it->substr(6)), start + c.showFrames);
        engine::Destroy(a->gameObject());
        Frames(1);
    }
    // Close plays the last entry backwards first.
    Screen* b = Make<Screen>("B", {0.3f, 0.2f});
    b->Show(false);
    Frames(1);
    TweenAnimation* first = b->anims[0].Get();
    TweenAnimation* second = b->anims[1].Get();
    // Show(false) does not play the entries, so both are run to their end here, 18 frames at most,
    // to give the close something to play backwards.
    first->DORestart();
    second->DORestart();
    Frames(40);
    b->Close(true);
    // Six frames in, the 12-frame second entry is half way and the first has not begun.
    Frames(6);
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_FALSE(first->IsPlaying());
    // At frame 18 the second entry is over and the first is 6 frames into its 18. The next 20
    // frames pass the full 30.
    Frames(12);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(b->gameObject()->ActiveSelf());
    Frames(20);
    EXPECT_FALSE(b->gameObject()->ActiveSelf());
}

TEST_F(DialogTest, AScreenWithASonShowsItBeforeItsOwnCloseEnds) {
    Screen* home = Make<Screen>("Home", {});
    Screen* game = Make<Screen>("Game", {});
    home->Show(false);
    home->afterCloseCallback = [] { Note("home closed"); };
    home->SetSonDialog(game);
    home->Close(true);
    // No frame has run since Close: without entries the whole change of screens happens inside the
    // call, and the log holds only the callback.
    EXPECT_TRUE(game->gameObject()->ActiveSelf());
    EXPECT_FALSE(home->gameObject()->ActiveSelf());
    EXPECT_EQ(Top(), game);
    EXPECT_EQ(game->parentDialog.Get(), home);
    EXPECT_EQ(log.front().substr(0, 11), "home closed");
}

TEST_F(DialogTest, FloatingDialogsStackAndHandTheTopBackAtTheStartOfTheirClose) {
    Screen* game = Make<Screen>("Game", {});
    game->Show(false);
    Float* pause = Make<Float>("Pause", {0.2f});
    pause->Show(true);
    Float* tip = Make<Float>("Tip", {0.2f});
    tip->Show(true);
    EXPECT_EQ(tip->floatParentDialog.Get(), pause);
    EXPECT_EQ(pause->floatParentDialog.Get(), game);
    EXPECT_EQ(Top(), tip);
    tip->Close(true);
    EXPECT_EQ(Top(), pause) << "handed back at once, while the close still plays";
    EXPECT_TRUE(pause->floatSonDialog.empty());
    // The reference turns false once its object is destroyed, so it can be tested after the dialog
    // is gone.
    engine::Ref<Float> gone(tip);
    // The close takes 0.2 s, or 12 frames: the dialog still exists after 10 and is gone after 14.
    Frames(10);
    EXPECT_TRUE(gone);
    Frames(4);
    EXPECT_FALSE(gone) << "destroyed at the end of its close";
}

TEST_F(DialogTest, AJumpClosesTheSiblingsAtOnceThenTheScreenThenShowsTheTarget) {
    Screen* home = Make<Screen>("Home", {});
    Screen* game = Make<Screen>("Game", {0.2f});
    home->Close(false);
    game->Show(false);
    Float* first = Make<Float>("First", {0.2f});
    Float* second = Make<Float>("Second", {0.2f});
    Float* jumper = Make<Float>("Jumper", {0.2f});
    // All three stacked on the game screen.
    for (Float* f : {first, second, jumper}) {
        f->Show(false);
        // Putting the game screen back on top before the next Show makes each dialog a sibling;
        // otherwise each would stack on the one before.
        UIControl::gUIControl->mCurrentTopDialog = game;
    }
    engine::Ref<Float> a(first), b(second);
    jumper->afterJumpToCallback = [] { Note("jumped"); };
    jumper->DoJumpTo(home);
    Frames(1);
    // The siblings are gone after one frame although their animations last 12, so a jump closes
    // them without playing.
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(home->gameObject()->ActiveSelf());
    // 0.25 s is 15 frames, enough for one 12-frame close but not for the screen's close that
    // follows it.
    Seconds(0.25);  // the jumper's close
    EXPECT_TRUE(game->gameObject()->ActiveSelf()) << "the screen now plays its own close";
    Seconds(0.25);
    EXPECT_FALSE(game->gameObject()->ActiveSelf());
    EXPECT_TRUE(home->gameObject()->ActiveSelf());
    EXPECT_EQ(Top(), home);
    // A floating dialog with nothing under it ignores a jump.
    Float* lone = Make<Float>("Lone", {});
    // With the slot empty, Show finds no dialog to stack on, which leaves the jump no screen to
    // close.
    UIControl::gUIControl->mCurrentTopDialog.Reset();
    lone->Show(false);
    lone->DoJumpTo(game);
    Frames(1);
    EXPECT_TRUE(lone->gameObject()->ActiveSelf());
}

}  // namespace
