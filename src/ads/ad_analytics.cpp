/*
 * Forwards lifecycle and game events as static calls on one Java agent class. Connect must come
 * first: it stores the activity that the pause, resume and event calls pass along and sets the
 * flag that the sending methods test, so calls made earlier are dropped rather than queued.
 */
#include "ads/ad_analytics.h"

#include "platform/device.h"
#include "platform/emulated_analytics.h"

namespace {
platform::JavaClass Agent() { return platform::JavaClass(platform::kGameAgentClass); }
}  // namespace

void AdAnalytics::Connect(const platform::JavaObject& hostActivity) {
    // Stored before init because that call, and later the pause, resume and event calls, hand it
    // over.
    activity = hostActivity;
    connected = true;
    Agent().CallStatic("init", activity);
    Agent().CallStatic("setDebugMode", true);
}

// Pause and resume go out whenever the agent was reached; events also ask for the device.
void AdAnalytics::OnPause() {
    if (connected) Agent().CallStatic("onPause", activity);
}

void AdAnalytics::OnResume() {
    if (connected) Agent().CallStatic("onResume", activity);
}

bool AdAnalytics::Live() const { return platform::IsAndroid() && connected; }

void AdAnalytics::OnEvent(const std::string& key, const std::string& value) {
    if (Live()) Agent().CallStatic("onEvent", activity, key, value);
}

void AdAnalytics::OnEvent(const std::string& key) {
    if (Live()) Agent().CallStatic("onEvent", activity, key);
}

void AdAnalytics::StartLevel(const std::string& id) {
    if (Live()) Agent().CallStatic("startLevel", id);
}

void AdAnalytics::FinishLevel(const std::string& id) {
    if (Live()) Agent().CallStatic("finishLevel", id);
}

void AdAnalytics::FailLevel(const std::string& id) {
    if (Live()) Agent().CallStatic("failLevel", id);
}
