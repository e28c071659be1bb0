#include "core/game_save_data.h"

void GameSaveData::Store(const std::string& name, const std::string& text) {
    engine::PrefStore* prefs = engine::Prefs();
    if (!prefs) {
        engine::Log::Error("GameSaveData: no preference store, " + name + " not saved");
        return;
    }
    // The store's writer commits it with the other saves of its batch; false while its last
    // commit failed (the text is kept for the retry).
    if (!prefs->SetString(name, text))
        engine::Log::Error("GameSaveData: saving " + name + " failed");
}

std::string GameSaveData::GetData(const std::string& name) {
    engine::PrefStore* prefs = engine::Prefs();
    if (!prefs) return {};
    return prefs->GetString(name).value_or(std::string());
}

bool GameSaveData::Exist(const std::string& name) {
    engine::PrefStore* prefs = engine::Prefs();
    return prefs && prefs->HasKey(name);
}
