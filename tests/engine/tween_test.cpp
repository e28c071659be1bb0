/*
 * Checks tweens from the easing curves up to their use in components and coroutines. A tween
 * changes its target as Frames advances the clock, then sets the exact end value, runs its
 * callback and resumes a sequence awaiting it. Durations are chosen as whole frame counts, 0.5 s
 * being 30 frames, so the tests can look one frame before the end and again at it. Tweens::Count
 * and Scheduler::RunningCount show whether anything was left behind.
 */
#include "engine/tween.h"

#include <string>
#include <vector>

#include "engine/coroutine.h"
#include "engine/ease.h"
#include "engine/game_object.h"
#include "engine/tween_animation.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

using TweenTest = EngineTest;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Default, Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
                   Ease::OutBack, Ease::OutBounce}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6);
        // Just before the end the curve must already be close to 1, or the value would jump
        // visibly when the tween finishes.
        EXPECT_NEAR(Evaluate(e, 0.999999f), 1, 1e-3);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);  // overshoots, then settles
    EXPECT_LE(Evaluate(Ease::OutBounce, 0.5f), 1.f);
}

TEST_F(TweenTest, ReachesTheEndValueExactlyAndCompletesInCreationOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // The starting position is set before the tween is made, since the call below names only the
    // end value.
    a->GetTransform().SetAnchoredPosition({0, 785});
    std::vector<std::string> done;
    Tweens::AnchorPosY(a, 685, 0.5f).SetEase(Ease::OutBack).OnComplete([&] {
        done.push_back("a");
    });
    b->GetTransform().localScale = {0, 0};
    Tweens::Scale(b, {1, 1}, 0.5f).OnComplete([&] { done.push_back("b"); });
    // One frame short of 0.5 s, so neither callback may have run. In the next frame both tweens
    // end together, and the log shows which came first.
    Frames(29);
    EXPECT_TRUE(done.empty());
    Frames(1);
    EXPECT_EQ(done, (std::vector<std::string>{"a", "b"}));
    // Compared exactly, although the curve of this tween overshoots and sums of frame times are
    // rounded: the last step has to land on the end value itself.
    EXPECT_EQ(a->GetTransform().AnchoredPosition(), Vec2(0, 685));
    EXPECT_EQ(b->GetTransform().localScale, Vec2(1, 1));
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, EndlessLoopRestartsFromTheStartAndDiesWithItsTarget) {
    GameObject* o = GameObject::Create("Rank");
    Tween& t = Tweens::Scale(o, {1.5f, 1.5f}, 0.5f).SetEase(Ease::OutBounce).SetLoops(-1);
    // Watches the tween without keeping it alive, so it can be tested after the tween is gone,
    // when the plain reference could not.
    Ref<Tween> ref(&t);
    Frames(30);  // one full loop: back at the start value
    EXPECT_NEAR(o->GetTransform().localScale.x, 1.f, 1e-4);
    // Halfway through the second loop: growth from 1 again shows that the loop restarted and did
    // not stop.
    Frames(15);
    EXPECT_GT(o->GetTransform().localScale.x, 1.f);
    Destroy(o);
    Frames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, AnimationPlaysForwardBackwardsAndReportsItsFullDuration) {
    TweenAnimation* anim = nullptr;
    GameObject* button = BuildObject("BtnSpeedUp", nullptr, [&](GameObject& o) {
        o.GetTransform().localPosition = {0, -200};
        anim = o.AddComponent<TweenAnimation>();
        anim->property = TweenProperty::LocalPosition;
        anim->to = {0, 100};
        anim->duration = 0.25f;
        anim->loops = 2;
    });
    int completed = 0, rewound = 0;
    anim->onComplete = [&] { ++completed; };
    anim->onRewind = [&] { ++rewound; };
    // Two loops of 0.25 s. This is also why 30 frames are enough for each play below.
    EXPECT_FLOAT_EQ(anim->Duration(), 0.5f);
    anim->DOPlayForward();
    Frames(30);
    EXPECT_EQ(completed, 1);
    // Both loops run the same way, so playing forward ends at the target and not back at the
    // start.
    EXPECT_EQ(button->GetTransform().localPosition, Vec2(0, 100));
    // Runs the same tween back to where it began and reports through onRewind.
    anim->DOPlayBackwards();
    Frames(30);
    EXPECT_EQ(rewound, 1);
    EXPECT_EQ(button->GetTransform().localPosition, Vec2(0, -200));
    anim->DORestart();
    Frames(1);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_EQ(Tweens::Count(), 1);  // kept for the next play
}

}  // namespace

namespace {
struct Slider : Component {
    std::vector<std::string>* log;
    explicit Slider(std::vector<std::string>* l) : log(l) {}
    Task Slide() {
        // The callback captures this, so the component must outlive the tween. It is logged before
        // the line after co_await, which fixes the order of callback and resumption.
        Tween& t = Tweens::MoveX(gameObject(), 100, 0.5f).OnComplete([this] {
            log->push_back("callback");
        });
        co_await t;
        // std::to_string prints six decimals, hence 100.000000 in the expected log.
        log->push_back("resumed at " + std::to_string(gameObject()->GetTransform().Position().x));
        co_await Tweens::MoveX(gameObject(), 0, 0.25f);
        log->push_back("back");
    }
};
}  // namespace

TEST_F(TweenTest, ASequenceAwaitsATweenAndResumesInTheFrameItCompletes) {
    std::vector<std::string> log;
    GameObject* o = GameObject::Create("Ball");
    auto* s = o->AddComponent<Slider>(&log);
    s->StartCoroutine(s->Slide());
    Frames(29);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "resumed at 100.000000"}));
    // The second move takes 0.25 s, which is 15 frames. It starts in the frame in which the first
    // one ended.
    Frames(15);
    EXPECT_EQ(log.back(), "back");
    EXPECT_EQ(Scheduler::RunningCount(), 0);
}

// Neither the callback nor the code after co_await may run once the tween is killed. The sequence
// must end as well: left suspended, it would wait for a tween that can no longer finish and would
// still be counted as running.
TEST_F(TweenTest, AKilledTweenStopsTheSequenceAwaitingIt) {
    std::vector<std::string> log;
    for (bool destroyTarget : {false, true}) {
        log.clear();
        GameObject* o = GameObject::Create("Ball");
        auto* s = o->AddComponent<Slider>(&log);
        s->StartCoroutine(s->Slide());
        Frames(10);
        if (destroyTarget) {
            // The sequence dies with its owner; the tween with its target.
            Destroy(o);
        } else {
            Tweens::KillAll(o);
        }
        // Only 20 frames of the move were left, so a tween that had survived would have completed
        // and logged by now.
        Frames(40);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(Scheduler::RunningCount(), 0);
        EXPECT_EQ(Tweens::Count(), 0);
    }
}
