#pragma once
// Plays the background music and the gameplay effects, honouring the sound and music settings.
#include <memory>

#include "core/singleton.h"
#include "engine/audio.h"

class Speaker : public Singleton<Speaker> {
  public:
    /// Builds the speaker for the main scene under parent: a "Music" source (looping the
    /// music) and a "Sound" source as children, and every clip from the packaged "Sound/" folder.
    static Speaker* CreateInScene(engine::GameObject* parent);

    void Awake() override;

    void PlayShoot();
    void PlayHitBrick();
    void PlayHitBall();
    void PlayHitCoin();
    void PlayHitDoubleLife();
    void PlayHitFaker();
    void PlayBreakBrick();
    void PlayCleanBrick();
    void PlayGameLose();
    void PlayNewCheckPoint();
    /// Starts the music when on; when off stops it at once (effects already sounding go on).
    void SetGameMusic(bool isOn);

    engine::Ref<engine::AudioSource> mMusic;  // the looping music, and most effects as one-shots
    engine::Ref<engine::AudioSource> mSound;  // the brick hits
    std::shared_ptr<engine::AudioClip> mAudioShoot;
    std::shared_ptr<engine::AudioClip> mAudioHitBrick;
    std::shared_ptr<engine::AudioClip> mAudioHitBall;
    std::shared_ptr<engine::AudioClip> mAudioHitCoin;
    std::shared_ptr<engine::AudioClip> mAudioHitDoubleLife;
    std::shared_ptr<engine::AudioClip> mAudioHitFaker;
    std::shared_ptr<engine::AudioClip> mAudioBreakBrick;
    std::shared_ptr<engine::AudioClip> mAudioCleanBrick;
    std::shared_ptr<engine::AudioClip> mAudioGameLose;
    std::shared_ptr<engine::AudioClip> mAudioNewCheckPoint;

  private:
    static void PlayEffect(const engine::Ref<engine::AudioSource>& source,
                           const std::shared_ptr<engine::AudioClip>& clip);
};
