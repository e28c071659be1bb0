#pragma once
// Keeps the record of one simulated session: the local clock on game time (so its menu videos
// and reminders follow the minutes played, not the few seconds a headless run takes), the coins
// at each minute of play, and at exit the summary the simulation merges: the run's play record,
// what each test ad network was asked and did, the providers' weights and the draws they won.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/json_record.h"

namespace app {

class AutoPlayer;

class SessionRecorder : public engine::Component {
  public:
    /// The session's local clock reads this many days after a fixed date, plus its game time.
    int day = 0;
    uint64_t seed = 0;
    const AutoPlayer* bot = nullptr;

    void Update() override;
    engine::Json Summary() const;
    bool Write(const std::string& file) const;

  private:
    bool mClockSet = false;
    std::vector<int> mCoinsByMinute;
};

}  // namespace app
