#pragma once
// The saved-data store: named values kept as JSON text in the preference store. The only code
// that touches the preference store.
#include <optional>
#include <string>
#include <type_traits>

#include "core/singleton.h"
#include "engine/json_record.h"
#include "engine/pref_store.h"

/// What Load gives: plain numbers and flags by value (0 / false when missing), anything else
/// (records, strings, lists) as optional (empty when missing).
template <class T>
using Loaded = std::conditional_t<std::is_arithmetic_v<T>, T, std::optional<T>>;

class GameSaveData : public Singleton<GameSaveData> {
public:
    /// Writes data's JSON text under name; durable when it returns.
    template <class T>
    void Save(const std::string& name, const T& data) {
        Store(name, engine::ToJsonText(data));
    }

    /// The value under name. Text that cannot be parsed gives the default as well, with the
    /// reason in *error.
    template <class T>
    Loaded<T> Load(const std::string& name, std::string* error = nullptr) {
        std::string text = GetData(name);
        if (error) error->clear();
        T value{};
        if (text.empty() || !engine::FromJsonText(text, value, error)) return Loaded<T>{};
        return Loaded<T>{std::move(value)};
    }

    std::string GetData(const std::string& name);
    bool Exist(const std::string& name);

private:
    void Store(const std::string& name, const std::string& text);
};

/// The store's manager instance (shorthand used across the game).
inline GameSaveData& SaveStore() { return *GameSaveData::Instance(); }
