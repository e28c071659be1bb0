#include <cmath>

#include "core/data_user.h"
#include "core/game_save_data.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/pref_store.h"
#include "engine/random.h"
#include "engine/time.h"
#include "game/new_ball.h"
#include "game/new_brick.h"
#include "game/new_double_life.h"
#include "game/new_faker.h"
#include "game/widget_pool.h"
#include "support/main_scene_fixture.h"
#include "ui/ui_continue.h"

namespace {

using engine::Vec2;

struct TurnTest : MainSceneTest {
    void SetUp() override {
        MainSceneTest::SetUp();
        LoadMain();
    }
    /// Resumes a run whose newest floor is `top` (older floors empty), `floors` floors in all.
    void Resume(std::vector<int> top, int floors = 1, int balls = 1) {
        BoardRows rows(floors, std::vector<int>(7, 0));
        rows.back() = std::move(top);
        DataUser::Instance()->dataUserSave.boardList = std::make_shared<BoardRows>(rows);
        DataUser::Instance()->SetBallNum(balls);
        StartRun();
    }
    float AngleTo(Vec2 target) {
        Vec2 gun = ThePlayer().mGun->GetTransform().Position();
        return std::atan2(target.y - gun.y, target.x - gun.x) * 57.29578f;
    }
    Vec2 Cell(int row, int column) {
        return TheBoard().transform().LocalToWorld({100.f * column, 100.f * row});
    }
    bool Fired() { return !ThePlayer().mBalls.empty() || !ThePlayer().mShootedBalls.empty(); }
    /// Where a ball is in the field's coordinates (walls inside at -50 and 650, top at 840).
    Vec2 InField(NewBall& ball) {
        return ball.transform().Position() -
               TheBoard().gameObject()->Parent()->GetTransform().Position();
    }
};

TEST_F(TurnTest, FirstRunStartsWithOneBrickAndOneExtraBallThatSlideIn) {
    Root().uiHome->ShowGame();
    Seconds(0.3);  // home closes, the game screen shows and starts the run
    ASSERT_EQ(TheBoard().mBoardList->size(), 1u);
    const std::vector<int>& floor = TheBoard().mBoardList->front();
    EXPECT_EQ(std::count(floor.begin(), floor.end(), kBrick), 1);
    EXPECT_EQ(std::count(floor.begin(), floor.end(), kAddBall), 1);
    EXPECT_EQ(Game().mScore->text, "1");
    Seconds(1);
    EXPECT_NEAR(TheBoard().transform().AnchoredPosition().y, 685, 0.5);
    EXPECT_EQ(Stored("CheckPoint"), "0");
}

TEST_F(TurnTest, AWholeTurnBreaksTheBrickMovesTheLauncherAndSavesTheBoard) {
    engine::LogCapture log;
    Resume({0, 0, 0, 0, 1, 0, 0});
    float angle = AngleTo(Cell(0, 4));
    Volley(angle);
    EXPECT_TRUE(log.Contains("New CheckPoint = 1"));
    EXPECT_EQ(SaveStore().Load<int>("CheckPoint"), 1);
    // The launcher moved to where the ball landed; the board grew a floor and moved down.
    float gunX = ThePlayer().mGun->GetTransform().localPosition.x;
    EXPECT_NE(gunX, 0.f);
    EXPECT_EQ(ThePlayer().mBall->GetTransform().localPosition.x, gunX);
    EXPECT_EQ(TheBoard().mCurrentFloorIndex, 1);
    EXPECT_EQ(Game().mScore->text, "2");
    auto saved = SaveStore().Load<DataUserSave>("DataUserSave");
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->boardList->size(), 2u);
    EXPECT_EQ((*saved->boardList)[0], (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(saved->ballNum, 1);
}

// The end of a volley is one sequence: every ball is in and has slid under the first, then the
// launcher follows, then the new floor is saved and the board moves, and only once it rests are
// the board and the ball count saved again and the next volley may be aimed.
TEST_F(TurnTest, TheEndOfAVolleyLandsSlidesMovesTheLauncherAdvancesAndSavesInOrder) {
    Resume({0, 0, 0, 0, 0, 0, 0}, 1, 3);
    Game().mCurrentBallsNum = 4;  // as if a ball was collected: saved only at the turn's end
    const float restY = TheBoard().transform().AnchoredPosition().y;
    const Vec2 gunAt = ThePlayer().mGun->GetTransform().localPosition;
    auto saved = [] { return *SaveStore().Load<DataUserSave>("DataUserSave"); };
    enum Step { kLanded, kSlid, kLauncher, kFloorSaved, kBoardMoved, kCountSaved, kAim, kSteps };
    const char* names[kSteps] = {"landed",      "slid",        "launcher", "floor saved",
                                 "board moved", "count saved", "aim"};
    int at[kSteps];
    std::fill(std::begin(at), std::end(at), -1);
    ThePlayer().Shoot(60);
    for (int frame = 0; frame < 60 * 60 && at[kAim] < 0; ++frame) {
        Frames(1);
        Player& p = ThePlayer();
        DataUserSave s = saved();
        const bool steps[kSteps] = {
            p.mBalls.empty() && p.mShootedBalls.empty(),
            p.mShootedBalls.empty() && WidgetPool::Instance()->balls.size() == 49,
            p.mGun->GetTransform().localPosition != gunAt,
            s.boardList->size() == 2,
            std::abs(TheBoard().transform().AnchoredPosition().y - (restY - 100)) < 0.01f,
            s.ballNum == 4,
            p.CanAim()};
        for (int i = 0; i < kSteps; ++i)
            if (steps[i] && at[i] < 0) at[i] = frame;
    }
    for (int i = 0; i < kSteps; ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_GE(at[i], 0);
        if (i > 0) {
            EXPECT_GE(at[i], at[i - 1]);
        }
    }
    EXPECT_GT(at[kLauncher], at[kSlid]) << "the launcher waits for its own slide";
    EXPECT_GT(at[kBoardMoved], at[kFloorSaved]) << "the new floor is saved before the move";
    EXPECT_EQ(at[kCountSaved], at[kBoardMoved]) << "the one save comes as the move ends";
    EXPECT_EQ(saved().boardList->size(), 2u);
}

TEST_F(TurnTest, DebrisPlaysInsideTheFieldAndLeavesWithTheGameScreen) {
    Resume({0, 0, 0, 0, 1, 0, 0});
    ThePlayer().Shoot(AngleTo(Cell(0, 4)));
    auto effectsPlaying = [] {
        int n = 0;
        for (engine::ParticleSystem* ps : engine::FindObjectsOfType<engine::ParticleSystem>())
            if (ps->IsActiveAndEnabled() && ps->AliveCount() > 0) ++n;
        return n;
    };
    double end = engine::Time::time + 5;
    while (engine::Time::time < end && effectsPlaying() == 0) Frames(1);
    ASSERT_GT(effectsPlaying(), 0) << "the brick broke with a burst";
    engine::GameObject* field = TheBoard().gameObject()->Parent();
    for (engine::ParticleSystem* ps : engine::FindObjectsOfType<engine::ParticleSystem>())
        if (ps->AliveCount() > 0) {
            EXPECT_EQ(ps->gameObject()->Parent(), field);
        }
    EXPECT_TRUE(field->ClipsChildren());

    Game().Close(false);  // home, with the debris still flying
    Root().uiHome->Show(false);
    Frames(1);
    EXPECT_EQ(effectsPlaying(), 0) << "debris over the home screen";
    Seconds(5);  // the effects' own timers end without putting them back twice
    const size_t pooled = WidgetPool::Instance()->brickBreakEffects.size();
    std::vector<engine::Ref<engine::GameObject>> unique;
    for (auto& e : WidgetPool::Instance()->brickBreakEffects)
        if (std::find(unique.begin(), unique.end(), e) == unique.end()) unique.push_back(e);
    EXPECT_EQ(unique.size(), pooled);
}

TEST_F(TurnTest, PickUpsDoWhatTheySay) {
    // Straight up from the launcher (column 3) through the pick-up of that column.
    for (int code : {kAddBall, kAddCoin, kDoubleLife, kFaker}) {
        SCOPED_TRACE(code);
        Resume({0, 0, 0, code, 0, 0, 0});
        engine::LogCapture log;
        int coins = DataUser::Instance()->GetDataUser().coins;
        if (code == kDoubleLife || code == kFaker) {
            // A used second life or clone stays for the rest of the volley, so every ball that
            // passes gets it; it goes with the board's next move.
            ThePlayer().Shoot(90);
            NewBall* ball = nullptr;
            for (int i = 0; i < 240 && !(ball && (ball->isDoubleLife() || ball->isFaker())); ++i) {
                Frames(1);
                if (!ThePlayer().mShootedBalls.empty()) ball = ThePlayer().mShootedBalls[0].Get();
            }
            ASSERT_TRUE(ball && (ball->isDoubleLife() || ball->isFaker()));
            Frames(2);
            EXPECT_EQ((*TheBoard().mBoardList)[0][3], code)
                << "still on the board during the volley";
            Seconds(6);
        } else {
            Volley(90);
        }
        switch (code) {
            case kAddBall:
                EXPECT_EQ(Game().mCurrentBallsNum, 2);
                EXPECT_EQ(SaveStore().Load<DataUserSave>("DataUserSave")->ballNum, 2);
                break;
            case kAddCoin:
                EXPECT_EQ(DataUser::Instance()->GetDataUser().coins, coins + 1);
                EXPECT_EQ(Game().mCoin->text, std::to_string(coins + 1));
                break;
            case kDoubleLife:
                EXPECT_EQ(log.Count("BallCheckDead!!!"), 2);  // one bounce back up, then landed
                EXPECT_TRUE(TheBoard().mDoubleLifeList.empty() || !TheBoard().mDoubleLifeList[0]);
                break;
            case kFaker:
                EXPECT_EQ(log.Count("BallCheckDead!!!"), 2);  // the ball and its clone
                EXPECT_EQ(Game().mCurrentBallsNum, 1);        // the clone was for this volley only
                break;
        }
        EXPECT_EQ((*TheBoard().mBoardList)[0][3], 0) << "the used pick-up's cell is cleared";
        Game().GameGiveUp();
        Frames(2);
    }
}

// Every ball passes the clone pick-up straight above the launcher, so the volley needs twice its
// balls, more than the pool starts with: laying out the board put them all in the pool, and the
// volley's frames make none.
TEST_F(TurnTest, AVolleyThroughACloneTakesEveryBallItNeedsFromThePool) {
    auto ballsMade = [] {
        std::vector<NewBall*> all;
        for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
            for (auto& root : scene->Roots()) root->GetComponentsInChildren(all, true);
        return all.size();
    };
    Resume({0, 0, 0, kFaker, 0, 0, 0}, 1, 40);
    const size_t made = ballsMade();
    engine::LogCapture log;
    Volley(90);
    EXPECT_EQ(log.Count("BallCheckDead!!!"), 80) << "each ball and its clone landed";
    EXPECT_EQ(ballsMade(), made);
    EXPECT_EQ(Game().mCurrentBallsNum, 40);
}

TEST_F(TurnTest, SpeedUpMultipliesOnceAndPauseFreezesTheVolley) {
    Resume({0, 0, 0, 0, 0, 0, 0}, 1, 5);
    ThePlayer().Shoot(60);
    Seconds(0.25);  // two balls out
    ASSERT_EQ(ThePlayer().mShootedBalls.size(), 2u);
    NewBall* ball = ThePlayer().mShootedBalls[0].Get();
    float speed = ball->Velocity().Length();
    ThePlayer().ClickSpeedUp();
    ThePlayer().ClickSpeedUp();
    Frames(1);
    EXPECT_NEAR(ball->Velocity().Length(), speed * 1.6f, 0.05f);
    ThePlayer().PauseGame();
    Vec2 at = ball->transform().Position();
    Seconds(1);
    EXPECT_EQ(ball->transform().Position(), at);
    EXPECT_EQ(ThePlayer().mShootedBalls.size(), 2u) << "no ball leaves while paused";
    ThePlayer().PauseGame();  // a second dialog over the game
    ThePlayer().ContinueGame();
    Seconds(0.5);
    EXPECT_NE(ball->transform().Position(), at);
    EXPECT_NEAR(ball->Velocity().Length(), speed * 1.6f, 0.05f)
        << "the speed from before the pause";
    EXPECT_EQ(ThePlayer().mBalls.size(), 0u);
}

TEST_F(TurnTest, ABrickReachingTheDeadLineLosesTheRunOnce) {
    engine::LogCapture log;
    // Eight floors: the oldest one, full of bricks, is carried into the line by the resume.
    BoardRows rows(8, std::vector<int>(7, 0));
    rows[0] = {1, 1, 1, 0, 1, 1, 1};
    rows[7][0] = kBrick;
    DataUser::Instance()->dataUserSave.boardList = std::make_shared<BoardRows>(rows);
    StartRun();
    EXPECT_EQ(Game().gameOverFloorIndex, 0);
    EXPECT_EQ(log.Count("GameOver!"), 1);
    EXPECT_TRUE(Root().uiContinue);
    EXPECT_TRUE(ThePlayer().mPause);
}

TEST_F(TurnTest, ManyBallsForManyMinutesNeverLeaveTheField) {
    BoardRows rows(5, std::vector<int>(7, 0));
    rows[4] = {1, 0, 1, 0, 1, 0, 1};
    rows[3] = {0, 1, 0, 0, 0, 1, 0};
    Resume(rows[4], 5);
    for (auto& row : TheBoard().mBrickList)
        for (auto& b : row)
            if (b) b->mRank = 1 << 30;  // they never break
    // Balls that bounce back up at the bottom every time, sped up, for two simulated minutes.
    std::vector<engine::Ref<NewBall>> balls;
    for (int i = 0; i < 150; ++i) {
        NewBall* ball = WidgetPool::Instance()->PopBall();
        ball->InitForNormal(ThePlayer().mGun.Get(), {1, 1},
                            ThePlayer().GetNewBalllVelocity(12 + i) * 1.6f, nullptr);
        ball->mHp = 1 << 30;
        ball->Shoot();
        balls.emplace_back(ball);
    }
    // Walls at -50 and 650, the top at 840 in the field; a ball is 12 in radius.
    Vec2 field = TheBoard().gameObject()->Parent()->GetTransform().Position();
    for (int frame = 0; frame < 60 * 120; ++frame) {
        Frames(1);
        for (auto& b : balls) {
            Vec2 p = b->transform().Position() - field;
            ASSERT_GT(p.x, -50) << "frame " << frame;
            ASSERT_LT(p.x, 650) << "frame " << frame;
            ASSERT_LT(p.y, 840) << "frame " << frame;
            ASSERT_GT(p.y, app::kLaunchY - 40) << "frame " << frame;
        }
    }
    for (auto& b : balls) EXPECT_NEAR(b->Velocity().Length(), 12.8f, 0.05f);
}

TEST_F(TurnTest, TheDragReadsTheFingerExactlyIncludingTheReleaseFrame) {
    using engine::Input;
    const Vec2 a{360, 300};
    struct Case {
        const char* what;
        std::vector<Vec2> moves;  // one a frame after the press
        Vec2 release;
        bool fires;
        float angle = 0;  // of the launched balls, when fired
    };
    const Case cases[] = {
        {"79 across", {{439, 300}}, {439, 300}, false},
        {"80 across", {{440, 300}}, {440, 300}, true, 10},
        {"79 up", {{360, 379}}, {360, 379}, false},
        {"80 up", {{360, 380}}, {360, 380}, true, 90},
        {"79 on both axes", {{439, 379}}, {439, 379}, false},
        {"down and up, no move", {}, {360, 300}, false},
        {"exactly 80, reached only on the release frame", {{360, 340}}, {360, 380}, true, 90},
        {"a flick: the last stretch comes with the release", {{360, 330}}, {460, 400}, true, 45},
    };
    Resume({0, 0, 0, 0, 0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ThePlayer().CanAim());
        Input::QueueDown(a);
        Frames(1);
        for (Vec2 m : c.moves) {
            Input::QueueMove(m);
            Frames(1);
        }
        Input::QueueUp(c.release);
        Frames(1);
        EXPECT_EQ(Fired(), c.fires);
        if (!c.fires) continue;
        Seconds(0.15);
        ASSERT_FALSE(ThePlayer().mShootedBalls.empty());
        Vec2 v = ThePlayer().mShootedBalls[0]->Velocity();
        EXPECT_NEAR(std::atan2(v.y, v.x) * 57.29578f, c.angle, 0.5f);
        Game().GameGiveUp();
        StartRun();
    }
    // All three events in one frame, as a zero-duration scripted drag queues them: the press
    // is seen at its start, the move and release at the end in the next frame.
    Input::QueueDown(a);
    Input::QueueMove({360, 500});
    Input::QueueUp({360, 500});
    Frames(2);
    EXPECT_TRUE(Fired());
}

TEST_F(TurnTest, RapidFireNeverFreezesTheRun) {
    using engine::Input;
    // Drags every 1.1 to 1.8 s, many landing while the last volley is still ending.
    for (uint64_t seed : {11, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        if (Game().IsShow()) Game().GameGiveUp();
        DataUser::Instance()->ClearData();
        StartRun();
        double volleyStart = -1, longest = 0;
        int volleys = 0, losses = 0;
        engine::Ref<UIContinue> retried;
        double next = engine::Time::time + 0.5;
        const double end = engine::Time::time + 90;
        while (engine::Time::time < end) {
            if (engine::Time::time >= next) {
                // Press, move, release on three frames, as a quick finger does.
                float x = 100.f + engine::Random::Range(0, 520);
                Input::QueueDown({360, 300});
                Frames(1);
                Input::QueueMove({(360 + x) / 2, 450});
                Frames(1);
                Input::QueueUp({x, 600});
                next = engine::Time::time + 1.1 + engine::Random::Range(0, 70) / 100.0;
            }
            Frames(1);
            if (Root().uiContinue && Root().uiContinue != retried) {  // lost: start again
                retried = Root().uiContinue;
                retried->Retry();
                ++losses;
            }
            for (auto& ball : ThePlayer().mShootedBalls) {
                if (!ball || !ball->gameObject()->ActiveSelf()) continue;
                Vec2 p = InField(*ball);
                ASSERT_TRUE(p.x > -50 && p.x < 650 && p.y < 840 && p.y > app::kLaunchY - 250)
                    << "a ball left the field at (" << p.x << ", " << p.y << ")";
            }
            bool inTurn = !ThePlayer().CanAim() && !ThePlayer().mPause;
            if (inTurn && volleyStart < 0) volleyStart = engine::Time::time, ++volleys;
            if (!inTurn && volleyStart >= 0) {
                longest = std::max(longest, engine::Time::time - volleyStart);
                volleyStart = -1;
            }
        }
        Seconds(30);  // no more drags: whatever was in flight ends
        EXPECT_TRUE(ThePlayer().CanAim() || ThePlayer().mPause);
        EXPECT_LT(longest, 30) << "a volley that never ends holds the run";
        EXPECT_GT(volleys, 10) << "losses " << losses << ", floor "
                               << TheBoard().mCurrentFloorIndex;
    }
}

TEST_F(TurnTest, TheHighestCheckpointStartsWithOneSaveOfTheBuiltBoard) {
    // However many empty floors a checkpoint builds, the start saves a handful of times, never
    // once a floor. The small one comes first, so a save per floor fails it before the big one
    // would take minutes.
    for (int checkpoint : {300, 9999}) {
        SCOPED_TRACE(checkpoint);
        DataUser::Instance()->dataUserSave.boardList = std::make_shared<BoardRows>();
        SaveStore().Save("CheckPoint", checkpoint);
        const int before = engine::Prefs()->Changes();
        StartRun();
        ASSERT_LT(engine::Prefs()->Changes() - before, 20) << "the start saved once a floor";
        EXPECT_EQ(TheBoard().mBoardList->size(), size_t(checkpoint));
        EXPECT_EQ(Game().mCurrentBallsNum, checkpoint);
        EXPECT_EQ(Game().mScore->text, std::to_string(checkpoint));
        auto saved = SaveStore().Load<DataUserSave>("DataUserSave");
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->boardList->size(), size_t(checkpoint));
        EXPECT_EQ(SaveStore().Load<int>("CheckPoint"), 0);
    }
}

TEST_F(TurnTest, ABallOutsideTheFieldLandsAtTheBottomLineWithAWarning) {
    engine::LogCapture log;
    Resume({0, 0, 0, 0, 0, 0, 0});
    ThePlayer().Shoot(80);
    Seconds(0.3);
    ASSERT_EQ(ThePlayer().mShootedBalls.size(), 1u);
    NewBall& ball = *ThePlayer().mShootedBalls[0];
    Vec2 field = TheBoard().gameObject()->Parent()->GetTransform().Position();
    ball.transform().SetPosition(field + Vec2{-26000, 9000});
    Frames(1);
    EXPECT_TRUE(log.Contains("a ball left the field"));
    EXPECT_TRUE(ThePlayer().mShootedBalls.empty());
    Vec2 p = InField(ball);
    EXPECT_EQ(p.x, -50);
    EXPECT_NEAR(p.y, app::kLaunchY, 0.5);
    Seconds(2.5);  // slides and the board's move: the run goes on
    EXPECT_TRUE(ThePlayer().CanAim());
    EXPECT_EQ(TheBoard().mCurrentFloorIndex, 1);
}

}  // namespace
