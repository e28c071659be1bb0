#pragma once
// Decides when to ask for a rating, remembers the answer, and sends happy players to the store.
#include <string>

#include "core/singleton.h"
#include "engine/json_record.h"

struct RateCtrlSaveDate {
    int askedRateTime = 0;
    bool isRated = false;
    VOLLEY_RECORD(RateCtrlSaveDate, askedRateTime, isRated)
};

class RateController : public Singleton<RateController> {
  public:
    static inline const std::string SaveKey = "RateCtrlSaveDate";

    void Awake() override;
    /// Counts one game over and tells whether to ask now.
    bool IsShowRate();
    void Rate(int star);
    bool IsRatePass(int star) const { return star > 3; }
    void ShowRate();
    void Save();

    RateCtrlSaveDate saveData;
};
