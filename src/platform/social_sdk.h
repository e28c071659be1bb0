#pragma once
// The social network's SDK as the game uses it: initialise, ask whether it is, and share a
// link. The installed SDK answers; with none installed (the plain desktop) nothing is shared.
#include <functional>
#include <memory>
#include <string>

namespace platform {

/// How a share ended: an error text (empty when there was none) and whether the player backed out.
struct ShareLinkResult {
    std::string error;
    bool cancelled = false;
};
using ShareLinkCallback = std::function<void(const ShareLinkResult&)>;

class SocialSdk {
  public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init() = 0;
    /// Shares a link with an optional title, description and picture. `done` runs once, on the
    /// main thread, always after ShareLink has returned.
    virtual void ShareLink(const std::string& contentUrl, const std::string& title,
                           const std::string& description, const std::string& pictureUrl,
                           ShareLinkCallback done) = 0;
};

/// Installs the SDK the game talks to; nullptr uninstalls.
void InstallSocialSdk(std::unique_ptr<SocialSdk> sdk);
/// The installed SDK, or nullptr.
SocialSdk* GetSocialSdk();

}  // namespace platform
