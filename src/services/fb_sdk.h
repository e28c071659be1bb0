#pragma once
// Shares the game's link through the social SDK and reports how it went as analytics events.
// A successful share raises an in-memory flag that a caller reads and clears; it grants nothing
// by itself.
#include <string>

#include "core/singleton.h"
#include "platform/java_bridge.h"
#include "platform/social_sdk.h"

class FBSdk : public Singleton<FBSdk> {
  public:
    static inline const std::string UNKNOWN_ERROR_MESSAGE = "unknown error message";

    bool shareSuccess = false;  // a share succeeded since the last FinishTodayShareTask
    bool enableSdk = true;
    platform::JavaObject sdk;

    void Awake() override;
    void Init();
    bool IsInitialized() const;
    /// Shares the link of AdSdk::GetFbShareUrl; the outcome arrives later.
    void Share();
    void ShareOnSuccess(const std::string& msg);
    void ShareOnCancel(const std::string& msg);
    void ShareOnError(const std::string& msg);
    bool TodayShareSuccess() const { return shareSuccess; }
    void FinishTodayShareTask() { shareSuccess = false; }

  private:
    void OnShareLink(const platform::ShareLinkResult& result);
};
