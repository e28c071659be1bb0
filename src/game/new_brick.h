#pragma once
// A numbered brick: takes its floor's number (doubled on doubled bricks) in hits.
#include <array>

#include "core/callback.h"
#include "engine/component.h"
#include "engine/graphics.h"
#include "engine/text.h"
#include "engine/tween_animation.h"
#include "game/board_grid.h"

namespace engine {
class Collider;
}

class NewBrick : public engine::Component {
  public:
    static NewBrick* Create();

    // Set by the template.
    engine::Ref<engine::SpriteRenderer> mFace;
    engine::Ref<engine::Text> mRankText;
    engine::Ref<engine::TweenAnimation> mTextScaleAnim;
    engine::Ref<engine::Collider> mCollider;
    engine::Ref<engine::GameObject> mWarning;  // shown on the warning floor

    int mRow = 0;
    int mColumn = 0;
    CellCleared mCellCleared;  // handed in by the board that creates the brick
    int mRank = 10;
    bool mIsDouble = false;
    std::array<engine::Color, 8> mColorsList;
    std::array<engine::Color, 4> mDoubleColorsList;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Init(engine::GameObject* parent, int row, int column, bool doubleRank);
    virtual void UpdateState();
    void BrickHit();
    void BrickDead(Callback<> checkPoint);
    void UpdateWarningState(int currentFloor);
    void SetColliderEnabled(bool isOn);
    engine::Color FaceColor() const;
};
