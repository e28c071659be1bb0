#pragma once
// AdMob, as the game uses it: banner views and interstitial objects that each load with a
// request and report through handler fields set on the object. On the desktop the "admob" test
// network answers. Handlers run on the main thread; a destroyed object reports nothing more.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::admob {

/// Targeting for one load.
class AdRequest {
  public:
    class Builder {
      public:
        Builder& AddKeyword(std::string keyword);
        AdRequest Build() const;

      private:
        std::vector<std::string> mKeywords;
    };
    const std::vector<std::string>& Keywords() const { return mKeywords; }

  private:
    std::vector<std::string> mKeywords;
};

enum class AdSize { Banner };  // the standard 320 x 50 banner
enum class AdPosition { Bottom };

class BannerView {
  public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    /// Takes the banner off the screen.
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;

    /// A new load replaces one still under way.
    void LoadAd(const AdRequest& request);
    /// On screen while loaded, until Hide.
    void Show();
    void Hide();
    bool IsOnScreen() const;
    const std::string& AdUnitId() const;
    /// The keywords of the last load, as the network received them.
    const std::vector<std::string>& LastKeywords() const;

  private:
    struct State;
    std::shared_ptr<State> mState;
};

class InterstitialAd {
  public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;

    /// Loads again after a show, or replaces a load still under way.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    /// Goes full screen when loaded; an ad is shown once.
    void Show();
    const std::string& AdUnitId() const;
    const std::vector<std::string>& LastKeywords() const;

  private:
    struct State;
    std::shared_ptr<State> mState;
};

}  // namespace platform::admob
