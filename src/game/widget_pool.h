#pragma once
// Balls and break effects kept ready, so a volley or a burst of breaks creates nothing.
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/game_object.h"

class NewBall;

class WidgetPool : public Singleton<WidgetPool> {
  public:
    std::vector<engine::Ref<NewBall>> balls;
    std::vector<engine::Ref<engine::GameObject>> brickBreakEffects;
    std::vector<engine::Ref<engine::GameObject>> addBallBreakEffects;
    std::vector<engine::Ref<engine::GameObject>> addCoinBreakEffects;

    void Init();
    void InactiveAllObj();
    /// Makes sure count balls can be popped without making one then: the shortfall is made
    /// now, and a pop takes it only once the recycled balls are gone, as a new ball would be.
    void ReserveBalls(int count);
    /// Balls that can be popped now, made ones and reserved ones.
    int BallsReady() const;
    NewBall* PopBall();
    void RecycleBall(NewBall* ball);
    engine::GameObject* PopBrickBreakEffect();
    engine::GameObject* PopAddBallBreakEffect();
    engine::GameObject* PopAddCoinBreakEffect();
    /// Puts every effect still playing back at once (the run's screen has gone).
    void RecallEffects();

  private:
    struct EffectInUse {
        engine::Ref<engine::GameObject> effect;
        std::vector<engine::Ref<engine::GameObject>>* list;
    };
    void Recycle(const engine::Ref<engine::GameObject>& effect);
    /// Reserved balls, built under an inactive holder: never awake, no body, until popped.
    std::vector<engine::Ref<NewBall>> mSpareBalls;
    engine::Ref<engine::GameObject> mSpareHolder;
    size_t mBallsMade = 0;  // every ball this pool has made, the most it can hold at once
    std::vector<EffectInUse> mEffectsInUse;
    engine::GameObject* PopEffect(std::vector<engine::Ref<engine::GameObject>>& list,
                                  const std::string& path);
};
