#pragma once
// The Android device's low-latency player for short sound files. A file is registered once by
// its path in the packaged assets and then played by id as often as wanted; plays overlap. On
// the desktop the emulated device answers through engine audio.
#include <string>

#include "engine/component.h"

namespace engine {
class GameObject;
}

namespace platform {

class SoundPoolManager {
  public:
    virtual ~SoundPoolManager() = default;
    /// Registers a file ("Sound/btn_click.mp3", relative to the packaged assets); its sound id,
    /// or -1 when the file cannot be read.
    virtual int Load(const std::string& path) = 0;
    /// Plays a registered sound once at volume 0..1; unknown ids play nothing.
    virtual void Play(int soundId, float volume) = 0;
};

/// The device's sound pool, alive for the whole process; null when not on the Android device.
SoundPoolManager* GetSoundPoolManager();

/// One file registered with a sound pool, kept in the object tree under whoever plays it.
class SoundPoolSource final : public engine::Component {
  public:
    /// A new object under parent holding a source for path; registers the file with manager,
    /// which must outlive it (the device's pool does).
    static SoundPoolSource* Create(SoundPoolManager& manager, const std::string& path,
                                   engine::GameObject* parent);

    void Play(float volume = 1.f);
    const std::string& Path() const { return mPath; }
    /// -1 when the file could not be registered.
    int SoundId() const { return mSoundId; }

  private:
    SoundPoolManager* mManager = nullptr;
    std::string mPath;
    int mSoundId = -1;
};

}  // namespace platform
