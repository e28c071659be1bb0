#pragma once
// The screens of a desktop test ad on the device overlay, each showing the words "Test ad" and
// a text object AdNetwork with the network's key:
//   TestAdBanner        a strip along the bottom edge
//   TestAdInterstitial  full screen, closed with BtnAdClose
//   TestAdVideo         full screen, counts down 5 s of game time with BtnAdSkip, then BtnAdClose
// A click on the ad's body opens a test link ("https://example.com/test-ad/<key>/<format>")
// through the link opener, which records it on the emulated device.
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/text.h"

namespace platform::emulated {

enum class EmulatedAdFormat { Banner, Interstitial, Video };
/// How a full-screen ad ended: watched to the end (or an interstitial closed), or skipped.
enum class EmulatedAdEnd { Completed, Skipped };

struct EmulatedAdPageEvents {
    std::function<void()> clicked;
    /// Runs after the page has gone from the overlay.
    std::function<void(EmulatedAdEnd)> closed;
};

class EmulatedAdPage : public engine::Component {
  public:
    static constexpr double kVideoSeconds = 5.0;

    /// Opens a page on the device overlay and returns its component (on the page root).
    static EmulatedAdPage* Open(EmulatedAdFormat format, const std::string& networkKey,
                                EmulatedAdPageEvents events);
    /// The test link a click on an ad of this network and format opens.
    static std::string TestLink(const std::string& networkKey, EmulatedAdFormat format);

    EmulatedAdFormat Format() const { return mFormat; }
    /// Closes the page and tells how it ended; nothing when it is already closed.
    void Close(EmulatedAdEnd end);
    /// Removes a banner without telling anyone (the app hid it).
    void Dismiss();
    /// A video's skip: closes it as skipped before the countdown ends.
    void Skip();
    /// Whether a video has been watched to the end.
    bool Watched() const { return mWatched; }

    void Update() override;

  private:
    void Build();
    void OnBack();
    void OnBodyClick();
    void ShowCountdown(double left);

    EmulatedAdFormat mFormat = EmulatedAdFormat::Banner;
    std::string mKey;
    EmulatedAdPageEvents mEvents;
    double mShownAt = 0;
    bool mWatched = false;
    bool mClosed = false;
    engine::Ref<engine::Text> mCountdown;
    engine::Ref<engine::GameObject> mSkip, mCloseButton;
};

}  // namespace platform::emulated
