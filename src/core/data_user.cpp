#include "core/data_user.h"

#include "core/game_save_data.h"

void DataUser::Init() {
    std::string error;
    auto loaded = SaveStore().Load<DataUserSave>(DataUserSaveName, &error);
    if (!error.empty()) engine::Log::Warning("DataUser: unreadable saved record, defaults used: " + error);
    dataUserSave = loaded ? std::move(*loaded) : DataUserSave{};
    if (!dataUserSave.boardList) dataUserSave.boardList = std::make_shared<BoardRows>();
    Save();
}

void DataUser::Save() { SaveStore().Save(DataUserSaveName, dataUserSave); }

void DataUser::AddCoin() { AddCoins(1); }

void DataUser::AddCoins(int num) {
    dataUserSave.coins += num;
    Save();
}

void DataUser::ReduceCoins(int num) {
    dataUserSave.coins -= num;
    Save();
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
    dataUserSave.boardList = boardList ? boardList : std::make_shared<BoardRows>();
    Save();
}

void DataUser::ClearData() {
    dataUserSave.ballNum = 1;
    dataUserSave.boardList->clear();
    Save();
}

void DataUser::SetCheckPoint(int floor) { SaveStore().Save(CheckPointName, floor); }

int DataUser::GetCheckPoint() { return SaveStore().Load<int>(CheckPointName); }
