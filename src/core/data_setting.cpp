/*
 * Loads the two switches on Awake and saves the whole record after each set, even when the value
 * is unchanged; if nothing was stored, the record is written at once.
 */
#include "core/data_setting.h"

#include "core/game_save_data.h"

void DataSetting::Awake() {
    std::string error;
    bool stored = false;
    save = SaveStore().LoadOrDefault<DataSettingSave>(SaveName, &stored, &error);
    if (stored) return;  // a loaded record is not written back
    if (!error.empty())
        engine::Log::Warning("DataSetting: unreadable saved record, defaults used: " + error);
    Save();
}

void DataSetting::SetGameSound(bool soun) {
    save.sound = soun;
    Save();
}

void DataSetting::SetGameMusic(bool mus) {
    save.music = mus;
    Save();
}

void DataSetting::Save() { SaveStore().Save(SaveName, save); }
