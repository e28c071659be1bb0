#include "game/player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input.h"
#include "engine/screen.h"
#include "engine/tween.h"
#include "game/board.h"
#include "game/new_ball.h"
#include "game/speaker.h"
#include "game/widget_pool.h"
#include "ui/ui_control.h"
#include "ui/ui_game.h"

using engine::Ref;
using engine::Vec2;

namespace {

UIGame* Game() {
    UIControl* root = UIControl::gUIControl.Get();
    return root ? root->uiGame.Get() : nullptr;
}

int BallSpeed() {
    UIControl* root = UIControl::gUIControl.Get();
    return root ? root->mBallSpeed : 8;
}

constexpr float kRadToDeg = 57.29578f;
constexpr float kMinDrag = 80;

}  // namespace

float Player::ClampAngle(float angle) {
    if (angle >= 0 && angle <= 10) return 10;
    if (angle > 10 && angle <= 170) return angle;
    if (angle > 170) return 170;
    if (angle < 0 && angle > -90) return 10;
    return 170;  // -90 and below
}

bool Player::DragIsLongEnough() const {
    return std::abs(endDragPosition.x - beginDragPosition.x) >= kMinDrag ||
           std::abs(endDragPosition.y - beginDragPosition.y) >= kMinDrag;
}

float Player::DragAngle() const {
    return std::atan2(endDragPosition.y - beginDragPosition.y,
                      endDragPosition.x - beginDragPosition.x) *
           kRadToDeg;
}

void Player::Update() {
    using engine::Input;
    bool touching = Input::TouchCount() > 0;
    engine::Touch touch = touching ? Input::GetTouch(0) : engine::Touch{};
    bool released = touching && touch.phase == engine::TouchPhase::Ended;
    bool down = touching && !released;

    if (!mShootedBalls.empty() || mPause) {
        if (released) beginDragPosition = endDragPosition = {};
        return;
    }
    if (down) {
        if (beginDragPosition == Vec2{}) beginDragPosition = touch.position;
        endDragPosition = touch.position;
        DrawLine({engine::Screen::ScreenToCanvas(beginDragPosition),
                  engine::Screen::ScreenToCanvas(endDragPosition)});
        if (DragIsLongEnough()) ReadyToShoot(DragAngle());
    }
    if (released) {
        if (mLine) mLine->SetActive(false);
        DrawLine({});
        if (beginDragPosition != Vec2{} && DragIsLongEnough()) Shoot(DragAngle());
        beginDragPosition = endDragPosition = {};
    }
}

void Player::DrawLine(const std::vector<Vec2>& positions) {
    if (mLineRenderer) mLineRenderer->positions = positions;
}

void Player::ReadyToShoot(float angle) {
    float a = ClampAngle(angle);
    if (mLine) mLine->SetActive(true);
    if (mGun) mGun->GetTransform().localRotation = a - 90;
}

Vec2 Player::GetBalllVelocity(float angle) { return GetNewBalllVelocity(ClampAngle(angle)); }

Vec2 Player::GetNewBalllVelocity(float angle) {
    float r = angle / kRadToDeg;
    return Vec2{std::cos(r), std::sin(r)} * static_cast<float>(BallSpeed());
}

void Player::Shoot(float angle) {
    if (Speaker* s = Speaker::Instance()) s->PlayShoot();
    UIGame* game = Game();
    if (game) game->CloseDragGuide();
    int n = game ? game->mCurrentBallsNum : 1;
    mVolleyEnding = false;
    Ref<Player> self(this);
    for (int i = 0; i < n; ++i) {
        NewBall* ball = WidgetPool::Instance()->PopBall();
        if (!ball) break;
        ball->InitForNormal(mGun.Get(), {1, 1}, GetBalllVelocity(angle), [self](NewBall* b) {
            if (self) self->GoNextFloor(b);
        });
        mBalls.emplace_back(ball);
        ball->gameObject()->SetActive(false);
    }
    StartCoroutine(DoShootBalls());
}

engine::Task Player::DoShootBalls() {
    co_await engine::EndOfFrame();
    size_t k = mBalls.size();
    for (size_t i = 0; i < k; ++i) {
        if (mPause) co_return;
        co_await engine::WaitForSeconds(0.1);
        // Checked again after the wait: no ball may leave while the game is paused.
        if (mPause) co_return;
        if (mBalls.empty()) co_return;
        Ref<NewBall> ball = mBalls.front();
        mBalls.erase(mBalls.begin());
        if (!ball) continue;
        ball->Shoot();
        mShootedBalls.push_back(ball);
        if (mBallsNumText) {
            if (!mBalls.empty()) {
                mBallsNumText->text = "x" + std::to_string(mBalls.size());
            } else {
                mBallsNumText->text = "";
                StartCoroutine(CountDownTimeToShowSoeedUp(10));
            }
        }
    }
}

engine::Task Player::CountDownTimeToShowSoeedUp(int time) {
    for (int i = 0; i < 10; ++i) {
        co_await engine::WaitForSeconds(1);
        --time;
        while (mPause) co_await engine::NextFrame();
        if (mShootedBalls.empty()) co_return;
        if (time == 0) ShowSpeedUp();
    }
}

void Player::GoNextFloor(NewBall* ball) {
    auto it = std::find(mShootedBalls.begin(), mShootedBalls.end(), Ref<NewBall>(ball));
    if (it == mShootedBalls.end()) return;
    mShootedBalls.erase(it);
    if (mRecycleBalls.empty()) mRecycleBalls.emplace_back(ball);
    Ref<NewBall> anchor = mRecycleBalls.front();
    Ref<NewBall> self(ball);
    Ref<Player> player(this);
    int volley = mVolley;
    float x = anchor ? anchor->transform().Position().x : ball->transform().Position().x;
    engine::Tweens::MoveX(ball->gameObject(), x, 0.5f).OnComplete([player, self, anchor, volley] {
        if (!player || !self) return;
        if (self != anchor) WidgetPool::Instance()->RecycleBall(self.Get());
        if (volley != player->mVolley || !player->mShootedBalls.empty()) return;
        if (player->mVolleyEnding) return;  // another slide already ended the volley
        player->mVolleyEnding = true;
        player->EndOfVolley(anchor, volley);
    });
}

void Player::EndOfVolley(Ref<NewBall> anchor, int volley) {
    CloseSpeedUp();
    if (!mBall) return;
    float x = anchor ? anchor->transform().Position().x : mBall->GetTransform().Position().x;
    Ref<Player> self(this);
    engine::Tweens::MoveX(mBall.Get(), x, 0.5f).OnComplete([self, anchor, volley] {
        if (!self || volley != self->mVolley) return;
        if (anchor) WidgetPool::Instance()->RecycleBall(anchor.Get());
        self->mRecycleBalls.clear();
        UIGame* game = Game();
        if (self->mBallsNumText && game)
            self->mBallsNumText->text = "x" + std::to_string(game->mCurrentBallsNum);
        if (self->mGun) self->mGun->GetTransform().localPosition = self->mBall->GetTransform().localPosition;
        if (game && game->mBoard) game->mBoard->NextFloor();
    });
}

void Player::PauseGame() {
    mPause = true;
    for (auto& b : mShootedBalls)
        if (b) b->Freeze();
}

void Player::ContinueGame() {
    mPause = false;
    for (auto& b : mShootedBalls)
        if (b) b->Shoot();
    StartCoroutine(DoShootBalls());
}

void Player::CreateFakerBall(NewBall* ball) {
    Vec2 v = ball->Velocity();
    float a = std::atan2(v.y, v.x) * kRadToDeg;
    ball->SetVelocity(GetNewBalllVelocity(a + 45));
    NewBall* clone = WidgetPool::Instance()->PopBall();
    if (!clone) return;
    Ref<Player> self(this);
    clone->InitForFaker(mGun.Get(), {1, 1}, GetNewBalllVelocity(a - 45), [self](NewBall* b) {
        if (self) self->GoNextFloor(b);
    });
    clone->transform().SetPosition(ball->transform().Position());
    clone->Shoot();
    mShootedBalls.emplace_back(clone);
}

void Player::DestroyAllBalls() {
    ++mVolley;
    mVolleyEnding = false;
    WidgetPool* pool = WidgetPool::Instance();
    for (auto* list : {&mBalls, &mShootedBalls, &mRecycleBalls}) {
        for (auto& b : *list)
            if (b) {
                engine::Tweens::KillAll(b->gameObject());
                pool->RecycleBall(b.Get());
            }
        list->clear();
    }
    if (mBall) engine::Tweens::KillAll(mBall.Get());
}

void Player::ClickSpeedUp() {
    UIControl* root = UIControl::gUIControl.Get();
    if (!root || root->mBallSpeed == 10) return;
    root->mBallSpeed = 10;
    for (auto& b : mShootedBalls)
        if (b) b->SetVelocity(b->Velocity() * 1.6f);
}

void Player::ShowSpeedUp() {
    if (mBtnSpeedUp) mBtnSpeedUp->DORestart();
}

void Player::CloseSpeedUp() {
    if (UIControl* root = UIControl::gUIControl.Get()) root->mBallSpeed = 8;
    if (mBtnSpeedUp) mBtnSpeedUp->DOPlayBackwards();
}

void Player::StarNewGame() {
    UIGame* game = Game();
    if (mBallsNumText && game) mBallsNumText->text = "x" + std::to_string(game->mCurrentBallsNum);
    if (mLine) mLine->SetActive(false);
    mPause = false;
    CloseSpeedUp();
    if (mBall) mBall->GetTransform().localPosition = {};
    if (mGun) mGun->GetTransform().localPosition = {};
}
