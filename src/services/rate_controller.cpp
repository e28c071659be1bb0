/*
 * Counts the IsShowRate calls made while self ads are on and says yes at every n-th one until a
 * rating is given. Counter and answer live in saveData, loaded in Awake and saved after each
 * change.
 */
#include "services/rate_controller.h"

#include "ads/ad_controller.h"
#include "core/game_save_data.h"
#include "core/utils.h"
#include "platform/app_info.h"
#include "platform/link_opener.h"

void RateController::Awake() {
    std::string error;
    saveData = SaveStore().LoadOrDefault<RateCtrlSaveDate>(SaveKey, nullptr, &error);
    if (!error.empty()) engine::Log::Warning("RateController: unreadable saved record: " + error);
}

bool RateController::IsShowRate() {
    AdController* ads = AdController::Get();
    if (!ads || !ads->IsShowSelfAd()) return false;
    ++saveData.askedRateTime;
    Save();
    int n = ads->GetRatePopTimes();
    // Testing n >= 1 first keeps the modulo from dividing by zero. With n = 3, counts 3, 6 and 9
    // ask.
    bool show = n >= 1 && !saveData.isRated && saveData.askedRateTime % n == 0;
    engine::Log::Info(std::string("RateController IsShowRate show = ") + Utils::TrueFalse(show) +
                      ", saveData.askedRateTime = " + std::to_string(saveData.askedRateTime) +
                      ", rate_pop: " + std::to_string(n));
    return show;
}

void RateController::Rate(int star) {
    if (star >= 4) ShowRate();
    engine::Log::Info("RateController Rate star = " + std::to_string(star));
    // Set for a low rating too, so one answer of any kind ends the asking.
    saveData.isRated = true;
    Save();
}

void RateController::ShowRate() {
    platform::OpenURL(platform::StoreLinkFor(platform::GetAppInfo().packageName));
}

void RateController::Save() { SaveStore().Save(SaveKey, saveData); }
