/*
 * Checks which clips the game starts, on which source and in which mode, by comparing the engine's
 * list of plays with an expected one. Speaker plays the game's effects and music, while
 * AudioSourcePool plays clicks by file name, in one way on Android and in another elsewhere. The
 * fixture empties the list before each test, so comparisons can be exact. Tests that depend on
 * time advance frames to let clips run out.
 */
#include "engine/audio.h"

#include <string>
#include <vector>

#include "core/data_setting.h"
#include "game/audio_source_pool.h"
#include "game/speaker.h"
#include "platform/device.h"
#include "support/store_fixture.h"

using engine::AudioPlay;
using engine::PlayMode;
using engine::Audio::Plays;

namespace {

// The device kind outlives a test, so it is remembered in SetUp() and put back in TearDown(),
// whatever Pool() has set in between.
struct GameAudioTest : StoreTest {
    void SetUp() override {
        StoreTest::SetUp();
        engine::Audio::SetAssetDir(VOLLEY_ASSET_DIR);
        engine::Audio::ClearPlays();
        kind = platform::GetDeviceKind();
    }
    void TearDown() override {
        platform::SetDeviceKind(kind);
        StoreTest::TearDown();
    }
    static AudioSourcePool* Pool(platform::DeviceKind device) {
        // The kind is set before Instance() is called, so a pool made by that call already sees
        // the right device.
        platform::SetDeviceKind(device);
        AudioSourcePool* pool = AudioSourcePool::Instance();
        pool->defaultPath = "Sound/";
        return pool;
    }
    platform::DeviceKind kind{};
};

using Effect = void (Speaker::*)();
// The order matters: the first test expects its plays in exactly this sequence, so a new effect
// goes into the same place in both lists.
const Effect kEffects[] = {
    &Speaker::PlayShoot,         &Speaker::PlayHitBrick,      &Speaker::PlayHitBall,
    &Speaker::PlayHitCoin,       &Speaker::PlayHitDoubleLife, &Speaker::PlayHitFaker,
    &Speaker::PlayBreakBrick,    &Speaker::PlayCleanBrick,    &Speaker::PlayGameLose,
    &Speaker::PlayNewCheckPoint,
};

TEST_F(GameAudioTest, EachEffectPlaysItsClipOnceOnItsSource) {
    Speaker* speaker = Speaker::CreateInScene(nullptr);
    ASSERT_EQ(Speaker::Instance(), speaker);
    for (Effect play : kEffects) (speaker->*play)();
    EXPECT_EQ(Plays(), (std::vector<AudioPlay>{
                           {"Music", "shoot", PlayMode::OneShot},
                           {"Sound", "hit_brick", PlayMode::OneShot},
                           {"Music", "hit_ball", PlayMode::OneShot},
                           {"Music", "hit_coin", PlayMode::OneShot},
                           {"Music", "hit_double_life", PlayMode::OneShot},
                           {"Music", "hit_faker", PlayMode::OneShot},
                           {"Music", "break_brick", PlayMode::OneShot},
                           {"Music", "clean_brick", PlayMode::OneShot},
                           {"Music", "game_lose", PlayMode::OneShot},
                           {"Music", "new_checkpoint", PlayMode::OneShot},
                       }));
}

TEST_F(GameAudioTest, SoundOffSilencesEffectsAndClicksButNotTheMusic) {
    // Switched off before the speaker exists, so the setting is already in force for whatever the
    // speaker reads from it.
    DataSetting::Instance()->SetGameSound(false);
    Speaker* speaker = Speaker::CreateInScene(nullptr);
    speaker->SetGameMusic(true);
    for (Effect play : kEffects) (speaker->*play)();
    for (auto device : {platform::DeviceKind::Android, platform::DeviceKind::Desktop})
        Pool(device)->PlaySound("btn_click.mp3");
    Frames(1);
    // Ten effects and two clicks left no entry; the loop is the only play recorded.
    EXPECT_EQ(Plays(), (std::vector<AudioPlay>{{"Music", "music", PlayMode::Loop}}));
    EXPECT_TRUE(speaker->mMusic->IsPlaying());
}

TEST_F(GameAudioTest, MusicOffStopsTheMusicAtOnceButEffectsStillPlay) {
    Speaker* speaker = Speaker::CreateInScene(nullptr);
    speaker->SetGameMusic(false);  // as at start with music off
    EXPECT_FALSE(speaker->mMusic->IsPlaying());
    speaker->PlayShoot();
    // The shot is recorded on the source named "Music", so switching the music off must not mute
    // that source.
    EXPECT_EQ(Plays(), (std::vector<AudioPlay>{{"Music", "shoot", PlayMode::OneShot}}));

    speaker->SetGameMusic(true);
    EXPECT_TRUE(speaker->mMusic->IsPlaying());
    speaker->SetGameMusic(false);
    Frames(60);  // long past the shot, so only the music could still sound
    EXPECT_FALSE(speaker->mMusic->IsPlaying());
}

TEST_F(GameAudioTest, OnAndroidTheSameClickCreatesItsSoundPoolSourceOnce) {
    AudioSourcePool* pool = Pool(platform::DeviceKind::Android);
    ASSERT_NE(pool->audioManager, nullptr);
    pool->PlaySound("btn_click.mp3");
    pool->PlaySound("btn_click.mp3");
    // The cache key is defaultPath plus the file name. The second click finds it, so there is one
    // source and one child object but two plays.
    ASSERT_EQ(pool->cachedAudios.size(), 1u);
    EXPECT_TRUE(pool->cachedAudios.count("Sound/btn_click.mp3"));
    EXPECT_EQ(pool->gameObject()->Children().size(), 1u);
    // This list serves the other devices and stays unused on Android.
    EXPECT_TRUE(pool->mAudioSourceList.empty());
    const AudioPlay click{"SoundPool", "btn_click", PlayMode::OneShot};
    EXPECT_EQ(Plays(), (std::vector<AudioPlay>{click, click}));
}

TEST_F(GameAudioTest, OffAndroidAnIdleSourceIsReusedAndOneAddedWhenAllAreBusy) {
    AudioSourcePool* pool = Pool(platform::DeviceKind::Desktop);
    EXPECT_EQ(pool->audioManager, nullptr);
    pool->PlaySound("btn_click.mp3");
    pool->PlaySound("btn_click.mp3");  // the first is still sounding
    ASSERT_EQ(pool->mAudioSourceList.size(), 2u);
    Frames(30);  // both clicks are over
    // Both sources are idle by now and the first is taken, so index 0 plays and index 1 stays
    // silent. The missing file after it adds neither a source nor a play, which leaves three plays
    // in all.
    pool->PlaySound("btn_click.mp3");
    pool->PlaySound("missing.mp3");  // an unreadable file takes no source
    ASSERT_EQ(pool->mAudioSourceList.size(), 2u);
    EXPECT_TRUE(pool->mAudioSourceList[0]->IsPlaying());
    EXPECT_FALSE(pool->mAudioSourceList[1]->IsPlaying());
    EXPECT_EQ(Plays().size(), 3u);
    EXPECT_EQ(Plays().back().clip, "btn_click");
}

}  // namespace
