#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sound_length.h"
#include "engine/time.h"

namespace engine {

struct AudioClipMaker {
    static std::shared_ptr<AudioClip> Make(std::string path, Mix_Chunk* chunk, double length) {
        return std::shared_ptr<AudioClip>(new AudioClip(std::move(path), chunk, length));
    }
};

AudioClip::AudioClip(std::string path, Mix_Chunk* chunk, double length)
    : mPath(std::move(path)), mChunk(chunk), mLength(length) {
    size_t slash = mPath.find_last_of('/');
    mName = mPath.substr(slash == std::string::npos ? 0 : slash + 1);
    size_t dot = mName.find_last_of('.');
    if (dot != std::string::npos && dot > 0) mName.resize(dot);
}

// Freeing after the device closed is fine: SDL_mixer then only releases the samples.
AudioClip::~AudioClip() {
    if (mChunk) Mix_FreeChunk(mChunk);
}

std::ostream& operator<<(std::ostream& os, const AudioPlay& play) {
    const char* mode = play.mode == PlayMode::OneShot ? "one-shot"
                       : play.mode == PlayMode::Once  ? "once"
                                                      : "loop";
    return os << "{" << play.source << ", " << play.clip << ", " << mode << "}";
}

namespace {

// Every device is opened with this exact format, so clips decoded for one suit any other.
constexpr int kFrequency = 22050;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kChannels = 2;
constexpr int kVoices = 32;
constexpr int kMaxVoices = 256;
constexpr int kRampFrames = kFrequency / 80;  // 12.5 ms
constexpr int kRampExpireMs = 150;            // silent by then, whatever the buffer size

uint64_t Key(Handle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }

class Backend {
  public:
    virtual ~Backend() = default;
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
};

class MixerBackend final : public Backend {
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

// Plays nothing; records each play and keeps each source busy for its clips' lengths of game
// time, so code that looks for an idle source behaves as it would with sound.
class SilentBackend final : public Backend {
  public:
    bool Silent() const override { return true; }

    void Start(Handle owner, std::string_view ownerName, const AudioClip& clip, float,
               PlayMode mode) override {
        mPlays.push_back({std::string(ownerName), clip.Name(), mode});
        if (owner == Handle{}) return;
        SourceState& s = mSources[Key(owner)];
        const double now = Time::time;
        if (mode == PlayMode::OneShot) {
            std::erase_if(s.shotEnds, [now](double end) { return end <= now; });
            s.shotEnds.push_back(now + clip.Length());
        } else {
            s.mainEnd = mode == PlayMode::Loop ? std::numeric_limits<double>::infinity()
                                               : now + clip.Length();
        }
    }

    void StopMain(Handle owner) override {
        auto it = mSources.find(Key(owner));
        if (it != mSources.end()) it->second.mainEnd = -1;
    }
    void StopAll(Handle owner) override { mSources.erase(Key(owner)); }

    bool IsPlaying(Handle owner) const override {
        auto it = mSources.find(Key(owner));
        if (it == mSources.end()) return false;
        const double now = Time::time;
        const SourceState& s = it->second;
        return s.mainEnd > now || std::any_of(s.shotEnds.begin(), s.shotEnds.end(),
                                              [now](double end) { return end > now; });
    }

    std::vector<AudioPlay> mPlays;

  private:
    struct SourceState {
        double mainEnd = -1;
        std::vector<double> shotEnds;
    };
    std::unordered_map<uint64_t, SourceState> mSources;
};

struct AudioState {
    std::unique_ptr<Backend> backend;
    bool paused = false;
    bool mixerOpen = false;
    std::string assetDir = "assets";
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
};

// Never destroyed: sources removed during static destruction still reach it safely.
AudioState& S() {
    static AudioState& s = *new AudioState;
    return s;
}

Backend& B() {
    AudioState& s = S();
    if (!s.backend) s.backend = std::make_unique<SilentBackend>();
    return *s.backend;
}

// With no sound card, opening ALSA's default device prints a screen of the library's own
// errors before it fails. SDL lists ALSA's hardware (and any sound server it routes to) without
// a word, so an empty list is asked first and the open is never tried.
bool NoSoundCard() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && std::string_view(driver) == "alsa" && SDL_GetNumAudioDevices(0) == 0;
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (NoSoundCard()) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("no sound card");
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudioDevice(kFrequency, kFormat, kChannels, 1024, nullptr, 0) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kVoices);
    S().mixerOpen = true;
    return true;
}

void CloseMixer() {
    AudioState& s = S();
    if (!s.mixerOpen) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.mixerOpen = false;
}

}  // namespace

// ---- AudioSource ----

AudioSource::~AudioSource() { B().StopAll(GetHandle()); }

bool AudioSource::CanPlay(const AudioClip* what) const {
    if (!what) return false;
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource: " + gameObject()->Name() + " is disabled, " + what->Name() +
                     " not played");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (CanPlay(clip.get()))
        B().Start(GetHandle(), gameObject()->Name(), *clip, volume,
                  loop ? PlayMode::Loop : PlayMode::Once);
}

void AudioSource::Stop() { B().StopMain(GetHandle()); }

bool AudioSource::IsPlaying() const { return B().IsPlaying(GetHandle()); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (CanPlay(oneShot.get()))
        B().Start(GetHandle(), gameObject()->Name(), *oneShot, volume * volumeScale,
                  PlayMode::OneShot);
}

void AudioSource::OnDisable() { B().StopAll(GetHandle()); }

// ---- Audio ----

namespace Audio {

void Init(bool silent) {
    Shutdown();
    AudioState& s = S();
    if (!silent) {
        if (OpenMixer()) {
            s.backend = std::make_unique<MixerBackend>();
            return;
        }
        Log::Warning(std::string("Audio: sound is off (") + SDL_GetError() + ")");
    }
    s.backend = std::make_unique<SilentBackend>();
}

void Shutdown() {
    AudioState& s = S();
    s.backend.reset();
    s.paused = false;
    s.clips.clear();
    CloseMixer();
}

bool IsSilent() { return B().Silent(); }

void SetPaused(bool paused) {
    S().paused = paused;
    B().SetPaused(paused);
}
bool IsPaused() { return S().paused; }

void SetAssetDir(std::string dir) { S().assetDir = std::move(dir); }
const std::string& AssetDir() { return S().assetDir; }

std::shared_ptr<AudioClip> LoadClip(const std::string& path) {
    AudioState& s = S();
    if (auto it = s.clips.find(path); it != s.clips.end()) return it->second;
    if (!files::IsFile(path)) {
        Log::Warning("Audio: no sound file " + path);
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    double length = 0;
    if (s.mixerOpen) {
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            Log::Warning("Audio: cannot decode " + path + ": " + Mix_GetError());
            return nullptr;
        }
        const int bytesPerFrame = kChannels * SDL_AUDIO_BITSIZE(kFormat) / 8;
        length = static_cast<double>(chunk->alen) / (kFrequency * bytesPerFrame);
    } else {
        // Silent: the length from the file's headers is all that is needed; no device opens.
        auto bytes = files::ReadFile(path);
        auto seconds = bytes ? SoundLength(*bytes) : std::nullopt;
        if (!seconds) {
            Log::Warning("Audio: cannot read the length of " + path);
            return nullptr;
        }
        length = *seconds;
    }
    auto clip = AudioClipMaker::Make(path, chunk, length);
    s.clips.emplace(path, clip);
    return clip;
}

std::shared_ptr<AudioClipRequest> LoadClipFromUrl(std::string_view url) {
    auto request = std::make_shared<AudioClipRequest>();
    constexpr std::string_view kFileScheme = "file://";
    if (url.starts_with(kFileScheme)) {
        url.remove_prefix(kFileScheme.size());
    } else if (url.find("://") != std::string_view::npos) {
        request->error = "unsupported URL " + std::string(url);
        request->isDone = true;
        return request;
    }
    request->clip = LoadClip(std::string(url));
    if (!request->clip) request->error = "cannot load " + std::string(url);
    request->isDone = true;
    return request;
}

void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume,
                 std::string_view sourceName) {
    if (clip) B().Start(Handle{}, sourceName, *clip, volume, PlayMode::OneShot);
}

const std::vector<AudioPlay>& Plays() {
    static const std::vector<AudioPlay> none;
    auto* silent = dynamic_cast<SilentBackend*>(&B());
    return silent ? silent->mPlays : none;
}

void ClearPlays() {
    if (auto* silent = dynamic_cast<SilentBackend*>(&B())) silent->mPlays.clear();
}

}  // namespace Audio
}  // namespace engine
