/*
 * Connects the game's sound calls to the current backend, which is held in one shared state with
 * the pause flag, the asset folder and the clip cache. Sources and Audio::PlayOneShot start sounds
 * through B(), which installs the silent backend when there is none, so no call has to wait for
 * Init. A source identifies its sounds by its own handle, and stopping goes by that handle.
 * LoadClip decodes samples only while the mixer is open, so Init comes before loading clips that
 * should be heard.
 */
#include "engine/audio.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio_backend.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sound_length.h"

namespace engine {

// AudioClip's constructor is private and std::make_shared cannot reach it, so this friend calls
// new itself.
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
    // A dot in first place is kept, so ".ogg" does not become an empty name. Only the last
    // extension goes: "a/b.c.ogg" gives "b.c".
    if (dot != std::string::npos && dot > 0) mName.resize(dot);
}

std::ostream& operator<<(std::ostream& os, const AudioPlay& play) {
    const char* mode = play.mode == PlayMode::OneShot ? "one-shot"
                       : play.mode == PlayMode::Once  ? "once"
                                                      : "loop";
    return os << "{" << play.source << ", " << play.clip << ", " << mode << "}";
}

namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    bool paused = false;
    std::string assetDir = "assets";
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
};

// Never destroyed: sources removed during static destruction still reach it safely.
AudioState& S() {
    static AudioState& s = *new AudioState;
    return s;
}

AudioBackend& B() {
    AudioState& s = S();
    if (!s.backend) s.backend = MakeSilentAudio();
    return *s.backend;
}

}  // namespace

// ---- AudioSource ----

AudioSource::~AudioSource() { B().StopAll(GetHandle()); }

bool AudioSource::CanPlay(const AudioClip* what) const {
    // A null clip is skipped silently, while a disabled source is worth a warning because the
    // sound was expected.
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

// Disabling cuts one-shots too, unlike Stop, which ends only what Play started.
void AudioSource::OnDisable() { B().StopAll(GetHandle()); }

// ---- Audio ----

namespace Audio {

void Init(bool silent) {
    // Starting from Shutdown makes a repeated Init begin unpaused with an empty cache, so clips
    // are loaded again in the form the new backend needs.
    Shutdown();
    AudioState& s = S();
    if (!silent) {
        std::string why;
        s.backend = OpenMixerAudio(why);
        if (s.backend) return;
        Log::Warning("Audio: sound is off (" + why + ")");
    }
    s.backend = MakeSilentAudio();
}

void Shutdown() {
    AudioState& s = S();
    // The backend goes first, while the cached clips still exist, and the device closes last.
    // Clips that others still hold outlive the cache.
    s.backend.reset();
    s.paused = false;
    s.clips.clear();
    CloseMixerAudio();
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
    // The key is the path as written, so two spellings of one file are loaded separately. Failures
    // are not cached, and a later call tries again.
    if (auto it = s.clips.find(path); it != s.clips.end()) return it->second;
    if (!files::IsFile(path)) {
        Log::Warning("Audio: no sound file " + path);
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    double length = 0;
    if (MixerAudioOpen()) {
        chunk = DecodeForMixer(path, length);
        if (!chunk) return nullptr;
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
    // In silent mode the chunk stays null and only the length is filled in.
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
    // The empty handle ties the sound to no AudioSource.
    if (clip) B().Start(Handle{}, sourceName, *clip, volume, PlayMode::OneShot);
}

const std::vector<AudioPlay>& Plays() {
    // A backend that records nothing returns null; the static empty list gives callers a valid
    // reference anyway.
    static const std::vector<AudioPlay> none;
    const std::vector<AudioPlay>* plays = B().RecordedPlays();
    return plays ? *plays : none;
}

void ClearPlays() {
    if (std::vector<AudioPlay>* plays = B().RecordedPlays()) plays->clear();
}

}  // namespace Audio
}  // namespace engine
