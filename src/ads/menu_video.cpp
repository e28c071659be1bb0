/*
 * Decides when a menu video is due by comparing time stamps with the configured minutes. TakeTurn
 * both tests and claims a turn, keeping the stamp in memory and in the save store as local time
 * text.
 */
#include "ads/menu_video.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "core/game_save_data.h"
#include "platform/local_clock.h"

MenuVideo::MenuVideo(const std::shared_ptr<AdConfig>& conf) : mConf(conf) {}

MenuVideo::LocalTime MenuVideo::Now() const { return clock ? clock() : platform::LocalNow(); }

// Exactly the configured minutes is enough here, while TakeTurn needs more. With no pause recorded
// the gap counts as 1e12 minutes.
bool MenuVideo::IsDueAfterPause() const {
    return mConf && MinutesBetween(pauseDT, Now()) >= mConf->menuVideoInterval;
}

bool MenuVideo::TakeTurn(const std::function<bool()>& videoReady) {
    if (!mConf) return false;
    // An unreadable saved stamp (say, after a locale change) counts as no stamp.
    if (auto saved = SaveStore().Load<std::string>("lastDT")) ParseLocalTime(*saved, lastDT);
    auto now = Now();
    // videoReady is asked last, only when a video is due and wanted.
    if (MinutesBetween(lastDT, now) > mConf->menuVideoInterval && mConf->showVideo &&
        videoReady()) {
        lastDT = now;
        SaveStore().Save("lastDT", FormatLocalTime(now));
        return true;
    }
    return false;
}

void MenuVideo::Forget() {
    lastDT = LocalTime::min();
    // An empty stamp reads back as none.
    SaveStore().Save("lastDT", std::string());
}

MenuVideo::LocalTime MenuVideo::LastShown() const {
    LocalTime last = lastDT;
    if (last == LocalTime::min())
        if (auto saved = SaveStore().Load<std::string>("lastDT")) ParseLocalTime(*saved, last);
    return last;
}

double MenuVideo::MinutesBetween(LocalTime a, LocalTime b) {
    // Subtracting the minimum time point would overflow, hence the fixed large answer.
    if (a == LocalTime::min()) return 1e12;
    return std::chrono::duration<double, std::ratio<60>>(b - a).count();
}

std::string MenuVideo::FormatLocalTime(LocalTime t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&tt, &local);
    std::ostringstream out;
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S");
    return out.str();
}

bool MenuVideo::ParseLocalTime(const std::string& text, LocalTime& out) {
    std::tm local{};
    std::istringstream in(text);
    in >> std::get_time(&local, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) return false;
    // Lets mktime work out whether daylight saving applies to that date.
    local.tm_isdst = -1;
    std::time_t tt = std::mktime(&local);
    if (tt == -1) return false;
    out = std::chrono::system_clock::from_time_t(tt);
    return true;
}
