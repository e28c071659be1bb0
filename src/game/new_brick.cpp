/*
 * Counts a brick down from the number its row gives it. Init sets the rank and places the brick,
 * each ball collision takes one off, and at zero the brick clears its cell, lets the checkpoint
 * check run and is destroyed. Face colour and text both follow mRank through UpdateState, so a
 * change of rank needs that call to show.
 */
#include "game/new_brick.h"

#include <string>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/tween.h"
#include "game/game_hooks.h"
#include "game/layer_manager.h"
#include "game/speaker.h"

using engine::Color;

NewBrick* NewBrick::Create() { return engine::Instantiate<NewBrick>("Prefabs/NewBrick"); }

void NewBrick::Awake() {
    mColorsList = {Color::Rgb255(60, 100, 230), Color::Rgb255(40, 160, 210),
                   Color::Rgb255(0, 180, 180),  Color::Rgb255(40, 180, 140),
                   Color::Rgb255(60, 100, 230), Color::Rgb255(40, 160, 210),
                   Color::Rgb255(0, 180, 180),  Color::Rgb255(240, 180, 30)};
    mDoubleColorsList = {Color::Rgb255(230, 60, 100), Color::Rgb255(210, 50, 230),
                         Color::Rgb255(240, 120, 30), Color::Rgb255(160, 50, 230)};
}

void NewBrick::Start() { UpdateState(); }

void NewBrick::Init(engine::GameObject* parent, int row, int column, bool doubleRank) {
    engine::Transform& t = transform();
    mRow = row;
    mColumn = column;
    PlaceInCell(*this, parent, row, column);
    if (mRankText) mRankText->transform().localScale = {1, 1};
    mIsDouble = doubleRank;
    // Row 4 gives 5, or 10 when doubled.
    mRank = doubleRank ? 2 * (row + 1) : row + 1;
    UpdateState();
    // Has to follow PlaceInCell, which sets the scale to one; the tween then grows the brick from
    // nothing.
    t.localScale = {0, 0};
    engine::Tweens::Scale(gameObject(), {1, 1}, 0.5f).SetEase(engine::Ease::OutBack);
}

// The rank wraps around the palette: rank 10 takes entry 2 of either list, as 10 % 8 and 10 % 4
// are both 2. A negative rank counts as 0, since its remainder could be a negative index.
Color NewBrick::FaceColor() const {
    int r = mRank < 0 ? 0 : mRank;
    return mIsDouble ? mDoubleColorsList[r % 4] : mColorsList[r % 8];
}

void NewBrick::UpdateState() {
    if (mRankText) mRankText->text = std::to_string(mRank);
    if (mFace) mFace->color = FaceColor();
}

void NewBrick::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.layer == LayerManager::Instance()->LayerBall) BrickHit();
}

void NewBrick::BrickHit() {
    // Without this, a further hit would clear the cell and run the checkpoint check again.
    if (gameObject()->IsDestroyed()) return;  // already broken earlier in this frame
    if (Speaker* s = Speaker::Instance()) s->PlayHitBrick();
    if (mTextScaleAnim) mTextScaleAnim->DORestart();
    --mRank;
    if (mRank > 0) {
        UpdateState();
        return;
    }
    if (Speaker* s = Speaker::Instance()) s->PlayBreakBrick();
    BrickDead([] { GameHooks::Call(GameHooks::Get().ShowCheckPoint); });
}

// The cell is cleared before checkPoint runs, so the check no longer finds this brick's code on
// the board. An empty mCellCleared is skipped.
void NewBrick::BrickDead(Callback<> checkPoint) {
    GameHooks::Call(GameHooks::Get().ShowBrickBreakEffect, transform().Position(), FaceColor());
    if (mCellCleared) mCellCleared(mRow, mColumn);
    Invoke(checkPoint);
    engine::Destroy(gameObject());
}

void NewBrick::UpdateWarningState(int currentFloor) {
    engine::Log::Info("currentFloor = " + std::to_string(currentFloor) +
                      "__mRow = " + std::to_string(mRow + 1));
    // Matches a single row per floor: at currentFloor 9 only bricks with mRow 2 go on to the
    // warning.
    if (currentFloor - mRow != 7) return;
    if (mWarning) mWarning->SetActive(true);
    if (!mRankText) return;
    engine::Log::Info("Warning!!!");
    engine::GameObject* rank = mRankText->gameObject();
    engine::Tweens::Scale(rank, {1.5f, 1.5f}, 0.5f).SetEase(engine::Ease::OutBounce).SetLoops(-1);
}

void NewBrick::SetColliderEnabled(bool isOn) {
    if (mCollider) mCollider->SetEnabled(isOn);
}
