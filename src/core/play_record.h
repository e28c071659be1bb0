#pragma once
// What one app run did that a player or an ad manager counts: coins, continues, games lost,
// ads shown and won, and when the prompts came. The parts bump it where each thing happens;
// --session-summary writes it out at exit. Times are game seconds (engine::Time::unscaledTime).
#include <map>
#include <string>
#include <vector>

#include "engine/time.h"

struct PlayRecord {
    int coinsEarned = 0;
    int coinsSpent = 0;
    int continuesBought = 0;
    std::vector<int> gameOverFloors;
    std::vector<int> interstitialsPerGame{0};  // the game being played is the last
    std::vector<double> interstitialTimes;
    std::vector<double> videoTimes;  // rewarded videos started, menu videos included
    int videosRewarded = 0;
    std::vector<double> menuVideoTimes;
    std::vector<double> ratePromptTimes;
    double remindersAt = -1;  // -1: never scheduled
    std::vector<int> reminderHours;
    std::map<std::string, int> drawsWon[3];  // banner, interstitial, video: provider -> draws

    static PlayRecord& Get() {
        static PlayRecord record;
        return record;
    }
    static double Now() { return engine::Time::unscaledTime; }

    void CoinsChanged(int delta) {
        (delta > 0 ? coinsEarned : coinsSpent) += delta > 0 ? delta : -delta;
    }
    void GameLost(int floor) {
        gameOverFloors.push_back(floor);
        interstitialsPerGame.push_back(0);
    }
    void InterstitialShown() {
        ++interstitialsPerGame.back();
        interstitialTimes.push_back(Now());
    }
};
