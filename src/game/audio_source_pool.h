#pragma once
// Plays short sound files by name (the buttons' clicks): through the device's sound pool on
// Android, elsewhere through audio sources it creates on its own object as they are needed.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/audio.h"
#include "platform/sound_pool.h"

class AudioSourcePool : public Singleton<AudioSourcePool> {
  public:
    void Awake() override;

    /// Plays defaultPath + filePath once, when the sound setting is on.
    void PlaySound(const std::string& filePath);

    /// Put before every file name; the UI root sets "Sound/".
    std::string defaultPath;

    std::vector<engine::Ref<engine::AudioSource>> mAudioSourceList;              // not on Android
    platform::SoundPoolManager* audioManager = nullptr;                          // Android only
    std::map<std::string, engine::Ref<platform::SoundPoolSource>> cachedAudios;  // Android only

  private:
    engine::Task LoadAndPlay(std::string path);
    std::mutex mLock;  // two loads may finish at once
};
