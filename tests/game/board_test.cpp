/*
 * Checks how the board fills a new floor and how it shows its rows as bricks. The floor rules run
 * on a bare Board whose state is set by hand, and random choices are seeded so that each result
 * can be repeated. The scene tests load the main scene, start a game from given rows and look at
 * the bricks' numbers, their colours and the board's movement. Rows have seven cells and are
 * stored oldest first, so the last one is the newest floor.
 */
#include "game/board.h"

#include <algorithm>
#include <map>

#include "core/data_user.h"
#include "engine/random.h"
#include "game/new_brick.h"
#include "support/main_scene_fixture.h"

namespace {

int Count(const std::vector<int>& row, int code) {
    return static_cast<int>(std::count(row.begin(), row.end(), code));
}

struct FloorRules : EngineTest {
    Board* board = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        board = engine::GameObject::Create("Board")->AddComponent<Board>();
    }
    // The codes of floor index f, with the previous newest floor holding `left` bricks of a
    // reference of `reference`.
    std::vector<int> Floor(int f, int left = 1, int reference = 1) {
        board->mCurrentFloorIndex = f;
        board->mLastFloorBrickNum = reference;
        // Leaves a single row, which is therefore the newest floor whatever earlier calls did.
        // `left` may be at most 7, the width of the row.
        board->mBoardList->assign(1, std::vector<int>(7, 0));
        for (int i = 0; i < left; ++i) (*board->mBoardList)[0][i] = kBrick;
        return board->GetFloorList();
    }
};

TEST_F(FloorRules, BrickCountsFollowTheFloorTable) {
    struct Case {
        int floor;
        int min;
        int max;
    };  // inclusive, with enough bricks left
    // Several floors sit on both sides of a step in the table: 5 always gives one brick and 6 may
    // give two, while 30 may still give one and 31 always gives two.
    for (Case c :
         {Case{0, 1, 1}, Case{5, 1, 1}, Case{6, 1, 2}, Case{30, 1, 2}, Case{31, 2, 2},
          Case{51, 2, 3}, Case{81, 3, 3}, Case{101, 3, 4}, Case{121, 4, 4}, Case{151, 4, 5}}) {
        std::map<int, int> seen;
        for (int seed = 0; seed < 200; ++seed) {
            engine::Random::Seed(seed);
            Floor(c.floor);  // sets the newest row and the reference
            // AddBricks() gets an empty row of its own, so pick-ups cannot take a brick's cell and
            // distort the count.
            std::vector<int> row(7, 0);
            board->AddBricks(row);
            seen[Count(row, kBrick)]++;
            engine::Random::Seed(seed);
            EXPECT_EQ(Count(Floor(c.floor), kAddBall), 1) << "floor " << c.floor;
        }
        // The map is sorted by brick count, so its first and last keys are the smallest and
        // largest seen. Both ends must turn up within the 200 seeds.
        EXPECT_EQ(seen.begin()->first, c.min) << "floor " << c.floor;
        EXPECT_EQ(seen.rbegin()->first, c.max) << "floor " << c.floor;
    }
}

TEST_F(FloorRules, FewBricksLeftInTheNewestFloorAddsOne) {
    for (int seed = 0; seed < 100; ++seed) {
        engine::Random::Seed(seed);
        struct Case {
            int left, reference, bricks;
        };
        // 0 of 2 left is below half: one more; 0 of 0 is undefined: one more; 1 of 0 is not.
        for (Case c : {Case{0, 2, 3}, Case{0, 0, 3}, Case{1, 0, 2}, Case{1, 2, 2}}) {
            engine::Random::Seed(seed);
            // Floor 40 normally gets exactly two bricks, so three shows the added one. With 1 of 2
            // left the floor is at half, not below it, and stays at two.
            Floor(40, c.left, c.reference);
            std::vector<int> row(7, 0);
            board->AddBricks(row);
            EXPECT_EQ(Count(row, kBrick), c.bricks) << c.left << " of " << c.reference;
        }
    }
}

TEST_F(FloorRules, PickUpsComeOnTheirFloorsWithTheirOdds) {
    int lives = 0, clones = 0;
    const int runs = 600;
    for (int seed = 0; seed < runs; ++seed) {
        engine::Random::Seed(seed);
        EXPECT_EQ(Count(Floor(4), kAddCoin), 1);
        EXPECT_EQ(Count(Floor(3), kAddCoin), 0);
        lives += Count(Floor(2), kDoubleLife);
        clones += Count(Floor(3), kFaker);
        EXPECT_EQ(Count(Floor(1), kDoubleLife) + Count(Floor(1), kFaker), 0);
    }
    // With 600 runs the spread of such a share is about 0.02, so 0.07 leaves room for chance yet
    // still tells 1/2 from 2/3.
    EXPECT_NEAR(lives / double(runs), 0.5, 0.07);
    EXPECT_NEAR(clones / double(runs), 2 / 3.0, 0.07);
}

TEST_F(FloorRules, AFullRowTakesPickUpsOverBricksOnlyWithTwoOrMore) {
    // Six bricks and the extra ball fill the row: the coin replaces a brick.
    std::vector<int> row{1, 1, 1, 2, 1, 1, 1};
    board->mCurrentFloorIndex = 4;
    board->AddCoins(row);
    EXPECT_EQ(Count(row, kAddCoin), 1);
    EXPECT_EQ(Count(row, kBrick), 5);
    // No empty cell and a single brick: nothing is placed.
    std::vector<int> crowded{2, 3, 5, 6, 1, 3, 5};
    board->mCurrentFloorIndex = 59;  // a coin floor
    board->AddCoins(crowded);
    // The whole row is compared, so neither the last brick nor another pick-up may have been
    // overwritten.
    EXPECT_EQ(crowded, (std::vector<int>{2, 3, 5, 6, 1, 3, 5}));
}

struct BoardInScene : MainSceneTest {};

TEST_F(BoardInScene, BricksCarryTheirFloorNumberDoubledOnDoubledFloors) {
    LoadMain();
    BoardRows rows(20, std::vector<int>(7, 0));
    rows[0][3] = kBrick;
    // Two bricks on the twentieth floor: exactly one is doubled and shows 40, the other keeps 20.
    // Row index 0 gives number 1, so the number is the index plus one.
    rows[19] = {1, 1, 0, 2, 0, 0, 0};
    TheBoard().StartNewGame(rows);
    Frames(1);
    NewBrick* first = TheBoard().mBrickList[0][3].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mRank, 1);
    EXPECT_EQ(first->mRankText->text, "1");
    int doubled = 0;
    // Cells without a brick hold an empty reference and have to be skipped.
    for (auto& b : TheBoard().mBrickList[19])
        if (b) {
            doubled += b->mIsDouble;
            EXPECT_EQ(b->mRank, b->mIsDouble ? 40 : 20);
        }
    EXPECT_EQ(doubled, 1);
    // Colours follow the number: 8 is index 0, 7 the orange index 7.
    first->mRank = 8;
    first->UpdateState();
    EXPECT_EQ(first->mFace->color, engine::Color::Rgb255(60, 100, 230));
    first->mRank = 7;
    first->UpdateState();
    EXPECT_EQ(first->mFace->color, engine::Color::Rgb255(240, 180, 30));
}

TEST_F(BoardInScene, ResumingMovesByAllRowsAndBricksComeBackWhole) {
    LoadMain();
    struct Case {
        int rows;
    };
    for (Case c : {Case{1}, Case{4}}) {
        BoardRows rows(c.rows, std::vector<int>(7, 0));
        // The brick lies in the newest row, so its number must equal the row count, 1 or 4.
        rows.back()[0] = kBrick;
        TheBoard().StartNewGame(rows);
        Seconds(0.5);
        float y = TheBoard().transform().AnchoredPosition().y;
        if (c.rows == 1)
            EXPECT_NEAR(y, 685, 0.5) << "one row: 0.5 s with an overshooting ease";
        else
            EXPECT_GT(y, 785 - 100.f * c.rows + 1) << "several rows take a whole second";
        // Brings the total to 1.1 s, past the end of the longer move.
        Seconds(0.6);
        EXPECT_NEAR(TheBoard().transform().AnchoredPosition().y, 785 - 100.f * c.rows, 0.5);
        EXPECT_EQ(TheBoard().mBrickList.back()[0]->mRank, c.rows);
        // Clears the first case's bricks before the next case builds its own rows on the same
        // board.
        TheBoard().DestroyAllChild();
        Frames(1);
    }
}

}  // namespace
