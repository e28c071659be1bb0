#pragma once
// The social SDK of the emulated device: shares go through the share sheet and are recorded in
// the device folder.
#include <string>

#include "engine/object.h"
#include "platform/share_sheet.h"
#include "platform/social_sdk.h"

namespace platform {

class EmulatedSocialSdk : public SocialSdk {
  public:
    /// Every sent link, one a line.
    static constexpr const char* kSharedLinksFile = "shared_links.txt";
    /// Optional: {"result": "error", "error": "TEXT"} makes the next sends fail with TEXT.
    static constexpr const char* kSocialFile = "social.json";

    explicit EmulatedSocialSdk(std::string deviceDir) : mDeviceDir(std::move(deviceDir)) {}

    bool IsInitialized() const override { return mInitialized; }
    void Init() override { mInitialized = true; }
    /// Opens the share sheet. Without Init, or while a sheet is open, the share fails at the
    /// next frame instead.
    void ShareLink(const std::string& contentUrl, const std::string& title,
                   const std::string& description, const std::string& pictureUrl,
                   ShareLinkCallback done) override;

  private:
    std::string mDeviceDir;
    bool mInitialized = false;
    engine::Ref<ShareSheet> mSheet;
};

}  // namespace platform
