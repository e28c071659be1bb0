#pragma once
// The analytics events and the pause and resume reports, sent through the game agent's Java
// class on the device only, once the agent has been reached.
#include <string>

#include "platform/java_bridge.h"

class AdAnalytics {
  public:
    platform::JavaObject activity;
    bool connected = false;  // the game agent class was reached

    /// Reaches the agent with the host activity and turns its debug mode on.
    void Connect(const platform::JavaObject& hostActivity);
    void OnPause();
    void OnResume();
    void OnEvent(const std::string& key, const std::string& value);
    void OnEvent(const std::string& key);
    void StartLevel(const std::string& id);
    void FinishLevel(const std::string& id);
    void FailLevel(const std::string& id);

  private:
    bool Live() const;
};
