#pragma once
// The mediation debugger's texts, from a snapshot of the ad layer: the status block, one line per
// provider, the event log and the parameters as parsed.
#include <string>
#include <vector>

#include "ads/ad_snapshot.h"
#include "ads/ad_switches.h"

namespace app::debugger {

/// The status block: configuration, filter check, counters, the force and the last draws.
/// gamesPlayed is the count the interstitial interval is taken of.
std::string Status(const AdSnapshot& ads, int gamesPlayed);
/// "ready b no / i no / v yes · weights b 0 / i 0 / v 7 · failures b 0 / i 0".
std::string ProviderLine(const AdSnapshot::Provider& ad);
/// Lines first to first + count of the event log, the newest first, under a heading.
std::string Events(const std::vector<AdLogEvent>& events, int first, int count);
/// Each switch with its value, marked "text" or "default".
std::string Switches(const std::vector<AdSwitches::Parsed>& switches);

}  // namespace app::debugger
