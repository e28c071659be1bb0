/*
 * Starts shares through the share sheet and guards against starting one too early or twice. An
 * accepted share passes its callback to the sheet; a refused one parks it on a temporary game
 * object that answers from its next Update.
 */
#include "platform/emulated_social_sdk.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace platform {
namespace {

// Hands a refusal to the caller at the next frame: the SDK never answers inside ShareLink.
class LateShareAnswer : public engine::Component {
  public:
    ShareLinkCallback done;
    ShareLinkResult result;

    void Update() override {
        // The callback is moved to a local before the holder is given up. The result is still read
        // from this component afterwards, so Destroy must not free it before Update returns.
        ShareLinkCallback call = std::move(done);
        engine::Destroy(gameObject());
        if (call) call(result);
    }
};

void AnswerLater(ShareLinkCallback done, std::string error) {
    engine::GameObject* holder = engine::GameObject::Create("ShareAnswer");
    // Without this, a scene change before the next frame could take the holder away and the caller
    // would never hear back.
    engine::SceneManager::DontDestroyOnLoad(holder);
    auto* answer = holder->AddComponent<LateShareAnswer>();
    answer->done = std::move(done);
    answer->result.error = std::move(error);
}

}  // namespace

void EmulatedSocialSdk::ShareLink(const std::string& contentUrl, const std::string& /*title*/,
                                  const std::string& /*description*/,
                                  const std::string& /*pictureUrl*/, ShareLinkCallback done) {
    if (!mInitialized) return AnswerLater(std::move(done), "the social SDK is not initialised");
    // A sheet that is gone or already answered does not block a new share.
    if (ShareSheet* open = mSheet.Get(); open && !open->Answered())
        return AnswerLater(std::move(done), "another share is in progress");
    engine::Log::Info("Share sheet: " + contentUrl);
    mSheet = ShareSheet::Open(contentUrl,
                              {mDeviceDir + "/" + kSharedLinksFile, mDeviceDir + "/" + kSocialFile},
                              std::move(done));
}

}  // namespace platform
