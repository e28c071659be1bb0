#include "platform/sound_pool.h"

#include <memory>
#include <vector>

#include "engine/audio.h"
#include "engine/game_object.h"
#include "platform/device.h"

namespace platform {
namespace {

// Stands in for the device's pool: files come from the packaged assets folder and play as
// source-less one-shots of engine audio, recorded as "SoundPool".
class EmulatedSoundPool final : public SoundPoolManager {
  public:
    int Load(const std::string& path) override {
        auto clip = engine::Audio::LoadClip(engine::Audio::AssetDir() + "/" + path);
        if (!clip) return -1;
        mClips.push_back(std::move(clip));
        return static_cast<int>(mClips.size());  // ids start at 1, as on the device
    }

    void Play(int soundId, float volume) override {
        if (soundId < 1 || soundId > static_cast<int>(mClips.size())) return;
        engine::Audio::PlayOneShot(mClips[soundId - 1], volume, "SoundPool");
    }

  private:
    std::vector<std::shared_ptr<engine::AudioClip>> mClips;
};

}  // namespace

SoundPoolManager* GetSoundPoolManager() {
    static EmulatedSoundPool pool;
    return IsAndroid() ? &pool : nullptr;
}

SoundPoolSource* SoundPoolSource::Create(SoundPoolManager& manager, const std::string& path,
                                         engine::GameObject* parent) {
    // Named after the file alone: a slash in a name would read as a path in Find.
    size_t slash = path.find_last_of('/');
    auto* object = engine::GameObject::Create(
        "SoundPoolSource " + path.substr(slash == std::string::npos ? 0 : slash + 1), parent);
    auto* source = object->AddComponent<SoundPoolSource>();
    source->mManager = &manager;
    source->mPath = path;
    source->mSoundId = manager.Load(path);
    return source;
}

void SoundPoolSource::Play(float volume) {
    if (mManager && mSoundId >= 0) mManager->Play(mSoundId, volume);
}

}  // namespace platform
