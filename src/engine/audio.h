#pragma once
// Audio: decoded clips, sources that play looping music and one-shot clips that mix, and the
// backend behind them. The mixer backend plays through the sound device; the silent backend
// (headless, no device, tests) plays nothing and records every play. Each has a file of its own
// (audio_sdl.cpp, audio_silent.cpp) behind audio_backend.h.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

struct Mix_Chunk;

namespace engine {

/// A sound decoded from a WAV, OGG or MP3 file.
class AudioClip {
  public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The file name without folder and extension ("btn_click").
    const std::string& Name() const { return mName; }
    const std::string& Path() const { return mPath; }
    /// Seconds; 0 when the clip could not be decoded (it then never keeps a source busy).
    double Length() const { return mLength; }
    /// The decoded samples. Engine-internal.
    Mix_Chunk* Chunk() const { return mChunk; }

  private:
    friend struct AudioClipMaker;
    AudioClip(std::string path, Mix_Chunk* chunk, double length);
    std::string mPath, mName;
    Mix_Chunk* mChunk;
    double mLength;
};

/// How a recorded play was started.
enum class PlayMode { OneShot, Once, Loop };

/// One play the silent backend recorded.
struct AudioPlay {
    std::string source;  // name of the source's object
    std::string clip;    // the clip's name
    PlayMode mode = PlayMode::OneShot;
    bool operator==(const AudioPlay&) const = default;
};
std::ostream& operator<<(std::ostream& os, const AudioPlay& play);

/// Plays its clip (looping or once) and any number of one-shots on top; all of them mix.
class AudioSource : public Component {
  public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.f;

    /// Starts clip from the beginning, replacing what Play started before. One-shots go on.
    void Play();
    /// Stops what Play started, at once. One-shots already sounding are not cut.
    void Stop();
    /// True while the clip of Play or any one-shot of this source is sounding.
    bool IsPlaying() const;
    /// Plays a clip once on top of whatever the source plays, at volume * volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.f);

    void OnDisable() override;

  private:
    bool CanPlay(const AudioClip* what) const;
};

/// A URL load of a clip, in the manner of a web request: poll isDone, then take the clip.
/// Only local files ("file://" URLs or plain paths) are served.
struct AudioClipRequest {
    bool isDone = false;
    std::string error;  // empty on success
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioClip> GetAudioClip() const { return clip; }
};

namespace Audio {
/// Opens the sound device, or with silent (or when no device opens; one warning) installs the
/// silent backend. Without a call the silent backend serves.
void Init(bool silent);
/// Stops every sound, forgets the cached clips and closes the device.
void Shutdown();
bool IsSilent();
/// Holds every sound where it is (the app went to the background) or lets them carry on. The
/// silent backend needs nothing: its sounds run on the game clock, which then stands still.
void SetPaused(bool paused);
bool IsPaused();

/// The folder of packaged asset files that the app ships ("assets" until set).
void SetAssetDir(std::string dir);
const std::string& AssetDir();

/// The clip at path, decoded once and cached; null (and a warning) when it cannot be read.
std::shared_ptr<AudioClip> LoadClip(const std::string& path);
/// Starts loading a clip from a URL; local files are done by the time this returns.
std::shared_ptr<AudioClipRequest> LoadClipFromUrl(std::string_view url);

/// A one-shot that belongs to no source (players outside the object tree, like the device's
/// sound pool); recorded under sourceName.
void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, std::string_view sourceName);

/// The plays since the last ClearPlays, in order, the most recent 4096 at least (older ones are
/// dropped, so a long run stays flat); only the silent backend records. The list lives until
/// the next Init or Shutdown.
const std::vector<AudioPlay>& Plays();
void ClearPlays();
}  // namespace Audio

}  // namespace engine
