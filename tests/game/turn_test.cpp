#include <cmath>

#include "core/data_user.h"
#include "core/game_save_data.h"
#include "engine/log.h"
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
            EXPECT_EQ((*TheBoard().mBoardList)[0][3], code) << "still on the board during the volley";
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
                EXPECT_EQ(Game().mCurrentBallsNum, 1);       // the clone was for this volley only
                break;
        }
        EXPECT_EQ((*TheBoard().mBoardList)[0][3], 0) << "the used pick-up's cell is cleared";
        Game().GameGiveUp();
        Frames(2);
    }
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
    ThePlayer().ContinueGame();
    Seconds(0.5);
    EXPECT_NE(ball->transform().Position(), at);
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
        ball->InitForNormal(ThePlayer().mGun.Get(), {1, 1}, ThePlayer().GetNewBalllVelocity(12 + i) * 1.6f, nullptr);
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

}  // namespace
