/*
 * Changes the player's record of coins, best score, balls and board, and saves it after each
 * change. Coin changes all meet in ChangeCoins, which also tells the play record and the
 * listeners. The checkpoint is stored apart under its own name and range-checked when read. Init
 * comes first: it loads the record and makes sure boardList is not null, which ClearData relies
 * on.
 */
#include "core/data_user.h"

#include "core/game_save_data.h"
#include "core/play_record.h"

void DataUser::Init() {
    std::string error;
    dataUserSave = SaveStore().LoadOrDefault<DataUserSave>(DataUserSaveName, nullptr, &error);
    if (!error.empty())
        engine::Log::Warning("DataUser: unreadable saved record, defaults used: " + error);
    if (!dataUserSave.boardList) dataUserSave.boardList = std::make_shared<BoardRows>();
    Save();
}

void DataUser::Save() { SaveStore().Save(DataUserSaveName, dataUserSave); }

void DataUser::AddCoin() { ChangeCoins(1); }

void DataUser::AddCoins(int num) { ChangeCoins(num); }

void DataUser::ReduceCoins(int num) { ChangeCoins(-num); }

void DataUser::ChangeCoins(int delta) {
    dataUserSave.coins += delta;
    PlayRecord::Get().CoinsChanged(delta);
    // Saved before the listeners run, so the new total is already handed to the store when they
    // react.
    Save();
    CoinsChanged();
}

int DataUser::AddCoinsListener(std::function<void(int)> listener) {
    // An empty listener is not kept, and 0 is returned in place of an id.
    if (!listener) return 0;
    const int id = mNextCoinsListener++;
    mCoinsListeners[id] = std::move(listener);
    return id;
}

void DataUser::RemoveCoinsListener(int id) { mCoinsListeners.erase(id); }

void DataUser::CoinsChanged() {
    // A snapshot: a listener may add or remove listeners.
    std::vector<std::function<void(int)>> listeners;
    for (auto& [id, fn] : mCoinsListeners) listeners.push_back(fn);
    // The total is read afresh for each call, so if one listener changes the coins, those after it
    // get the newest value.
    for (auto& fn : listeners) fn(dataUserSave.coins);
}

void DataUser::SetBestScore(int score) {
    if (dataUserSave.bestScore < score) dataUserSave.bestScore = score;
    Save();
}

void DataUser::AddBall() { AddBalls(1); }

void DataUser::AddBalls(int num) {
    dataUserSave.ballNum += num;
    Save();
}

void DataUser::SetBallNum(int num) {
    dataUserSave.ballNum = num;
    Save();
}

void DataUser::SetBoardList(const BoardList& boardList) {
    // Shares the caller's rows and does not copy them; null becomes an empty board, so the pointer
    // stays usable.
    dataUserSave.boardList = boardList ? boardList : std::make_shared<BoardRows>();
    Save();
}

void DataUser::SetBoard(const BoardList& boardList, int ballNum) {
    dataUserSave.boardList = boardList ? boardList : std::make_shared<BoardRows>();
    dataUserSave.ballNum = ballNum;
    // One save covers both values, so the board is stored together with its ball count.
    Save();
}

void DataUser::ClearData() {
    dataUserSave.ballNum = 1;
    dataUserSave.boardList->clear();
    Save();
}

void DataUser::SetCheckPoint(int floor) { SaveStore().Save(CheckPointName, floor); }

int DataUser::GetCheckPoint() {
    int c = SaveStore().Load<int>(CheckPointName);
    // A run starts with c - 1 empty floors: a damaged value must not ask for millions of them.
    if (c < 0 || c > kMaxCheckPoint) {
        engine::Log::Warning("DataUser: stored CheckPoint " + std::to_string(c) +
                             " is out of range 0.." + std::to_string(kMaxCheckPoint) +
                             ", read as 0");
        return 0;
    }
    return c;
}
