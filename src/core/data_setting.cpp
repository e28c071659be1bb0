#include "core/data_setting.h"

#include "core/game_save_data.h"

void DataSetting::Awake() {
    std::string error;
    auto loaded = SaveStore().Load<DataSettingSave>(SaveName, &error);
    if (loaded) {
        save = *loaded;  // a loaded record is not written back
        return;
    }
    if (!error.empty()) engine::Log::Warning("DataSetting: unreadable saved record, defaults used: " + error);
    save = DataSettingSave{};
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
