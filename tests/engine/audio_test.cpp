/*
 * Tests the audio layer, for the most part on its silent backend, which makes no sound but records
 * plays and keeps sources busy in game time. Sources are given packaged clips, and what they did
 * is read back from Audio::Plays(), a record they all share. Time passes through Frames(), so a
 * clip's length is tested without waiting for it. Audio::Init() switches the backend for the whole
 * process, so a test that asks for a real device must end by selecting silence again.
 * SoundLength() is tested apart, on bytes built in memory.
 */
#include "engine/audio.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sound_length.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

const std::string kSounds = std::string(VOLLEY_ASSET_DIR) + "/Sound/";

struct AudioTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        // The record is static and outlives a test, so plays left by the one before would be
        // counted here.
        Audio::ClearPlays();
    }
    // Without a file the source has no clip of its own, which is enough for PlayOneShot(), as that
    // is handed one.
    static AudioSource* Source(const std::string& name, const std::string& file = "",
                               bool loop = false) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        if (!file.empty()) s->clip = Audio::LoadClip(kSounds + file);
        s->loop = loop;
        return s;
    }
    static std::shared_ptr<AudioClip> Clip(const std::string& file) {
        return Audio::LoadClip(kSounds + file);
    }
};

TEST_F(AudioTest, SilentBackendRecordsEveryPlayInOrder) {
    // The rest relies on the silent backend, so the test stops here on any other.
    ASSERT_TRUE(Audio::IsSilent());
    AudioSource* music = Source("Music", "music.ogg", true);
    AudioSource* sound = Source("Sound", "hit_brick.ogg");
    music->Play();
    music->PlayOneShot(Clip("shoot.ogg"));
    music->PlayOneShot(Clip("shoot.ogg"), 0.5f);
    sound->Play();
    Audio::PlayOneShot(Clip("btn_click.mp3"), 1.f, "SoundPool");
    // An entry holds the object's name, the clip's name without extension, and the mode. Volume is
    // not kept, so the two "shoot" entries are equal although one was played at half volume.
    // Play() is recorded as Loop or Once according to the source's loop flag, and a play made
    // without a source carries the name passed in.
    EXPECT_EQ(Audio::Plays(),
              (std::vector<AudioPlay>{{"Music", "music", PlayMode::Loop},
                                      {"Music", "shoot", PlayMode::OneShot},
                                      {"Music", "shoot", PlayMode::OneShot},
                                      {"Sound", "hit_brick", PlayMode::Once},
                                      {"SoundPool", "btn_click", PlayMode::OneShot}}));
    Audio::ClearPlays();
    EXPECT_TRUE(Audio::Plays().empty());
}

// A long run keeps a bounded record: the newest plays, never every play ever made.
TEST_F(AudioTest, TheRecordOfPlaysStaysBoundedAndKeepsTheNewest) {
    auto shoot = Clip("shoot.ogg"), click = Clip("btn_click.mp3");
    for (int i = 0; i < 20000; ++i) Audio::PlayOneShot(shoot, 1.f, "Pool");
    Audio::PlayOneShot(click, 1.f, "Pool");
    // 20001 plays were made. The range between the two bounds leaves room for trimming old entries
    // in batches instead of on every play.
    EXPECT_GE(Audio::Plays().size(), 4096u);
    EXPECT_LE(Audio::Plays().size(), 8192u);
    EXPECT_EQ(Audio::Plays().back(), (AudioPlay{"Pool", "btn_click", PlayMode::OneShot}));
}

// A source is busy for its clips' lengths of game time; a loop until stopped.
TEST_F(AudioTest, SourceIsPlayingForItsClipsLength) {
    struct Case {
        const char* file;
        PlayMode mode;
        double seconds;
        bool playing;
    };
    // The same clip is checked on both sides of its end, at 1 s and at 2 s, for both ways of
    // playing it. The loop is checked at 45 s, after its second lap ended at about 40 s.
    const Case cases[] = {
        {"game_lose.ogg", PlayMode::OneShot, 1.0, true},  // 1.6 s long
        {"game_lose.ogg", PlayMode::OneShot, 2.0, false},
        {"game_lose.ogg", PlayMode::Once, 1.0, true},
        {"game_lose.ogg", PlayMode::Once, 2.0, false},
        {"music.ogg", PlayMode::Loop, 45.0, true},  // past two laps of 20 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " after " + std::to_string(c.seconds) + " s");
        AudioSource* s = Source("Source", c.file, c.mode == PlayMode::Loop);
        EXPECT_FALSE(s->IsPlaying());
        if (c.mode == PlayMode::OneShot)
            s->PlayOneShot(s->clip);
        else
            s->Play();
        EXPECT_TRUE(s->IsPlaying());
        // Sixty frames make one second of game time, so 45 s takes 2700 frames.
        Frames(static_cast<int>(c.seconds * 60));
        EXPECT_EQ(s->IsPlaying(), c.playing);
        // Removes the source before the next case; the looping one would otherwise stay busy.
        Destroy(s->gameObject());
    }
}

TEST_F(AudioTest, StoppingTheMusicStopsItAtOnceButNotItsOneShots) {
    AudioSource* music = Source("Music", "music.ogg", true);
    music->Play();
    music->Stop();
    // No frame has run since Stop(), so the source must be free at once and not at the next
    // update.
    EXPECT_FALSE(music->IsPlaying());

    music->Play();
    music->PlayOneShot(Clip("game_lose.ogg"));
    music->Stop();
    EXPECT_TRUE(music->IsPlaying());  // the one-shot still sounds
    // 120 frames are 2 s, longer than the 1.6 s one-shot. Had Stop() missed the loop, the source
    // would still be busy after them, so this wait proves that the music ended too.
    Frames(120);
    EXPECT_FALSE(music->IsPlaying());

    music->PlayOneShot(Clip("shoot.ogg"));  // one-shots after a stop still play
    EXPECT_EQ(Audio::Plays().back(), (AudioPlay{"Music", "shoot", PlayMode::OneShot}));
}

TEST_F(AudioTest, DisabledSourcePlaysNothingAndDisablingStopsIt) {
    AudioSource* music = Source("Music", "music.ogg", true);
    music->Play();
    music->SetEnabled(false);
    EXPECT_FALSE(music->IsPlaying());
    // Drops the play made while the source was enabled, so any entry found below comes from a
    // disabled one.
    Audio::ClearPlays();
    music->Play();
    music->PlayOneShot(Clip("shoot.ogg"));
    // Requests to a disabled source are dropped before they are recorded.
    EXPECT_TRUE(Audio::Plays().empty());
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioTest, EveryPackagedSoundDecodesOnceWithItsLength) {
    struct Case {
        const char* file;
        double minSeconds, maxSeconds;
    };
    // The bounds are loose, but they catch a length of zero or one in the wrong unit.
    const Case cases[] = {
        {"shoot.ogg", 0.1, 0.3},           {"hit_brick.ogg", 0.03, 0.15},
        {"hit_ball.ogg", 0.1, 0.3},        {"hit_coin.ogg", 0.2, 0.8},
        {"hit_double_life.ogg", 0.2, 0.8}, {"hit_faker.ogg", 0.2, 0.8},
        {"break_brick.ogg", 0.1, 0.5},     {"clean_brick.ogg", 0.3, 1.0},
        {"game_lose.ogg", 0.8, 2.5},       {"new_checkpoint.ogg", 0.5, 1.5},
        {"music.ogg", 15.0, 30.0},         {"btn_click.mp3", 0.02, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto clip = Clip(c.file);
        ASSERT_TRUE(clip);
        // Name() has no extension, so the one from Path() is put back: "shoot" + ".ogg" must give
        // the file asked for.
        EXPECT_EQ(clip->Name() + clip->Path().substr(clip->Path().rfind('.')), std::string(c.file));
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);
        // Shared pointers compare by address, so equality means the same object came back and the
        // file was not decoded again.
        EXPECT_EQ(Clip(c.file), clip);  // cached
    }
}

// Headless runs never start SDL's audio (its device thread costs a tenth of a second at exit).
TEST_F(AudioTest, SilentBackendOpensNoAudioDevice) {
    Audio::Init(true);
    AudioSource* s = Source("Sound", "game_lose.ogg");
    s->Play();
    s->PlayOneShot(Clip("btn_click.mp3"));
    // SDL_WasInit() returns the bits of those subsystems asked for that are running, so 0 means
    // audio was never started, even after two plays.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(Audio::Plays().size(), 2u);
    EXPECT_TRUE(s->IsPlaying());
}

// A RIFF header for a 16-bit mono WAV of the given rate with `bytes` of samples after it.
std::string Wav(uint32_t rate, uint32_t bytes, uint32_t declared) {
    // RIFF numbers are little-endian, so the low byte goes first.
    auto le32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // 36 is what follows the size field before the samples: 4 bytes of "WAVE", 24 of the fmt chunk
    // and 8 of the data chunk's header. The byte rate is rate * 2 because a mono 16-bit frame
    // takes 2 bytes.
    std::string w = "RIFF" + le32(36 + declared) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) +
                    le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(declared);
    // The header states `declared` while `bytes` are really appended; different values imitate a
    // file cut short.
    return w + std::string(bytes, '\0');
}

TEST(SoundLengthTest, ReadsLengthsFromHeadersAndRefusesWhatIsNoSound) {
    // 16000 bytes at 8000 x 2 bytes a second last 1 s. The next case has only half of the declared
    // bytes and gives 0.5 s, so the length follows the data present, not the header's claim. A
    // refusal would become -1 and fail the comparison.
    EXPECT_DOUBLE_EQ(SoundLength(Wav(8000, 16000, 16000)).value_or(-1), 1.0);
    EXPECT_DOUBLE_EQ(SoundLength(Wav(8000, 8000, 16000)).value_or(-1), 0.5);  // cut short
    EXPECT_EQ(SoundLength(""), std::nullopt);
    EXPECT_EQ(SoundLength("not a sound file at all"), std::nullopt);
    EXPECT_EQ(SoundLength("OggS\0\2"), std::nullopt);  // an Ogg page with no Vorbis header
}

TEST_F(AudioTest, UnreadableClipsAndUrlsGiveNullWithAReason) {
    LogCapture log;
    EXPECT_EQ(Audio::LoadClip(kSounds + "missing.ogg"), nullptr);
    EXPECT_TRUE(log.Contains("missing.ogg"));

    auto ok = Audio::LoadClipFromUrl("file://" + kSounds + "shoot.ogg");
    // The request is finished as soon as it is returned, with no frame run.
    EXPECT_TRUE(ok->isDone);
    EXPECT_EQ(ok->GetAudioClip(), Clip("shoot.ogg"));
    for (std::string url : {"file://" + kSounds + "missing.ogg", std::string("http://x/a.ogg")}) {
        auto bad = Audio::LoadClipFromUrl(url);
        // A failed request is done as well, so waiting for isDone cannot hang, but the caller must
        // then check for a null clip or read `error`.
        EXPECT_TRUE(bad->isDone) << url;
        EXPECT_EQ(bad->GetAudioClip(), nullptr) << url;
        EXPECT_FALSE(bad->error.empty()) << url;
    }
}

TEST_F(AudioTest, WithoutASoundDeviceOneWarningAndTheSilentBackend) {
    // SDL takes its audio driver from this variable, and a name it does not know makes opening the
    // device fail on any machine.
    setenv("SDL_AUDIODRIVER", "volley-no-such-driver", 1);
    LogCapture log;
    Audio::Init(false);
    // Unset right after Init(), so later tests do not inherit the bad driver.
    unsetenv("SDL_AUDIODRIVER");
    int warnings = 0;
    // The comparison adds 1 for a warning and 0 for any other level.
    for (auto& [level, line] : log.Lines()) warnings += level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Audio::IsSilent());
    // Clips still decode, and plays are recorded.
    AudioSource* s = Source("Sound");
    s->PlayOneShot(Clip("shoot.ogg"));
    EXPECT_GT(Clip("shoot.ogg")->Length(), 0);
    EXPECT_EQ(Audio::Plays().size(), 1u);
    // Selects the silent backend outright, so the tests that follow do not rest on the fallback.
    Audio::Init(true);
}

}  // namespace
