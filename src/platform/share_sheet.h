#pragma once
// The emulated device's share sheet: a page over the game showing the link, with a send and a
// cancel button. Sending records the link in the device folder, or fails as social.json says.
#include <string>

#include "engine/component.h"
#include "platform/social_sdk.h"

namespace platform {

class ShareSheet : public engine::Component {
  public:
    struct Files {
        std::string sharedLinks;  // every sent link is appended here, one a line
        std::string social;       // {"result": "error", "error": "TEXT"} makes sends fail
    };

    /// Opens the sheet, root "ShareSheet", on the device overlay. `done` runs once, from the
    /// button the player presses (or the back key, which cancels).
    static ShareSheet* Open(const std::string& link, Files files, ShareLinkCallback done);

    void Send();
    void Cancel();
    bool Answered() const { return !mDone; }

  private:
    void Finish(const ShareLinkResult& result);

    std::string mLink;
    Files mFiles;
    ShareLinkCallback mDone;
};

}  // namespace platform
