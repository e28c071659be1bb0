#pragma once
// The filter check that comes before any provider: when the "ip_filter" switch is on and a check
// URL is set, the URL is asked once, and only an answer that reads as 0 lets ads start.
#include <string>

class AdFilterCheck {
  public:
    enum class State { NotAsked, Waiting, Answered };

    State state = State::NotAsked;
    std::string answer;
    std::string url;  // the URL asked; empty until asked

    static std::string RequestUrl(const std::string& checkUrl, const std::string& packageName);
    void Ask(std::string asked = {}) {
        state = State::Waiting;
        url = std::move(asked);
    }
    /// Records the answer; true when it lets ads start.
    bool OnAnswer(const std::string& text);
    /// Whether an answer lets ads start.
    static bool Allows(const std::string& text);
};
