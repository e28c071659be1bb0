/*
 * Builds the board floor by floor, moves it down and keeps the saved rows in step with the bricks
 * on screen. A new floor is drawn as a row of cell codes by GetFloorList, and BuildFloor turns it
 * into objects that report back through mCellCleared when their cell empties. mBoardList holds the
 * codes and mBrickList the bricks, both indexed by floor and column. mCurrentFloorIndex must
 * already name the floor when its row is drawn or built, since the generation rules and Init
 * depend on it. Each completed move ends in UpdateSituation, which saves the board.
 */
#include "game/board.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/game_save_data.h"
#include "core/utils.h"
#include "engine/bind.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "game/game_hooks.h"
#include "game/new_add_ball.h"
#include "game/new_add_coin.h"
#include "game/new_brick.h"
#include "game/new_double_life.h"
#include "game/new_faker.h"

using engine::Ref;

namespace {

// Uniform in [a, b) from the shared generator.
int RandomRange(int a, int b) { return a + Utils::GetRandomInt(b - a); }

// Draws until it hits an empty cell, so the row must have one or the loop never ends.
int DrawEmptyColumn(const std::vector<int>& row) {
    for (;;) {
        int c = RandomRange(0, kColumns);
        if (row[c] == kEmpty) return c;
    }
}

}  // namespace

// Only forgets the references; the objects on screen are left alone.
void Board::ClearLists() {
    mBoardList->clear();
    mBrickList.clear();
    mDoubleLifeList.clear();
    mFakerList.clear();
}

// Every earlier floor is built before one save, so a long saved run or a high checkpoint costs
// time linear in its floors instead of re-saving the growing board once per floor.
void Board::Rebuild(const BoardRows& boardList) {
    BoardRows rows = boardList;  // the caller's rows may be the list we are about to clear
    StopAllCoroutines();
    engine::Tweens::KillAll(gameObject());
    // Moves are relative, so the board returns to its starting height first. With three floors
    // rebuilt, StartNewGame then moves it by 3 * 100, from 785 to 485.
    transform().SetAnchoredPosition({0, 785});
    ClearLists();
    mCurrentFloorIndex = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        mCurrentFloorIndex = static_cast<int>(i);
        BuildFloor(rows[i], false);
    }
    DataUser::Instance()->SetBoardList(mBoardList);
}

void Board::StartNewGame(const BoardRows& boardList) {
    Rebuild(boardList);
    // The reference that GetRandomBrickNum compares the newest floor's remaining bricks with.
    mLastFloorBrickNum = GetCurrentFloorBrickNum();
    MoveToCurrentFloor(mCurrentFloorIndex + 1);
    GameHooks::Call(GameHooks::Get().UpdateState, mCurrentFloorIndex);
}

void Board::StartCheckPointNewGame(const BoardRows& boardList) {
    Rebuild(boardList);
    // Unlike StartNewGame, this adds one freshly drawn floor after the rebuilt ones, so the index
    // moves on before the row is drawn.
    ++mCurrentFloorIndex;
    CreateCurrentFloor(GetFloorList());
    mLastFloorBrickNum = GetCurrentFloorBrickNum();
    MoveToCurrentFloor(mCurrentFloorIndex + 1);
    GameHooks::Call(GameHooks::Get().UpdateState, mCurrentFloorIndex);
}

void Board::CreateCurrentFloor(const std::vector<int>& row) { BuildFloor(row, true); }

void Board::BuildFloor(const std::vector<int>& row, bool save) {
    mBoardList->push_back(row);
    if (save) DataUser::Instance()->SetBoardList(mBoardList);
    std::vector<int> doubled = CreateDoubleBricks(row);
    engine::GameObject* parent = mBrickParent.Get();
    std::vector<Ref<NewBrick>> bricks;
    for (int column = 0; column < kColumns; ++column) {
        Ref<NewBrick> entry;
        // A row shorter than kColumns is treated as empty past its end.
        switch (column < static_cast<int>(row.size()) ? row[column] : kEmpty) {
            case kBrick: {
                bool isDouble = std::find(doubled.begin(), doubled.end(), column) != doubled.end();
                if (NewBrick* b = NewBrick::Create()) {
                    // Bound before Init, so the brick can report its cell from the start.
                    b->mCellCleared = engine::Bind(this, &Board::RemoveBrickItem);
                    b->Init(parent, mCurrentFloorIndex, column, isDouble);
                    entry = b;
                }
                break;
            }
            case kAddBall:
                if (NewAddBall* p = NewAddBall::Create()) {
                    p->mCellCleared = engine::Bind(this, &Board::RemoveOtherItem);
                    p->Init(parent, mCurrentFloorIndex, column);
                }
                break;
            case kAddCoin:
                if (NewAddCoin* p = NewAddCoin::Create()) {
                    p->mCellCleared = engine::Bind(this, &Board::RemoveOtherItem);
                    p->Init(parent, mCurrentFloorIndex, column);
                }
                break;
            case kDoubleLife:
                if (NewDoubleLife* p = NewDoubleLife::Create()) {
                    p->mCellCleared = engine::Bind(this, &Board::RemoveOtherItem);
                    p->Init(parent, mCurrentFloorIndex, column);
                    mDoubleLifeList.emplace_back(p);
                }
                break;
            case kFaker:
                if (NewFaker* p = NewFaker::Create()) {
                    p->mCellCleared = engine::Bind(this, &Board::RemoveOtherItem);
                    p->Init(parent, mCurrentFloorIndex, column);
                    mFakerList.emplace_back(p);
                }
                break;
            default:
                break;
        }
        // Columns without a brick get an empty Ref, which keeps mBrickList[floor][column] lined up
        // with the board's cells.
        bricks.push_back(entry);
    }
    mBrickList.push_back(std::move(bricks));
}

// The order matters: bricks go first and must leave a free cell for the ball, which is placed
// unconditionally. The later items go through PlaceByRule, which copes with a full row.
std::vector<int> Board::GetFloorList() {
    std::vector<int> row(kColumns, kEmpty);
    AddBricks(row);
    AddBalls(row);
    AddCoins(row);
    AddDoubleLife(row);
    AddFaker(row);
    return row;
}

void Board::AddBricks(std::vector<int>& row) {
    int n = GetRandomBrickNum();
    for (int i = 0; i < n; ++i) row[DrawEmptyColumn(row)] = kBrick;
}

void Board::AddBalls(std::vector<int>& row) { row[DrawEmptyColumn(row)] = kAddBall; }

// Takes a random empty cell if there is one. In a full row it replaces a random brick, but only
// with two or more present, so at least one remains; otherwise the item is left out.
void Board::PlaceByRule(std::vector<int>& row, int code) {
    int bricks = static_cast<int>(std::count(row.begin(), row.end(), kBrick));
    if (std::find(row.begin(), row.end(), kEmpty) != row.end()) {
        row[DrawEmptyColumn(row)] = code;
    } else if (bricks >= 2) {
        for (;;) {
            int c = RandomRange(0, kColumns);
            if (row[c] == kBrick) {
                row[c] = code;
                return;
            }
        }
    }
}

void Board::AddCoins(std::vector<int>& row) {
    // Indices start at 0, so this hits index 4, 9, 14 and so on: every fifth floor.
    if ((mCurrentFloorIndex + 1) % 5 == 0) PlaceByRule(row, kAddCoin);
}

void Board::AddDoubleLife(std::vector<int>& row) {
    // The draw gives 0 or 1, so every third floor has an even chance.
    if ((mCurrentFloorIndex + 1) % 3 == 0 && RandomRange(0, 2) == 0) PlaceByRule(row, kDoubleLife);
}

void Board::AddFaker(std::vector<int>& row) {
    // The draw gives 0, 1 or 2 and two of them pass, so every fourth floor has a chance of two in
    // three.
    if ((mCurrentFloorIndex + 1) % 4 == 0 && RandomRange(0, 3) <= 1) PlaceByRule(row, kFaker);
}

int Board::GetCurrentFloorBrickNum() {
    if (mBoardList->empty()) return 0;
    const std::vector<int>& newest = mBoardList->back();
    return static_cast<int>(std::count(newest.begin(), newest.end(), kBrick));
}

// Runs before the new row is added, so the count is of bricks still standing in the previous
// floor. The upper bound is exclusive: at index 40 the range 2 to 3 always gives 2, and index 20
// gives 1 or 2.
int Board::GetRandomBrickNum() {
    int b = GetCurrentFloorBrickNum();
    int f = mCurrentFloorIndex;
    if (f < 6) return 1;
    int min, max;
    if (f <= 30) {
        min = 1, max = 3;
    } else if (f <= 50) {
        min = 2, max = 3;
    } else if (f <= 80) {
        min = 2, max = 4;
    } else if (f <= 100) {
        min = 3, max = 4;
    } else if (f <= 120) {
        min = 3, max = 5;
    } else if (f <= 150) {
        min = 4, max = 5;
    } else {
        min = 4, max = 6;
    }
    // Fewer than half the reference bricks left in the newest floor: one more brick. A zero
    // reference with bricks left is an infinite ratio (no bump); with none left, a bump.
    bool enoughLeft =
        mLastFloorBrickNum == 0 ? b > 0 : static_cast<float>(b) / mLastFloorBrickNum >= 0.5f;
    // With a reference of 4, one brick left is 0.25 and raises the range, while two left is
    // exactly 0.5 and does not.
    if (!enoughLeft) {
        ++min;
        ++max;
    }
    return RandomRange(min, max);
}

// Picks the columns whose bricks are doubled. Index 19 is the first to qualify, being the first
// from 16 on where index + 1 divides by 5. The row stores plain kBrick either way, so rebuilding a
// floor draws the choice anew.
std::vector<int> Board::CreateDoubleBricks(const std::vector<int>& row) {
    if (mCurrentFloorIndex < 16 || (mCurrentFloorIndex + 1) % 5 != 0) return {};
    std::vector<int> columns;
    for (int c = 0; c < static_cast<int>(row.size()); ++c)
        if (row[c] == kBrick) columns.push_back(c);
    if (columns.empty()) return {};
    if (mCurrentFloorIndex <= 50)
        return {columns[Utils::GetRandomInt(static_cast<int>(columns.size()))]};
    // Half the bricks, rounded down: five give two doubles, and a single brick gives none.
    int k = static_cast<int>(columns.size()) / 2;
    std::vector<int> chosen;
    for (int i = 0; i < k; ++i) {
        int index = Utils::GetRandomInt(static_cast<int>(columns.size()));
        chosen.push_back(columns[index]);
        // Removing the picked column keeps it from being chosen twice.
        columns.erase(columns.begin() + index);
    }
    return chosen;
}

void Board::NextFloor() { StartCoroutine(AdvanceFloor()); }

// The new floor is built before the pause, then the board moves down by one. If the move's tween
// is killed early, this sequence is stopped with it.
engine::Task Board::AdvanceFloor() {
    ++mCurrentFloorIndex;
    CreateCurrentFloor(GetFloorList());
    GameHooks::Call(GameHooks::Get().UpdateState, mCurrentFloorIndex);
    co_await engine::WaitForSeconds(0.5f);
    co_await MoveDown(1);
}

void Board::MoveToCurrentFloor(int floor) { MoveDown(floor); }

// Every move of the board, at a start and after a volley. The save rides on the tween, not on
// a sequence, so a run resumed while the screen is still hidden moves and saves too.
engine::Tween& Board::MoveDown(int floor) {
    // A tween killed without completing never gets here, so an interrupted move does not save.
    return MoveTween(floor).OnComplete(engine::Bind(this, &Board::UpdateSituation));
}

engine::Tween& Board::MoveTween(int floor) {
    SetAllBrickCollider(true);
    // The target is measured from where the board stands at the call, not from a floor's fixed
    // height.
    float y = transform().AnchoredPosition().y;
    if (floor == 1)
        return engine::Tweens::AnchorPosY(gameObject(), y - 100, 0.5f)
            .SetEase(engine::Ease::OutBack);
    return engine::Tweens::AnchorPosY(gameObject(), y - 100.f * floor, 1.f);
}

// The pick-ups are updated first because they may clear cells of the board; saving last stores the
// result. Without a live ball count from the hook, the stored one is kept.
void Board::UpdateSituation() {
    UpdateDoubleLifesState();
    UpdateFakersState();
    UpdateAllBrickWarningState();
    DataUser* user = DataUser::Instance();
    int* balls = GameHooks::Read(GameHooks::Get().mCurrentBallsNum);
    user->SetBoard(mBoardList, balls ? *balls : user->GetDataUser().ballNum);
}

void Board::UpdateDoubleLifesState() {
    auto list = mDoubleLifeList;  // the updates remove pick-ups
    for (auto& p : list)
        if (p && !p->gameObject()->IsDestroyed()) p->UpdateState();
}

void Board::UpdateFakersState() {
    // Copied so that an update that changes mFakerList cannot disturb this loop.
    auto list = mFakerList;
    for (auto& p : list)
        if (p && !p->gameObject()->IsDestroyed()) p->UpdateState();
}

void Board::UpdateAllBrickWarningState() {
    for (auto& row : mBrickList)
        for (auto& brick : row)
            if (brick) brick->UpdateWarningState(mCurrentFloorIndex + 1);
}

void Board::SetAllBrickCollider(bool isOn) {
    for (auto& row : mBrickList)
        for (auto& brick : row)
            if (brick) brick->SetColliderEnabled(isOn);
}

void Board::RemoveBrickItem(int row, int column) {
    // A late report from an object whose board has already been cleared is ignored. Only the row
    // is checked; the column must be valid.
    if (row < 0 || row >= static_cast<int>(mBoardList->size())) return;
    (*mBoardList)[row][column] = kEmpty;
    // BuildFloor adds the codes before the bricks, so a floor under construction may not have its
    // brick row yet.
    if (row < static_cast<int>(mBrickList.size())) mBrickList[row][column].Reset();
}

void Board::RemoveOtherItem(int row, int column) {
    if (row < 0 || row >= static_cast<int>(mBoardList->size())) return;
    (*mBoardList)[row][column] = kEmpty;
}

// Reached only when no brick on any floor is alive; other items do not count. The checkpoint is
// the number of floors, so index 9 is saved as 10.
bool Board::ShowCheckPoint() {
    for (auto& row : mBrickList)
        for (auto& brick : row)
            if (brick && !brick->gameObject()->IsDestroyed()) return false;
    int checkpoint = mCurrentFloorIndex + 1;
    DataUser::Instance()->SetCheckPoint(checkpoint);
    engine::Log::Info("New CheckPoint = " + std::to_string(checkpoint));
    return true;
}

void Board::ContinueGame(int rowFrom) {
    RemoveRowBrick(rowFrom, 3);
    GameHooks::Call(GameHooks::Get().UpdateState, mCurrentFloorIndex);
}

void Board::RemoveRowBrick(int rowFrom, int rowNum) {
    // A negative start shortens the range instead of shifting it: from -1 with three rows, only
    // rows 0 and 1 are cleared.
    for (int r = std::max(rowFrom, 0);
         r < rowFrom + rowNum && r < static_cast<int>(mBrickList.size()); ++r) {
        auto row = mBrickList[r];  // BrickDead clears entries as it goes
        for (auto& brick : row)
            if (brick && !brick->gameObject()->IsDestroyed()) brick->BrickDead({});
    }
}

// Stops sequences and tweens first, so no move completes and saves while the board is taken apart.
// The lists are cleared last because dying bricks still report their cells by row and column.
void Board::DestroyAllChild() {
    StopAllCoroutines();
    engine::Tweens::KillAll(gameObject());
    for (auto& row : std::vector(mBrickList))
        for (auto& brick : row)
            if (brick && !brick->gameObject()->IsDestroyed()) brick->BrickDead({});
    if (engine::GameObject* parent = mBrickParent.Get()) {
        std::vector<engine::Ref<engine::GameObject>> children;
        // Gathered as Refs first, so the parent's child list is not walked while children are
        // being destroyed.
        for (auto& child : parent->Children()) children.emplace_back(child.get());
        for (auto& child : children)
            if (child && !child->GetComponent<NewBrick>()) engine::Destroy(child.Get());
    }
    ClearLists();
}

// True only while the stored count is 0. Each call adds one, stopping at the largest int so the
// count cannot overflow and start again.
bool Board::ShowGuideOnce(const char* key) {
    GameSaveData& store = SaveStore();
    int shown = store.Load<int>(key);
    if (shown < std::numeric_limits<int>::max()) store.Save(key, shown + 1);
    return shown == 0;
}

bool Board::showAddBallGuide() { return ShowGuideOnce("AddBallShowTimes"); }
bool Board::showDoubleLifeGuide() { return ShowGuideOnce("DoubleLifeShowTimes"); }
bool Board::showFakerGuide() { return ShowGuideOnce("FakerShowTimes"); }
