#pragma once
// The saved-data store: named values kept as JSON text in the preference store. The only code
// that touches the preference store.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/singleton.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/pref_store.h"

/// What Load gives: plain numbers and flags by value (0 / false when missing), anything else
/// (records, strings, lists) as optional (empty when missing).
/// Records are the class types nlohmann reads as objects; strings and lists are read whole.
template <class T>
inline constexpr bool IsRecord = std::is_class_v<T> && !std::is_same_v<T, std::string> &&
                                 !engine::record_detail::IsVector<T>::value;

template <class T>
using Loaded = std::conditional_t<std::is_arithmetic_v<T>, T, std::optional<T>>;

class GameSaveData : public Singleton<GameSaveData> {
  public:
    /// Writes data's JSON text under name: read back at once, on disk within half a second
    /// (at once on pause and exit).
    template <class T>
    void Save(const std::string& name, const T& data) {
        Store(name, engine::ToJsonText(data));
    }

    /// The value under name. Records are read member by member: a member of the wrong type
    /// keeps its default, with one warning naming it. Missing, empty or null gives the default
    /// without an error; text that cannot be parsed at all gives it too, with the reason in
    /// *error.
    template <class T>
    Loaded<T> Load(const std::string& name, std::string* error = nullptr) {
        std::string text = GetData(name);
        if (error) error->clear();
        T value{};
        if (text.empty() || text == "null") return Loaded<T>{};
        if constexpr (IsRecord<T>) {
            std::vector<std::string> problems;
            if (!engine::FromJsonTextByMember(text, value, problems, error)) return Loaded<T>{};
            for (const std::string& p : problems)
                engine::Log::Warning(name + ": stored member " + p + "; its default is kept");
        } else if (!engine::FromJsonText(text, value, error)) {
            return Loaded<T>{};
        }
        return Loaded<T>{std::move(value)};
    }

    /// The record under name, or its defaults when nothing readable is stored; *stored tells
    /// which. The one way every manager reads its saved record.
    template <class T>
    T LoadOrDefault(const std::string& name, bool* stored = nullptr, std::string* error = nullptr) {
        auto loaded = Load<T>(name, error);
        if (stored) *stored = loaded.has_value();
        return loaded ? std::move(*loaded) : T{};
    }

    std::string GetData(const std::string& name);
    bool Exist(const std::string& name);

  private:
    void Store(const std::string& name, const std::string& text);
};

/// The store's manager instance (shorthand used across the game).
inline GameSaveData& SaveStore() { return *GameSaveData::Instance(); }
