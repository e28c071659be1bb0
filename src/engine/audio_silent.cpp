// The silent backend: headless runs, no sound device, tests.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "engine/audio_backend.h"
#include "engine/time.h"

namespace engine {
namespace {

constexpr size_t kRecordedPlays = 4096;

uint64_t Key(Handle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }

// Plays nothing; records each play and keeps each source busy for its clips' lengths of game
// time, so code that looks for an idle source behaves as it would with sound.
class SilentBackend final : public AudioBackend {
  public:
    bool Silent() const override { return true; }

    void Start(Handle owner, std::string_view ownerName, const AudioClip& clip, float,
               PlayMode mode) override {
        // A bounded record: a long run (or a window with no sound device) must not grow
        // without end; the oldest half goes once the list reaches twice the bound.
        if (mPlays.size() >= 2 * kRecordedPlays)
            mPlays.erase(mPlays.begin(), mPlays.begin() + static_cast<long>(kRecordedPlays));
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

    std::vector<AudioPlay>* RecordedPlays() override { return &mPlays; }

  private:
    std::vector<AudioPlay> mPlays;
    struct SourceState {
        double mainEnd = -1;
        std::vector<double> shotEnds;
    };
    std::unordered_map<uint64_t, SourceState> mSources;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentAudio() { return std::make_unique<SilentBackend>(); }

}  // namespace engine
