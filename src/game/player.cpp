#include "game/player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/bind.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/tween.h"
#include "game/board.h"
#include "game/game_hooks.h"
#include "game/new_ball.h"
#include "game/new_faker.h"
#include "game/speaker.h"
#include "game/widget_pool.h"

using engine::Ref;
using engine::Vec2;

namespace {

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

int Player::BallSpeed() const {
    int* speed = GameHooks::Read(GameHooks::Get().mBallSpeed);
    return speed ? *speed : 8;
}

int Player::BallsNum(int unwired) const {
    int* balls = GameHooks::Read(GameHooks::Get().mCurrentBallsNum);
    return balls ? *balls : unwired;
}

void Player::ShowBallsNum() {
    if (int* balls = GameHooks::Read(GameHooks::Get().mCurrentBallsNum); balls && mBallsNumText)
        mBallsNumText->text = "x" + std::to_string(*balls);
}

float Player::DragAngle() const {
    return std::atan2(endDragPosition.y - beginDragPosition.y,
                      endDragPosition.x - beginDragPosition.x) *
           kRadToDeg;
}

void Player::Update() {
    using engine::Input;
    LandStrays();
    bool touching = Input::TouchCount() > 0;
    engine::Touch touch = touching ? Input::GetTouch(0) : engine::Touch{};
    bool released = touching && touch.phase == engine::TouchPhase::Ended;
    // A page or dialog opened over the drag and took the finger: the aim is dropped, unfired.
    if (touching && touch.phase == engine::TouchPhase::Canceled) {
        if (mLine) mLine->SetActive(false);
        DrawLine({});
        beginDragPosition = endDragPosition = {};
        return;
    }

    if (!CanAim()) {
        if (released) beginDragPosition = endDragPosition = {};
        return;
    }
    // The release frame counts as the last frame of the drag, so its position is never lost.
    if (touching) {
        if (beginDragPosition == Vec2{}) beginDragPosition = touch.position;
        endDragPosition = touch.position;
        DrawLine({engine::Screen::ScreenToCanvas(beginDragPosition),
                  engine::Screen::ScreenToCanvas(endDragPosition)});
        if (DragIsLongEnough()) ReadyToShoot(DragAngle());
    }
    if (released) {
        if (mLine) mLine->SetActive(false);
        DrawLine({});
        if (DragIsLongEnough()) Shoot(DragAngle());
        beginDragPosition = endDragPosition = {};
    }
}

// A last guard: a ball that somehow got out of the field lands on the nearest point of the
// bottom line instead of flying forever and holding the volley open.
void Player::LandStrays() {
    if (mFieldMin == mFieldMax || mShootedBalls.empty()) return;
    engine::GameObject* field = gameObject()->Parent();
    Vec2 origin = field ? field->GetTransform().Position() : Vec2{};
    auto outside = [&](const auto& ball, Vec2& p) {
        if (!ball || !ball->gameObject()->ActiveSelf()) return false;
        p = ball->transform().Position() - origin;
        return p.x < mFieldMin.x || p.x > mFieldMax.x || p.y < mFieldMin.y || p.y > mFieldMax.y;
    };
    Vec2 p;
    // Landing changes the list, so it is copied, but only on the rare frame that needs it.
    if (std::none_of(mShootedBalls.begin(), mShootedBalls.end(),
                     [&](const auto& ball) { return outside(ball, p); }))
        return;
    auto strays = mShootedBalls;
    for (auto& ball : strays) {
        if (!outside(ball, p)) continue;
        engine::Log::Warning("Player: a ball left the field at (" + std::to_string(p.x) + ", " +
                             std::to_string(p.y) + "); landed at the bottom line");
        ball->transform().SetPosition(origin +
                                      Vec2{std::clamp(p.x, mFieldMin.x, mFieldMax.x), p.y});
        ball->LandNow();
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
    GameHooks::Call(GameHooks::Get().CloseDragGuide);
    int n = BallsNum(1);
    mTurn = Turn::Volley;
    ReadyPool(n);
    for (int i = 0; i < n; ++i) {
        NewBall* ball = WidgetPool::Instance()->PopBall();
        if (!ball) break;
        ball->InitForNormal(mGun.Get(), {1, 1}, GetBalllVelocity(angle), LandedCallback());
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
    float x = anchor ? anchor->transform().Position().x : ball->transform().Position().x;
    std::erase_if(mSlides, [](const Ref<engine::Tween>& t) { return !t || t->IsKilled(); });
    Ref<engine::Tween> slide = &engine::Tweens::MoveX(ball->gameObject(), x, 0.5f);
    mSlides.push_back(slide);
    StartCoroutine(SlideHome(Ref<NewBall>(ball), anchor, slide));
    // The last ball is in: nothing is in flight or queued, so no later landing can reach here
    // before the next volley.
    if (mShootedBalls.empty() && mBalls.empty())
        mEnding = StartCoroutine(EndOfVolley(anchor, x, mSlides.front()));
}

engine::Task Player::SlideHome(Ref<NewBall> ball, Ref<NewBall> anchor, Ref<engine::Tween> slide) {
    if (slide) co_await *slide;
    if (ball && ball != anchor) WidgetPool::Instance()->RecycleBall(ball.Get());
}

// Land, slide, move the launcher, advance the board and save: one turn's end, in order.
engine::Task Player::EndOfVolley(Ref<NewBall> anchor, float anchorX, Ref<engine::Tween> slide) {
    mTurn = Turn::Ending;
    // The volley is over when the first slide still running ends, as each ball's slide is.
    if (slide) co_await *slide;
    CloseSpeedUp();
    if (mBall) co_await engine::Tweens::MoveX(mBall.Get(), anchorX, 0.5f);
    if (anchor) WidgetPool::Instance()->RecycleBall(anchor.Get());
    mRecycleBalls.clear();
    ShowBallsNum();
    if (mGun && mBall) mGun->GetTransform().localPosition = mBall->GetTransform().localPosition;
    // The board's new floor, its move and the one save after it.
    if (Board* board = mBoard.Get()) co_await board->AdvanceFloor();
    ReadyPool(BallsNum(1));
    mTurn = Turn::Aiming;
}

void Player::PauseGame() {
    // Freezing twice would store the frozen zero as each ball's velocity: balls stopped for good.
    if (mPause) return;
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
    clone->InitForFaker(mGun.Get(), {1, 1}, GetNewBalllVelocity(a - 45), LandedCallback());
    clone->transform().SetPosition(ball->transform().Position());
    clone->Shoot();
    mShootedBalls.emplace_back(clone);
}

// A ball is cloned the first time it passes a clone pick-up and a clone is never cloned, so
// with one on the board a volley of n needs at most 2n balls.
void Player::ReadyPool(int n) {
    const Board* board = mBoard.Get();
    const bool clones = board && std::any_of(board->mFakerList.begin(), board->mFakerList.end(),
                                             [](const Ref<NewFaker>& f) {
                                                 return f && !f->gameObject()->IsDestroyed();
                                             });
    n = std::max(n, 0);
    const int most = clones ? 2 * n : n;
    if (WidgetPool* pool = WidgetPool::Instance()) pool->ReserveBalls(most);
    // The volley's lists too: a clone or a landing never grows one.
    mBalls.reserve(n);
    mShootedBalls.reserve(most);
    mRecycleBalls.reserve(1);
    mSlides.reserve(most);
}

// Bound through a lambda: std::function holds it in place, where a bound member function
// pointer would take a heap block for every clone made mid-volley.
Callback<NewBall*> Player::LandedCallback() {
    return engine::Bind(this, [this](NewBall* ball) { GoNextFloor(ball); });
}

void Player::DestroyAllBalls() {
    StopCoroutine(mEnding);
    mTurn = Turn::Aiming;
    mSlides.clear();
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
    int* speed = GameHooks::Read(GameHooks::Get().mBallSpeed);
    if (!speed || *speed == 10) return;
    *speed = 10;
    for (auto& b : mShootedBalls)
        if (b) b->SetVelocity(b->Velocity() * 1.6f);
}

void Player::ShowSpeedUp() {
    if (mBtnSpeedUp) mBtnSpeedUp->DORestart();
}

void Player::CloseSpeedUp() {
    if (int* speed = GameHooks::Read(GameHooks::Get().mBallSpeed)) *speed = 8;
    if (mBtnSpeedUp) mBtnSpeedUp->DOPlayBackwards();
}

void Player::StarNewGame() {
    StopCoroutine(mEnding);
    mTurn = Turn::Aiming;
    ShowBallsNum();
    if (mLine) mLine->SetActive(false);
    mPause = false;
    CloseSpeedUp();
    if (mBall) mBall->GetTransform().localPosition = {};
    if (mGun) mGun->GetTransform().localPosition = {};
    ReadyPool(BallsNum(1));
}
