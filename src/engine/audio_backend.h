#pragma once
// The backend behind AudioSource and Audio, one at a time: SDL_mixer on the sound device
// (audio_sdl.cpp) or the silent one that records what would have played (audio_silent.cpp).
// Engine-internal.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"

struct Mix_Chunk;

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual bool Silent() const = 0;
    /// owner may be the null handle: a one-shot that belongs to no source.
    virtual void Start(Handle owner, std::string_view ownerName, const AudioClip& clip,
                       float volume, PlayMode mode) = 0;
    /// Stops what Play started (the looping or once voice), not the one-shots.
    virtual void StopMain(Handle owner) = 0;
    virtual void StopAll(Handle owner) = 0;
    virtual bool IsPlaying(Handle owner) const = 0;
    /// Holds every sound where it is, or lets them carry on.
    virtual void SetPaused(bool) {}
    /// Every play since the last clear; only the silent backend records them.
    virtual std::vector<AudioPlay>* RecordedPlays() { return nullptr; }
};

/// Plays nothing and records every play.
std::unique_ptr<AudioBackend> MakeSilentAudio();

/// Opens the sound device and gives its backend; null, and why, when none opens.
std::unique_ptr<AudioBackend> OpenMixerAudio(std::string& why);
/// Closes the device OpenMixerAudio opened, after its backend and clips are gone.
void CloseMixerAudio();
bool MixerAudioOpen();
/// The file decoded for the open device and its length in seconds; null (and a warning) when it
/// cannot be decoded.
Mix_Chunk* DecodeForMixer(const std::string& path, double& length);

}  // namespace engine
