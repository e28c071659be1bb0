#pragma once
// The player's saved progress: coins, best score, the current run's balls and board, and the
// last checkpoint (kept under its own key).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/json_record.h"

/// A run's floors as cell codes, seven a floor. Shared: the board and the saved record hold
/// the same rows, so a save always sees the board's current codes.
using BoardRows = std::vector<std::vector<int>>;
using BoardList = std::shared_ptr<BoardRows>;

namespace nlohmann {
template <>
struct adl_serializer<BoardList> {
    template <class Json>
    static void to_json(Json& j, const BoardList& rows) {
        j = rows ? Json(*rows) : Json::array();
    }
    template <class Json>
    static void from_json(const Json& j, BoardList& rows) {
        BoardRows read;
        ::engine::record_detail::Read(j, read);
        rows = std::make_shared<BoardRows>(std::move(read));
    }
};
}  // namespace nlohmann

struct DataUserSave {
    int coins = 0;
    int bestScore = 0;
    int ballNum = 1;
    BoardList boardList = std::make_shared<BoardRows>();
    VOLLEY_RECORD(DataUserSave, coins, bestScore, ballNum, boardList)
};

class DataUser : public Singleton<DataUser> {
  public:
    static inline const std::string DataUserSaveName = "DataUserSave";
    static inline const std::string CheckPointName = "CheckPoint";
    static constexpr int kMaxCheckPoint = 9999;

    void Awake() override { Init(); }

    void Init();
    void Save();
    // Every change of the coins (a video, an install reward, a rating, a continue, a pick-up)
    // goes through ChangeCoins: one save, then one coin notice.
    void AddCoin();
    void AddCoins(int num);
    void ReduceCoins(int num);
    void SetBestScore(int score);
    void AddBall();
    void AddBalls(int num);
    void SetBallNum(int num);
    /// Keeps the given list itself, not a copy.
    void SetBoardList(const BoardList& boardList);
    /// The board and the ball count after a move of the board, in one save.
    void SetBoard(const BoardList& boardList, int ballNum);
    /// Ends the run: one ball and an empty board (emptied in place, so sharers see it too).
    void ClearData();
    DataUserSave& GetDataUser() { return dataUserSave; }
    void SetCheckPoint(int floor);
    int GetCheckPoint();

    /// Told the new count after every change of the coins (a reward, a pick-up, a continue), so
    /// what shows them follows without looking every frame. Returns an id for
    /// RemoveCoinsListener.
    int AddCoinsListener(std::function<void(int coins)> listener);
    void RemoveCoinsListener(int id);

    DataUserSave dataUserSave;

  private:
    void ChangeCoins(int delta);
    void CoinsChanged();
    std::map<int, std::function<void(int)>> mCoinsListeners;
    int mNextCoinsListener = 1;
};
