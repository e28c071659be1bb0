/*
 * Builds the game's audio object and plays its effects and music. CreateInScene puts two audio
 * sources and the loaded clips on one Speaker, and the effect calls pass their source and clip to
 * one shared gate, which checks the sound setting. Music takes a separate path: SetGameMusic obeys
 * its argument and reads no setting, so the caller must pass the player's choice.
 */
#include "game/speaker.h"

#include <string>

#include "core/data_setting.h"
#include "engine/templates.h"

Speaker* Speaker::CreateInScene(engine::GameObject* parent) {
    auto load = [](const char* file) {
        return engine::Audio::LoadClip(engine::Audio::AssetDir() + "/Sound/" + file);
    };
    // Filled in by the builder callback below, which captures it by reference; the caller would
    // get null if the callback had not run before the return.
    Speaker* speaker = nullptr;
    engine::BuildObject("Speaker", parent, [&](engine::GameObject& root) {
        auto* music =
            engine::GameObject::Create("Music", &root)->AddComponent<engine::AudioSource>();
        music->clip = load("music.ogg");
        music->loop = true;
        auto* sound =
            engine::GameObject::Create("Sound", &root)->AddComponent<engine::AudioSource>();
        speaker = root.AddComponent<Speaker>();
        speaker->mMusic = music;
        speaker->mSound = sound;
        speaker->mAudioShoot = load("shoot.ogg");
        speaker->mAudioHitBrick = load("hit_brick.ogg");
        speaker->mAudioHitBall = load("hit_ball.ogg");
        speaker->mAudioHitCoin = load("hit_coin.ogg");
        speaker->mAudioHitDoubleLife = load("hit_double_life.ogg");
        speaker->mAudioHitFaker = load("hit_faker.ogg");
        speaker->mAudioBreakBrick = load("break_brick.ogg");
        speaker->mAudioCleanBrick = load("clean_brick.ogg");
        speaker->mAudioGameLose = load("game_lose.ogg");
        speaker->mAudioNewCheckPoint = load("new_checkpoint.ogg");
    });
    return speaker;
}

// Enabling does not start the music: in this class that takes SetGameMusic(true).
void Speaker::Awake() {
    if (mMusic) mMusic->SetEnabled(true);
    if (mSound) mSound->SetEnabled(true);
}

void Speaker::PlayEffect(const engine::Ref<engine::AudioSource>& source,
                         const std::shared_ptr<engine::AudioClip>& clip) {
    // Read at each call, so switching the sound off silences the next effect with nothing to
    // notify here. With no DataSetting instance or no source the effect is dropped silently.
    DataSetting* setting = DataSetting::Instance();
    if (!setting || !setting->GetGameSound() || !source) return;
    source->PlayOneShot(clip);
}

void Speaker::PlayShoot() { PlayEffect(mMusic, mAudioShoot); }
void Speaker::PlayHitBrick() { PlayEffect(mSound, mAudioHitBrick); }
void Speaker::PlayHitBall() { PlayEffect(mMusic, mAudioHitBall); }
void Speaker::PlayHitCoin() { PlayEffect(mMusic, mAudioHitCoin); }
void Speaker::PlayHitDoubleLife() { PlayEffect(mMusic, mAudioHitDoubleLife); }
void Speaker::PlayHitFaker() { PlayEffect(mMusic, mAudioHitFaker); }
void Speaker::PlayBreakBrick() { PlayEffect(mMusic, mAudioBreakBrick); }
void Speaker::PlayCleanBrick() { PlayEffect(mMusic, mAudioCleanBrick); }
void Speaker::PlayGameLose() { PlayEffect(mMusic, mAudioGameLose); }
void Speaker::PlayNewCheckPoint() { PlayEffect(mMusic, mAudioNewCheckPoint); }

void Speaker::SetGameMusic(bool isOn) {
    if (!mMusic) return;
    if (isOn)
        mMusic->Play();
    else
        mMusic->Stop();
}
