/*
 * Samples the player's coins as game time passes and turns the session's counters into one JSON
 * object. The first update installs a local clock driven by unscaled game time; later updates only
 * append coin samples. Summary joins those samples with the shared play record, the bot's counts,
 * the emulated networks and the ad controller, and copes with a missing bot or controller. Write
 * saves that object to a file.
 */
#include "app/session_recorder.h"

#include <cmath>
#include <fstream>

#include "ads/ad_controller.h"
#include "ads/ad_snapshot.h"
#include "app/autoplay.h"
#include "core/data_user.h"
#include "core/play_record.h"
#include "platform/ad_networks/emulated_ad_network.h"
#include "platform/local_clock.h"

namespace app {
namespace {

// 2026-01-01 00:00:00 UTC: any fixed day will do, as long as every run takes the same.
constexpr int64_t kFirstDay = 1767225600;

const char* const kNetworks[] = {"admob", "fb", "ironsrc", "u3d", "vungle"};
const char* const kKinds[] = {"banner", "interstitial", "video"};

// Rounds to hundredths of a minute: 100 seconds become 1.67.
double Minutes(double seconds) { return std::round(seconds / 60 * 100) / 100; }

engine::Json MinutesOf(const std::vector<double>& times) {
    engine::Json out = engine::Json::array();
    for (double t : times) out.push_back(Minutes(t));
    return out;
}

int Coins() { return DataUser::Instance() ? DataUser::Instance()->GetDataUser().coins : 0; }

}  // namespace

void SessionRecorder::Update() {
    // Installed once. The clock function copies the start but reads the game time at each call, so
    // it keeps moving; day 2 starts 172800 seconds after the fixed date.
    if (!mClockSet) {
        mClockSet = true;
        const auto start = std::chrono::system_clock::from_time_t(kFirstDay + day * 86400LL);
        platform::InstallLocalClock([start] {
            return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(engine::Time::unscaledTime));
        });
    }
    // The sample count tells which minute is due: with two samples stored, the next is taken at
    // 180 seconds. A loop rather than a single test, so a long frame that crosses several minute
    // marks still adds one entry for each.
    while (engine::Time::unscaledTime >= 60.0 * static_cast<double>(mCoinsByMinute.size() + 1))
        mCoinsByMinute.push_back(Coins());
}

engine::Json SessionRecorder::Summary() const {
    const PlayRecord& r = PlayRecord::Get();
    engine::Json s = engine::Json::object();
    s["seed"] = seed;
    s["minutes"] = Minutes(engine::Time::unscaledTime);
    s["turns"] = bot ? bot->turns : 0;
    s["runs"] = bot ? bot->runs : 0;
    s["best_floor"] = bot ? bot->bestFloor : 0;
    s["game_over_floors"] = r.gameOverFloors;
    s["coins_earned"] = r.coinsEarned;
    s["coins_spent"] = r.coinsSpent;
    s["coins_at_end"] = Coins();
    s["coins_by_minute"] = mCoinsByMinute;
    s["continues_bought"] = r.continuesBought;
    s["interstitials_per_game"] = r.interstitialsPerGame;
    s["interstitial_minutes"] = MinutesOf(r.interstitialTimes);
    s["videos_shown"] = r.videoTimes.size();
    s["videos_rewarded"] = r.videosRewarded;
    s["video_minutes"] = MinutesOf(r.videoTimes);
    s["menu_video_minutes"] = MinutesOf(r.menuVideoTimes);
    s["rating_prompt_minutes"] = MinutesOf(r.ratePromptTimes);
    // A negative remindersAt means no reminder time was recorded, and the minute is written as
    // null instead of a number.
    s["reminders"] = {
        {"minute", r.remindersAt < 0 ? engine::Json() : engine::Json(Minutes(r.remindersAt))},
        {"hours", r.reminderHours}};

    engine::Json providers = engine::Json::object();
    for (const char* key : kNetworks) {
        auto& network = platform::emulated::EmulatedAdNetwork::Get(key);
        // Networks without counts are left out, so an empty providers object means that none of
        // them was used.
        if (network.Counts().empty()) continue;
        engine::Json formats = engine::Json::object();
        for (auto& [format, c] : network.Counts()) {
            engine::Json failures = engine::Json::object();
            for (auto& [reason, n] : c.failures) failures[reason] = n;
            formats[format] = {{"requests", c.requests},
                               {"fills", c.fills},
                               {"failures", failures},
                               {"shows", c.shows},
                               {"rewards", c.rewards}};
        }
        providers[key] = formats;
    }
    s["providers"] = providers;

    engine::Json weights = engine::Json::object();
    if (AdController* ads = AdController::Get())
        for (const AdSnapshot::Provider& ad : ads->Snapshot().providers)
            weights[ad.name] = {{"banner", ad.weightBanner},
                                {"interstitial", ad.weightInterstitial},
                                {"video", ad.weightVideo}};
    s["weights"] = weights;
    engine::Json draws = engine::Json::object();
    // The index picks both the draw table and its name, so kKinds must keep the order of drawsWon.
    for (int kind = 0; kind < 3; ++kind) {
        engine::Json won = engine::Json::object();
        for (auto& [name, n] : r.drawsWon[kind]) won[name] = n;
        draws[kKinds[kind]] = won;
    }
    s["draws"] = draws;
    return s;
}

bool SessionRecorder::Write(const std::string& file) const {
    std::ofstream out(file);
    // Invalid UTF-8 is replaced in the output; the default handling would throw.
    out << Summary().dump(1, ' ', false, engine::Json::error_handler_t::replace) << "\n";
    return static_cast<bool>(out);
}

}  // namespace app
