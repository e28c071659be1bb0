// The SDL_mixer backend: clips decoded for the sound device, voices on its channels.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio_backend.h"
#include "engine/log.h"

namespace engine {
namespace {

// Every device is opened with this exact format, so clips decoded for one suit any other.
constexpr int kFrequency = 22050;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
constexpr int kVoices = 32;
constexpr int kMaxVoices = 256;
constexpr int kRampFrames = kFrequency / 80;  // 12.5 ms
constexpr int kRampExpireMs = 150;            // silent by then, whatever the buffer size

bool gMixerOpen = false;

// With no sound card, opening ALSA's default device prints a screen of the library's own
// errors before it fails. SDL lists ALSA's hardware (and any sound server it routes to) without
// a word, so an empty list is asked first and the open is never tried.
bool NoSoundCard() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && std::string_view(driver) == "alsa" && SDL_GetNumAudioDevices(0) == 0;
}

class MixerBackend final : public AudioBackend {
  public:
    MixerBackend() : mVoices(static_cast<size_t>(Mix_AllocateChannels(-1))) {}
    ~MixerBackend() override { Mix_HaltChannel(-1); }

    bool Silent() const override { return false; }

    void Start(Handle owner, std::string_view, const AudioClip& clip, float volume,
               PlayMode mode) override {
        if (!clip.Chunk()) return;
        if (mode != PlayMode::OneShot) StopMain(owner);
        int channel = FreeChannel();
        if (channel < 0) {
            Log::Warning("Audio: every voice is busy, " + clip.Name() + " dropped");
            return;
        }
        // The volume is set while the channel is idle, so the first samples already have it.
        Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
        if (Mix_PlayChannel(channel, clip.Chunk(), mode == PlayMode::Loop ? -1 : 0) < 0) {
            Log::Warning(std::string("Audio: cannot play ") + clip.Name() + ": " + Mix_GetError());
            return;
        }
        mVoices[channel] = {owner, mode != PlayMode::OneShot};
    }

    void StopMain(Handle owner) override { Halt(owner, true); }
    void StopAll(Handle owner) override { Halt(owner, false); }

    void SetPaused(bool paused) override { paused ? Mix_Pause(-1) : Mix_Resume(-1); }

    bool IsPlaying(Handle owner) const override {
        for (size_t ch = 0; ch < mVoices.size(); ++ch)
            if (mVoices[ch].owner == owner && Mix_Playing(static_cast<int>(ch))) return true;
        return false;
    }

  private:
    struct Voice {
        Handle owner;
        bool main = false;
    };

    // Only this backend starts channels, so an idle channel stays idle until we use it.
    int FreeChannel() {
        for (size_t ch = 0; ch < mVoices.size(); ++ch)
            if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
        if (mVoices.size() >= kMaxVoices) return -1;
        int first = static_cast<int>(mVoices.size());
        mVoices.resize(static_cast<size_t>(Mix_AllocateChannels(first + 16)));
        return first < static_cast<int>(mVoices.size()) ? first : -1;
    }

    // A stopped Play voice ramps down over a few milliseconds, heard as at once but without the
    // click of a cut wave; the source reads as stopped straight away. SDL_mixer's own fade
    // steps once per device buffer, too coarse for that.
    void Halt(Handle owner, bool mainOnly) {
        for (size_t ch = 0; ch < mVoices.size(); ++ch) {
            Voice& v = mVoices[ch];
            if (v.owner != owner || (mainOnly && !v.main)) continue;
            const int channel = static_cast<int>(ch);
            if (Mix_Playing(channel)) {
                if (mainOnly) {
                    sRampLeft[ch] = kRampFrames;  // published by the lock Mix_RegisterEffect takes
                    Mix_RegisterEffect(channel, RampDown, nullptr, nullptr);
                    Mix_ExpireChannel(channel, kRampExpireMs);
                } else {
                    Mix_HaltChannel(channel);
                }
            }
            v = {};
        }
    }

    // Runs on the audio thread over one channel's samples before they are mixed.
    static void RampDown(int channel, void* stream, int len, void*) {
        auto* samples = static_cast<Sint16*>(stream);
        const int frames = len / static_cast<int>(sizeof(Sint16) * kChannels);
        int& left = sRampLeft[static_cast<size_t>(channel)];
        for (int f = 0; f < frames; ++f) {
            const float gain = static_cast<float>(left) / kRampFrames;
            if (left > 0) --left;
            for (int c = 0; c < kChannels; ++c) {
                Sint16& x = samples[f * kChannels + c];
                x = static_cast<Sint16>(x * gain);
            }
        }
    }
    static inline std::array<int, kMaxVoices> sRampLeft{};

    std::vector<Voice> mVoices;
};

}  // namespace

// Freeing after the device closed is fine: SDL_mixer then only releases the samples.
AudioClip::~AudioClip() {
    if (mChunk) Mix_FreeChunk(mChunk);
}

std::unique_ptr<AudioBackend> OpenMixerAudio(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    if (NoSoundCard()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        why = "no sound card";
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudioDevice(kFrequency, kFormat, kChannels, 1024, nullptr, 0) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        why = SDL_GetError();
        return nullptr;
    }
    Mix_AllocateChannels(kVoices);
    gMixerOpen = true;
    return std::make_unique<MixerBackend>();
}

void CloseMixerAudio() {
    if (!gMixerOpen) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gMixerOpen = false;
}

bool MixerAudioOpen() { return gMixerOpen; }

Mix_Chunk* DecodeForMixer(const std::string& path, double& length) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Warning("Audio: cannot decode " + path + ": " + Mix_GetError());
        return nullptr;
    }
    const int bytesPerFrame = kChannels * SDL_AUDIO_BITSIZE(kFormat) / 8;
    length = static_cast<double>(chunk->alen) / (kFrequency * bytesPerFrame);
    return chunk;
}

}  // namespace engine
