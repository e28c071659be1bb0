/*
 * Keeps a bounded history of ad events and turns events into text. Add writes at mNext and moves
 * it on, and NewestFirst walks backwards from there, both wrapping at kCapacity.
 */
#include "ads/ad_event_log.h"

#include <cstdio>

#include "engine/time.h"

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Video:
            return "video";
    }
    return "?";
}

const char* AdLogWhatName(AdLogEvent::What what) {
    switch (what) {
        case AdLogEvent::What::Request:
            return "request";
        case AdLogEvent::What::Fill:
            return "fill";
        case AdLogEvent::What::Fail:
            return "fail";
        case AdLogEvent::What::Show:
            return "show";
        case AdLogEvent::What::Close:
            return "close";
        case AdLogEvent::What::Reward:
            return "reward";
    }
    return "?";
}

std::string Describe(const AdLogEvent& event) {
    char time[32];
    // The width of 7 lines up the times in a list: 12.34 is printed as 12.3 with three spaces
    // before it.
    std::snprintf(time, sizeof time, "%7.1f s  ", event.time);
    std::string out =
        time + event.provider + " " + AdFormatName(event.format) + " " + AdLogWhatName(event.what);
    return event.detail.empty() ? out : out + ": " + event.detail;
}

void AdEventLog::Add(const std::string& provider, AdFormat format, AdLogEvent::What what,
                     std::string detail) {
    // Once 50 events are held, mNext is the oldest slot: the 51st event replaces slot 0, mNext
    // becomes 1 and mCount stays 50.
    mRing[mNext] = {engine::Time::time, provider, format, what, std::move(detail)};
    mNext = (mNext + 1) % kCapacity;
    if (mCount < kCapacity) ++mCount;
}

std::vector<AdLogEvent> AdEventLog::NewestFirst() const {
    std::vector<AdLogEvent> out;
    out.reserve(mCount);
    // Adding kCapacity keeps the unsigned index from going below 0: with mNext 1 and 50 events, i
    // = 2 reads (1 + 50 - 2) % 50 = 49.
    for (std::size_t i = 1; i <= mCount; ++i)
        out.push_back(mRing[(mNext + kCapacity - i) % kCapacity]);
    return out;
}
