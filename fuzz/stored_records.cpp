// Every stored record read from any text exactly as the saved-data store reads them: records
// member by member (engine::FromJsonTextByMember), plain numbers whole (engine::FromJsonText).
#include <string>
#include <type_traits>
#include <vector>

#include "core/data_setting.h"
#include "core/data_statistics.h"
#include "core/data_user.h"
#include "engine/json_record.h"
#include "fuzz_targets.h"
#include "services/rate_controller.h"

namespace {

// A text that does not load leaves the record as it was; one that loads saves to a text that
// loads back to the same record.
template <class T>
bool Load(std::string_view text, T& value, std::string* error = nullptr) {
    if constexpr (std::is_class_v<T>) {
        std::vector<std::string> problems;
        return engine::FromJsonTextByMember(text, value, problems, error);
    } else {
        return engine::FromJsonText(text, value, error);
    }
}

template <class T>
std::string CheckRecord(std::string_view text, const char* name) {
    T value{};
    const std::string fresh = engine::ToJsonText(value);
    if (!Load(text, value)) {
        if (engine::ToJsonText(value) != fresh)
            return std::string(name) + ": a rejected text changed the record";
        return {};
    }
    const std::string saved = engine::ToJsonText(value);
    T again{};
    std::string error;
    if (!Load(std::string_view(saved), again, &error))
        return std::string(name) + ": its own saved text " + saved + " does not load: " + error;
    if (engine::ToJsonText(again) != saved)
        return std::string(name) + ": saved " + saved + ", loaded back as " +
               engine::ToJsonText(again);
    return {};
}

}  // namespace

std::string fuzz::StoredRecords(std::string_view data) {
    std::string broken = CheckRecord<DataUserSave>(data, "DataUserSave");
    if (broken.empty()) broken = CheckRecord<DataSettingSave>(data, "DataSettingSave");
    if (broken.empty()) broken = CheckRecord<DataStatisticsSave>(data, "DataStatisticsSave");
    if (broken.empty()) broken = CheckRecord<RateCtrlSaveDate>(data, "RateCtrlSaveDate");
    // The checkpoint and the guide counters are stored as plain numbers.
    if (broken.empty()) broken = CheckRecord<int>(data, "CheckPoint");
    return broken;
}
