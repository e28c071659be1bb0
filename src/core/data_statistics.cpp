/*
 * Loads the counters on Awake, writing the record back if it was not stored, then changes one
 * value per event and saves the whole record each time.
 */
#include "core/data_statistics.h"

#include "core/game_save_data.h"

void DataStatistics::Awake() {
    std::string error;
    bool stored = false;
    dataSave = SaveStore().LoadOrDefault<DataStatisticsSave>(keyData, &stored, &error);
    if (!error.empty()) engine::Log::Error("InitData exception = " + error);
    if (!stored) Save();
}

void DataStatistics::StartBattle() {
    ++dataSave.playtimes;
    Save();
}

void DataStatistics::WinBattle() {
    ++dataSave.wintimes;
    Save();
}

void DataStatistics::SetRated() {
    dataSave.isRated = true;
    Save();
}

void DataStatistics::Save() { SaveStore().Save(keyData, dataSave); }
