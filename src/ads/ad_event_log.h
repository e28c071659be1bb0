#pragma once
// The last mediation events (requests, fills, failures, shows, closes, rewards), written by the
// mediation and the providers as they happen and read by the mediation debugger. A fixed ring:
// the oldest event makes room for the newest, so a long run costs no more than a short one.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

/// The three kinds of ad a provider serves and a draw is made for.
enum class AdFormat { Banner, Interstitial, Video };

/// "banner", "interstitial", "video".
const char* AdFormatName(AdFormat format);

struct AdLogEvent {
    enum class What { Request, Fill, Fail, Show, Close, Reward };
    double time = 0;  // game seconds
    std::string provider;
    AdFormat format = AdFormat::Banner;
    What what = What::Request;
    std::string detail;  // the reason of a failure; may be empty
};

/// "request", "fill", "fail", ...
const char* AdLogWhatName(AdLogEvent::What what);
/// One event as the debugger lists it: "  12.3 s  admob interstitial fail: No fill".
std::string Describe(const AdLogEvent& event);

class AdEventLog {
  public:
    static constexpr std::size_t kCapacity = 50;

    /// Records an event at the current game time.
    void Add(const std::string& provider, AdFormat format, AdLogEvent::What what,
             std::string detail = {});
    /// Up to kCapacity events, the newest first.
    std::vector<AdLogEvent> NewestFirst() const;

  private:
    std::array<AdLogEvent, kCapacity> mRing;
    std::size_t mNext = 0;   // where the next event goes
    std::size_t mCount = 0;  // events held, at most kCapacity
};
