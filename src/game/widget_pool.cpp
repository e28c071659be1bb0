/*
 * Lends out balls and break effects and takes them back inactive, making new ones only when the
 * lists run dry. Balls come home through RecycleBall, called from outside, while a popped effect
 * is tied to a timer here that returns it to the list it came from. Two ball stores feed PopBall:
 * the recycled list first, then the reserved spares.
 */
#include "game/widget_pool.h"

#include <algorithm>

#include "core/do_wait_for.h"
#include "engine/templates.h"
#include "game/new_ball.h"

namespace {
const char* kBrickEffect = "Prefabs/ef_hit_blockbreak";
const char* kAddBallEffect = "Prefabs/ef_hit_addballbreak";
const char* kAddCoinEffect = "Prefabs/ef_hit_addcoinbreak";
}  // namespace

void WidgetPool::Init() {
    for (int i = 0; i < 50; ++i)
        if (NewBall* b = NewBall::Creat()) balls.emplace_back(b);
    // Counted from the list, not as a flat 50, because a creation that gave null added no entry.
    mBallsMade += balls.size();
    auto fill = [](std::vector<engine::Ref<engine::GameObject>>& list, const char* path, int n) {
        for (int i = 0; i < n; ++i)
            if (engine::GameObject* o = engine::Templates::Instantiate(path)) list.emplace_back(o);
    };
    fill(brickBreakEffects, kBrickEffect, 10);
    fill(addBallBreakEffects, kAddBallEffect, 5);
    fill(addCoinBreakEffects, kAddCoinEffect, 5);
    InactiveAllObj();
}

// Reaches only what lies in the lists: balls and effects that are popped at the time keep their
// state, and the spares need nothing as their holder is inactive.
void WidgetPool::InactiveAllObj() {
    for (auto& b : balls)
        if (b) b->gameObject()->SetActive(false);
    for (auto* list : {&brickBreakEffects, &addBallBreakEffects, &addCoinBreakEffects})
        for (auto& o : *list)
            if (o) o->SetActive(false);
}

void WidgetPool::ReserveBalls(int count) {
    // Balls out in play do not count as ready. With 50 made and 20 of them out, ReserveBalls(80)
    // finds 30 ready and makes 50 more, so mBallsMade becomes 100 and the recycled list gets room
    // for 100.
    int missing = count - BallsReady();
    if (missing <= 0) return;
    if (!mSpareHolder) {
        mSpareHolder = engine::GameObject::Create("SpareBalls", gameObject());
        // Must come before the first spare is built under the holder, or the spares would wake at
        // once.
        mSpareHolder->SetActive(false);
    }
    mSpareBalls.reserve(mSpareBalls.size() + missing);
    for (; missing > 0; --missing)
        if (auto* b = engine::Instantiate<NewBall>("Prefabs/NewBall", mSpareHolder.Get())) {
            mSpareBalls.emplace_back(b);
            ++mBallsMade;
        }
    // Room for every ball to come back at once, so a landing never grows the list.
    balls.reserve(mBallsMade);
}

int WidgetPool::BallsReady() const {
    int n = 0;
    // Counts live references, not list sizes, since an entry whose ball is gone is one PopBall
    // would skip.
    for (auto* list : {&balls, &mSpareBalls})
        for (auto& b : *list) n += b ? 1 : 0;
    return n;
}

NewBall* WidgetPool::PopBall() {
    NewBall* ball = nullptr;
    // Taken from the front while returns go to the back, so the ball that has rested longest flies
    // first. Empty references are dropped on the way.
    while (!ball && !balls.empty()) {
        ball = balls.front().Get();
        balls.erase(balls.begin());
    }
    while (!ball && !mSpareBalls.empty()) {
        ball = mSpareBalls.back().Get();
        mSpareBalls.pop_back();
        // Out onto the scene's top level, where a new ball would be made: it wakes and gets
        // its body just as one would.
        if (ball) ball->gameObject()->SetParent(nullptr);
    }
    if (!ball && (ball = NewBall::Creat())) ++mBallsMade;
    if (!ball) return nullptr;
    if (!ball->gameObject()->ActiveSelf()) ball->gameObject()->SetActive(true);
    return ball;
}

void WidgetPool::RecycleBall(NewBall* ball) {
    // The deactivation at the end also runs for a ball that is already listed.
    if (!ball) return;
    // A ball handed back twice would later fly in two volleys at once.
    if (std::find(balls.begin(), balls.end(), engine::Ref<NewBall>(ball)) == balls.end())
        balls.emplace_back(ball);
    ball->gameObject()->SetActive(false);
}

engine::GameObject* WidgetPool::PopEffect(std::vector<engine::Ref<engine::GameObject>>& list,
                                          const std::string& path) {
    engine::GameObject* effect = nullptr;
    while (!effect && !list.empty()) {
        effect = list.front().Get();
        list.erase(list.begin());
    }
    if (!effect) effect = engine::Templates::Instantiate(path);
    if (!effect) return nullptr;
    if (!effect->ActiveSelf()) effect->SetActive(true);
    engine::Ref<engine::GameObject> ref(effect);
    // The stored list pointer stays valid while effects come and go, because it points at a member
    // vector of the pool, not at an element. Recycle needs it to know which kind the effect is.
    mEffectsInUse.push_back({ref, &list});
    StartCoroutine(DoWaitFor(4.f, [this, ref] { Recycle(ref); }));
    return effect;
}

// Once per pop: a recalled effect is not put back a second time when its timer ends.
void WidgetPool::Recycle(const engine::Ref<engine::GameObject>& effect) {
    auto it = std::find_if(mEffectsInUse.begin(), mEffectsInUse.end(),
                           [&](const EffectInUse& e) { return e.effect == effect; });
    if (it == mEffectsInUse.end()) return;
    // Read before the erase, which invalidates the iterator. The entry goes even when the effect
    // itself no longer exists; then nothing is put back.
    std::vector<engine::Ref<engine::GameObject>>* list = it->list;
    mEffectsInUse.erase(it);
    if (!effect) return;
    list->push_back(effect);
    effect->SetActive(false);
}

void WidgetPool::RecallEffects() {
    // A copy, because Recycle erases from mEffectsInUse and would break a loop over it, along with
    // the reference it was passed.
    auto inUse = mEffectsInUse;
    for (auto& e : inUse) Recycle(e.effect);
}

engine::GameObject* WidgetPool::PopBrickBreakEffect() {
    return PopEffect(brickBreakEffects, kBrickEffect);
}
engine::GameObject* WidgetPool::PopAddBallBreakEffect() {
    return PopEffect(addBallBreakEffects, kAddBallEffect);
}
engine::GameObject* WidgetPool::PopAddCoinBreakEffect() {
    return PopEffect(addCoinBreakEffects, kAddCoinEffect);
}
