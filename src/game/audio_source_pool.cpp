/*
 * Plays a sound by path when the game sound setting is on. On Android it keeps one sound pool
 * source per path and replays it; elsewhere a coroutine loads the clip and plays it on an idle
 * audio source, adding a source when none is free.
 */
#include "game/audio_source_pool.h"

#include <memory>

#include "core/data_setting.h"
#include "engine/game_object.h"
#include "platform/device.h"

void AudioSourcePool::Awake() {
    mAudioSourceList.clear();
    if (platform::IsAndroid()) {
        audioManager = platform::GetSoundPoolManager();
        cachedAudios.clear();
    }
}

void AudioSourcePool::PlaySound(const std::string& filePath) {
    DataSetting* setting = DataSetting::Instance();
    if (!setting || !setting->GetGameSound()) return;
    const std::string path = defaultPath + filePath;
    if (!platform::IsAndroid()) {
        StartCoroutine(LoadAndPlay(path));
        return;
    }
    if (!audioManager) return;
    // A cached entry can have gone empty, so the Ref is tested too; a new source then overwrites
    // it.
    if (auto it = cachedAudios.find(path); it != cachedAudios.end() && it->second) {
        it->second->Play();
        return;
    }
    platform::SoundPoolSource* source =
        platform::SoundPoolSource::Create(*audioManager, path, gameObject());
    source->Play();
    cachedAudios[path] = source;
}

// The path is taken by value because the coroutine outlives the caller's string.
engine::Task AudioSourcePool::LoadAndPlay(std::string path) {
    auto request =
        engine::Audio::LoadClipFromUrl("file://" + engine::Audio::AssetDir() + "/" + path);
    while (!request->isDone) co_await engine::NextFrame();
    std::shared_ptr<engine::AudioClip> clip = request->GetAudioClip();
    if (!clip) co_return;
    // Taken after the last co_await, so the lock is never held while the coroutine is suspended.
    std::lock_guard lock(mLock);
    engine::AudioSource* idle = nullptr;
    for (auto& source : mAudioSourceList)
        if (source && !source->IsPlaying()) {
            idle = source.Get();
            break;
        }
    if (!idle) {
        idle = gameObject()->AddComponent<engine::AudioSource>();
        mAudioSourceList.emplace_back(idle);
    }
    idle->PlayOneShot(clip, 1.0f);
}
