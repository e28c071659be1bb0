/*
 * Checks when coroutines started on a component run, wait and end. StartCoroutine runs a sequence
 * up to its first wait; Frames then advances the clock by sixtieths of a second and resumes
 * whatever is due. The sequences report through pointers to logs and counters owned by the test,
 * so these must stay alive for as long as a sequence can resume. Further cases cover nesting, the
 * end of the owning object and a paused app.
 */
#include <vector>

#include "engine/coroutine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Empty on purpose: sequences are started through a component, and this one adds no behaviour of
// its own.
struct Runner : Component {};

using SequenceTest = EngineTest;

Task Steps(std::vector<std::string>* log) {
    log->push_back("first");
    co_await WaitForSeconds(0.1);
    log->push_back("after 0.1 s at frame " + std::to_string(Time::frameCount));
    co_await NextFrame();
    log->push_back("next frame " + std::to_string(Time::frameCount));
    co_await EndOfFrame();
    log->push_back("end of frame " + std::to_string(Time::frameCount));
}

TEST_F(SequenceTest, FirstStepRunsInsideTheStartingCallTheRestFollowTheClock) {
    std::vector<std::string> log;
    Runner* r = GameObject::Create("R")->AddComponent<Runner>();
    r->StartCoroutine(Steps(&log));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    Frames(5);
    EXPECT_EQ(log.size(), 1u);  // 5 frames = 0.083 s
    Frames(1);
    EXPECT_EQ(log.back(), "after 0.1 s at frame 6");
    // One frame yields two entries: the next-frame wait ends during frame 7, and the end-of-frame
    // wait that follows ends later in the same frame.
    Frames(1);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "next frame 7");
    EXPECT_EQ(log[3], "end of frame 7");
}

// Lives inside the coroutine below, whose loop never exits, so the flag can turn true only when
// the suspended coroutine itself is destroyed.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

Task Forever(bool* localsDestroyed, int* ticks) {
    Guard g{localsDestroyed};
    for (;;) {
        // Counts before waiting, so the starting call already gives 1 and two frames make it 3.
        ++*ticks;
        co_await NextFrame();
    }
}

TEST_F(SequenceTest, SequenceDiesWithItsObjectLocalsToo) {
    struct Case {
        const char* name;
        void (*end)(GameObject*);
    };
    for (Case c : {Case{"deactivate", [](GameObject* o) { o->SetActive(false); }},
                   Case{"deactivate parent", [](GameObject* o) { o->Parent()->SetActive(false); }},
                   Case{"destroy", [](GameObject* o) { Destroy(o); }}}) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("P");
        GameObject* o = GameObject::Create("O", parent);
        bool destroyed = false;
        int ticks = 0;
        o->AddComponent<Runner>()->StartCoroutine(Forever(&destroyed, &ticks));
        Frames(2);
        EXPECT_EQ(ticks, 3);
        c.end(o);
        Frames(2);
        EXPECT_TRUE(destroyed);
        // Leaves room for one more tick, so the case does not fix whether the sequence ends at
        // once or during the following frame.
        EXPECT_LE(ticks, 4);
        EXPECT_EQ(Scheduler::RunningCount(), 0);
        // Clears what the case left behind, and the extra frame lets the removal happen before the
        // next case.
        Destroy(parent);
        Frames(1);
    }
}

Task Inner(std::vector<int>* log) {
    log->push_back(1);
    co_await NextFixedStep();
    log->push_back(2);
}

Task Outer(std::vector<int>* log) {
    // Awaiting runs the inner sequence at once up to its own wait, which is why 1 is logged within
    // the starting call.
    co_await Inner(log);
    log->push_back(3);
    // Even a zero wait suspends, but it falls due later in the same frame, so 2, 3 and 4 all
    // arrive in one frame.
    co_await WaitForSeconds(0);
    log->push_back(4);
}

TEST_F(SequenceTest, NestedSequencesResumeTheirCaller) {
    std::vector<int> log;
    GameObject::Create("R")->AddComponent<Runner>()->StartCoroutine(Outer(&log));
    EXPECT_EQ(log, std::vector<int>{1});
    Frames(1);  // fixed step: inner ends, outer continues to its zero wait
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectDoesNothing) {
    std::vector<int> log;
    GameObject* o = GameObject::Create("R");
    Runner* r = o->AddComponent<Runner>();
    o->SetActive(false);
    // Calling Inner only creates the task; its body has not run yet. The start is refused with id
    // 0, so not even the first step is logged.
    EXPECT_EQ(r->StartCoroutine(Inner(&log)), 0u);
    EXPECT_TRUE(log.empty());
}

}  // namespace

namespace {

struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

// Waits before counting, so nothing is counted in the starting call and tick n comes at about n
// times 0.5 s, or 30 frames.
Task Ticks(int* ticks) {
    for (;;) {
        co_await WaitForSeconds(0.5);
        ++*ticks;
    }
}

// In the background the game stands still; the host's objects and their sequences go on, on the
// frame clock.
TEST_F(SequenceTest, InTheBackgroundOnlyTheHostsObjectsAndTheirSequencesRun) {
    GameObject* game = GameObject::Create("Game");
    GameObject* host = GameObject::Create("Host");
    host->SetRunInBackground(true);
    Counter* gameCounter = game->AddComponent<Counter>();
    // The flag is set on the parent only; this child and its sequence are expected to run in the
    // background too.
    Counter* hostCounter = GameObject::Create("Page", host)->AddComponent<Counter>();
    int gameTicks = 0, hostTicks = 0;
    gameCounter->StartCoroutine(Ticks(&gameTicks));
    hostCounter->StartCoroutine(Ticks(&hostTicks));
    // The first tick falls in frame 30, so both sequences are now one frame into their second
    // wait.
    Frames(31);
    EXPECT_EQ(gameTicks, 1);
    EXPECT_EQ(hostTicks, 1);

    Engine::SetAppPaused(true);
    const double clock = Time::time;
    const int gameUpdates = gameCounter->updates, hostUpdates = hostCounter->updates;
    // The host reaches 91 frames in all, with ticks at 30, 60 and 90. The game stays at 31.
    Frames(60);
    EXPECT_EQ(Time::time, clock);
    EXPECT_EQ(gameCounter->updates, gameUpdates);
    EXPECT_EQ(gameTicks, 1);
    EXPECT_EQ(hostCounter->updates, hostUpdates + 60);
    EXPECT_EQ(hostTicks, 3);

    Engine::SetAppPaused(false);
    // The game has 29 frames of its wait left, so 30 are enough. A wait restarted on resuming
    // would also need a full 30.
    Frames(30);
    EXPECT_EQ(gameTicks, 2) << "the game's wait carries on where it stood";
}

}  // namespace
