/*
 * Turns the ad layer's state into the strings a debugging page shows. The functions keep no state
 * and change nothing: each builds its text from its arguments alone, so the caller decides when to
 * take a snapshot and which part of the event log to show. Status covers the whole layer,
 * ProviderLine a single provider, Events a window of the log and Switches the parsed parameters.
 * The returned texts end without a line break, so a caller that stacks them adds its own.
 */
#include "app/ad_debugger_text.h"

#include <algorithm>
#include <cstdio>

#include "ads/ad_filter_check.h"
#include "ads/menu_video.h"

namespace app::debugger {
namespace {

const char* YesNo(bool on) { return on ? "yes" : "no"; }

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
    return out.empty() ? "(none)" : out;
}

// Three outcomes: no draw made, a forced draw, which is shown without total and r, and an ordinary
// one such as "video: total 10, r 3 -> nothing" when no provider was chosen.
std::string DrawLine(const char* kind, const AdDrawRecord& d) {
    if (!d.made) return std::string(kind) + ": no draw yet";
    std::string chosen = d.chosen.empty() ? "nothing" : d.chosen;
    if (d.forced) return std::string(kind) + ": forced -> " + chosen;
    return std::string(kind) + ": total " + std::to_string(d.total) + ", r " + std::to_string(d.r) +
           " -> " + chosen;
}

// The check answer as one short line: control bytes shown as escapes, long answers cut.
std::string Printable(const std::string& text, size_t most) {
    std::string out;
    // substr accepts a limit beyond the end, so short texts need no test of their own. The cut
    // comes before escaping, so the result can be longer than most.
    for (unsigned char c : text.substr(0, most)) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7f)
            out += '?';
        else
            out += static_cast<char>(c);
    }
    return text.size() > most ? out + "..." : out;
}

std::string Minutes(double m) {
    char text[32];
    // snprintf never writes past the buffer and always ends the text, so a huge value is cut short
    // rather than overflowing. 12.34 gives "12.3".
    std::snprintf(text, sizeof text, "%.1f", m);
    return text;
}

}  // namespace

std::string Status(const AdSnapshot& ads, int gamesPlayed) {
    std::string out;
    // Null when the snapshot carries no configuration; the interval and the video cap further down
    // then fall back to 0.
    const AdConfig* conf = ads.conf ? &*ads.conf : nullptr;
    if (!conf) {
        out += "configuration: none (no Java bridge): ads off\n";
    } else {
        out += std::string("configuration: ") +
               (conf->isInit ? "initialised" : "waiting for \"ad_provider\"") +
               "; provider keys: " + Join(conf->providers) + "\n";
        out += std::string("show: banner ") + YesNo(conf->showBanner) + ", interstitial " +
               YesNo(conf->showInterstitial) + ", video " + YesNo(conf->showVideo) + ", rewarded " +
               YesNo(conf->showRewardedVideo) + "\n";
        out += "pacing: times " + std::to_string(conf->showInterval) + ", video_cap " +
               std::to_string(conf->showVideoTimes) + ", video_menu " +
               std::to_string(conf->menuVideoInterval) + " min, delay " +
               std::to_string(conf->delay) + " s\n";
    }
    out += "filter check: ";
    // Each state ends its own line here, since the address line after the switch may be left out.
    switch (ads.filter.state) {
        case AdFilterCheck::State::NotAsked:
            out += "not asked\n";
            break;
        case AdFilterCheck::State::Waiting:
            out += "waiting for the answer\n";
            break;
        case AdFilterCheck::State::Answered:
            out += "answered \"" + Printable(ads.filter.answer, 40) + "\" -> ads " +
                   (AdFilterCheck::Allows(ads.filter.answer) ? "on" : "off") + "\n";
            break;
    }
    if (!ads.filter.url.empty()) out += "  asked " + Printable(ads.filter.url, 64) + "\n";
    const int interval = conf ? conf->showInterval : 0;
    // Games counted from the stored starting point, not from the first game: with 17 played and a
    // start at 12 the line reads "5 games since game 12 (17 played)".
    const int counted = gamesPlayed - ads.interstitialCountFrom;
    out += "interstitial counter: " + std::to_string(counted) + " games since game " +
           std::to_string(ads.interstitialCountFrom) + " (" + std::to_string(gamesPlayed) +
           " played); ";
    // An interval below 1, which includes the 0 used when there is no configuration, is reported
    // as off.
    out += interval >= 1 ? "one every " + std::to_string(interval) + " games\n" : "interval off\n";
    out += "videos this run: " + std::to_string(ads.videosShown) + " against cap " +
           std::to_string(conf ? conf->showVideoTimes : 0) +
           " (may watch: " + YesNo(ads.mayWatchVideo) + ")\n";
    // The time is compared with the snapshot's own now, not with a clock read here, so the same
    // snapshot gives the same text.
    out += "menu video (\"lastDT\"): " +
           (ads.lastMenuVideo == MenuVideo::LocalTime::min()
                ? std::string("never")
                : Minutes(MenuVideo::MinutesBetween(ads.lastMenuVideo, ads.now)) + " min ago") +
           "\n";
    out += "force: ";
    // forcedKind decides whether a force is pending; forcedProvider is read only when it is set.
    out += ads.forcedKind ? std::string("next ") + AdFormatName(*ads.forcedKind) + " draw -> " +
                                ads.forcedProvider + "\n"
                          : std::string("none\n");
    out += "last draws:\n";
    // The order in draws is fixed: 0 is the banner, 1 the interstitial and 2 the video.
    out += "  " + DrawLine("banner", ads.draws[0]) + "\n";
    out += "  " + DrawLine("interstitial", ads.draws[1]) + "\n";
    out += "  " + DrawLine("video", ads.draws[2]) + "\n";
    out += "banner in place: " +
           (ads.currentBanner.empty() ? std::string("none") : ads.currentBanner) +
           "; reminders this run: ";
    if (!ads.remindersSet) {
        out += "none scheduled";
    } else {
        std::vector<std::string> hours;
        for (int h : ads.reminders) hours.push_back(std::to_string(h) + " h");
        out += Join(hours);
    }
    return out;
}

std::string ProviderLine(const AdSnapshot::Provider& ad) {
    // The bytes C2 B7 are the UTF-8 form of the middle dot. The space after them also ends the hex
    // escape: in front of "failures" the letter f would otherwise be read as one more hex digit.
    return std::string("ready b ") + YesNo(ad.bannerLoaded) + " / i " +
           YesNo(ad.interstitialLoaded) + " / v " + YesNo(ad.videoLoaded) + " \xC2\xB7 weights b " +
           std::to_string(ad.weightBanner) + " / i " + std::to_string(ad.weightInterstitial) +
           " / v " + std::to_string(ad.weightVideo) + " \xC2\xB7 failures b " +
           std::to_string(ad.bannerFailures) + " / i " + std::to_string(ad.interstitialFailures);
}

std::string Events(const std::vector<AdLogEvent>& events, int first, int count) {
    const int total = static_cast<int>(events.size());
    // Keeps first on an existing event, so paging too far stops at the last one. The inner max
    // keeps the upper bound at 0 for an empty log, since std::clamp needs a range that is not
    // reversed.
    first = std::clamp(first, 0, std::max(total - 1, 0));
    // The last page may be short: with 40 events, first 34 and count 17, last is 40 and the
    // heading reads "35 to 40 of 40". The heading counts from 1, the index from 0.
    const int last = std::min(first + count, total);
    std::string out = "events, the newest first (" +
                      (total == 0 ? std::string("none yet")
                                  : std::to_string(first + 1) + " to " + std::to_string(last) +
                                        " of " + std::to_string(total)) +
                      "):";
    // Events appear in the order given; nothing is sorted here, so the list has to arrive with the
    // newest first, as the heading says.
    for (int i = first; i < last; ++i) out += "\n" + Describe(events[i]);
    return out;
}

std::string Switches(const std::vector<AdSwitches::Parsed>& switches) {
    // An empty list is taken to mean that there is no configuration, and gets a line of its own
    // instead of a bare heading.
    if (switches.empty()) return "parameters: no configuration";
    std::string out = "parameters as parsed (value, and where it came from):";
    for (const AdSwitches::Parsed& s : switches)
        out += "\n  " + s.param + " " + s.key + " = " +
               (s.value.empty() ? std::string("(empty)") : Printable(s.value, 48)) + "   [" +
               (s.fromText ? "text" : "default") + "]";
    return out;
}

}  // namespace app::debugger
