#pragma once
// Facebook Audience Network, as the game uses it: interstitial objects attached to a host UI
// object, reporting through one delegate set on the object; test devices registered process-
// wide. On the desktop the "fb" test network answers. Delegates run on the main thread; a
// destroyed object reports nothing more.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace platform::fban {

class AdSettings {
  public:
    static void AddTestDevice(const std::string& deviceId);
    static const std::vector<std::string>& TestDevices();
    static void ClearTestDevices();
};

class InterstitialAd {
  public:
    struct Delegate {
        std::function<void()> didLoad;
        std::function<void(const std::string& error)> didFail;
        std::function<void()> didClick;
    };

    explicit InterstitialAd(std::string placementId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    /// The host object the ad belongs to; an ad whose host is gone neither loads nor shows.
    void Register(engine::GameObject* host);
    void SetDelegate(Delegate delegate);
    /// Loads, or loads again after a show.
    void LoadAd();
    /// Loaded and not yet shown.
    bool IsValid() const;
    /// Goes full screen when valid; false otherwise.
    bool Show();
    const std::string& PlacementId() const;

  private:
    struct State;
    std::shared_ptr<State> mState;
};

}  // namespace platform::fban
