/*
 * Keeps both flags in one record, on by default; the getters answer from memory and the setters
 * change the record and save it.
 */
#pragma once
// The player's sound-effect and music switches.
#include <string>

#include "core/singleton.h"
#include "engine/json_record.h"

struct DataSettingSave {
    bool sound = true;
    bool music = true;
    VOLLEY_RECORD(DataSettingSave, sound, music)
};

class DataSetting : public Singleton<DataSetting> {
  public:
    // Renaming this key would leave settings saved under the old one unread.
    static inline const std::string SaveName = "DataSettingSave";

    void Awake() override;
    bool GetGameSound() const { return save.sound; }
    bool GetGameMusic() const { return save.music; }
    void SetGameSound(bool soun);
    void SetGameMusic(bool mus);

    DataSettingSave save;

  private:
    void Save();
};
