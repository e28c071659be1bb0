/*
 * Holds the counters behind read-only getters, so they change only through the load in Awake and
 * the three event methods.
 */
#pragma once
// How often a game was started and won, and whether the player has rated the app.
#include <string>

#include "core/singleton.h"
#include "engine/json_record.h"

struct DataStatisticsSave {
    bool isRated = false;
    int playtimes = 0;
    int wintimes = 0;
    VOLLEY_RECORD(DataStatisticsSave, isRated, playtimes, wintimes)
};

class DataStatistics : public Singleton<DataStatistics> {
  public:
    static inline const std::string keyData = "DataStatistics";

    void Awake() override;
    int playTimes() const { return dataSave.playtimes; }
    int winTimes() const { return dataSave.wintimes; }
    bool isRated() const { return dataSave.isRated; }
    void StartBattle();
    void WinBattle();
    void SetRated();
    // True until the first StartBattle, so it has to be asked before that call.
    bool IsFirstPlay() const { return dataSave.playtimes == 0; }
    // Meant for after WinBattle: false with no wins, true at one, false again from the second.
    bool IsFirstWin() const { return dataSave.wintimes == 1; }

  private:
    void Save();
    DataStatisticsSave dataSave;
};
