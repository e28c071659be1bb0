#pragma once
// The engine vendor's video ad network, as the game uses it: one process-wide service started
// with a game id, that loads every placement by itself and shows one on request, telling the
// result to a handler passed with that show. On the desktop the "u3d" test network answers: it
// has no dashboard, so a show that asks for its result plays as a rewarded video and one that
// does not as an interstitial. Results arrive on the main thread.
#include <functional>
#include <string>

namespace platform::u3d {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class Ads {
  public:
    static bool IsSupported();
    static bool IsInitialized();
    static void Initialize(const std::string& gameId, bool testMode);
    /// Whether the placement has an ad loaded. A placement starts loading when the service
    /// starts, and again after each show; one that did not fill tries again after a while.
    static bool IsReady(const std::string& placementId);
    static void Show(const std::string& placementId, ShowOptions options = {});

    /// Forgets the start and every placement (app end, tests).
    static void Shutdown();
};

}  // namespace platform::u3d
