#pragma once
// The play field: a stack of floors of seven cells. Generates a floor after every volley, moves
// the stack down, keeps the cell codes that are saved, and finds checkpoints.
#include <vector>

#include "core/data_user.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/tween.h"

class NewBrick;
class NewDoubleLife;
class NewFaker;

/// Cell codes of a floor.
enum CellCode { kEmpty = 0, kBrick = 1, kAddBall = 2, kAddCoin = 3, kDoubleLife = 5, kFaker = 6 };
inline constexpr int kColumns = 7;

class Board : public engine::Component {
  public:
    engine::Ref<engine::GameObject> mBrickParent;
    int mCurrentFloorIndex = -1;
    int mLastFloorBrickNum = 0;
    BoardList mBoardList = std::make_shared<BoardRows>();
    std::vector<std::vector<engine::Ref<NewBrick>>> mBrickList;
    std::vector<engine::Ref<NewDoubleLife>> mDoubleLifeList;
    std::vector<engine::Ref<NewFaker>> mFakerList;

    void StartNewGame(const BoardRows& boardList);
    void StartCheckPointNewGame(const BoardRows& boardList);
    void NextFloor();
    /// NextFloor as a sequence: new floor, 0.5 s, the move down, then UpdateSituation's save.
    engine::Task AdvanceFloor();
    void UpdateSituation();
    void ContinueGame(int rowFrom);
    void RemoveRowBrick(int rowFrom, int rowNum);
    void RemoveBrickItem(int row, int column);
    void RemoveOtherItem(int row, int column);
    bool ShowCheckPoint();
    void DestroyAllChild();

    std::vector<int> GetFloorList();
    void CreateCurrentFloor(const std::vector<int>& row);
    void MoveToCurrentFloor(int floor);

    int GetRandomBrickNum();
    int GetCurrentFloorBrickNum();
    void AddBricks(std::vector<int>& row);
    void AddBalls(std::vector<int>& row);
    void AddCoins(std::vector<int>& row);
    void AddDoubleLife(std::vector<int>& row);
    void AddFaker(std::vector<int>& row);
    void UpdateDoubleLifesState();
    void UpdateFakersState();
    void UpdateAllBrickWarningState();
    void SetAllBrickCollider(bool isOn);

    bool showAddBallGuide();
    bool showDoubleLifeGuide();
    bool showFakerGuide();

  private:
    std::vector<int> CreateDoubleBricks(const std::vector<int>& row);
    /// Creates the row's objects and appends it; save = false leaves the saving to the caller.
    void BuildFloor(const std::vector<int>& row, bool save);
    /// Starts over at (0, 785) with the given floors, saving them once.
    void Rebuild(const BoardRows& rows);
    void ClearLists();
    /// The move down by floor floors; its completion runs UpdateSituation, before any sequence
    /// awaiting it resumes.
    engine::Tween& MoveDown(int floor);
    engine::Tween& MoveTween(int floor);
    /// Puts code into an empty cell, else over a brick when the row holds two or more.
    void PlaceByRule(std::vector<int>& row, int code);
    bool ShowGuideOnce(const char* key);
};
