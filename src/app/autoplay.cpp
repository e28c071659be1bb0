/*
 * Plays the game through the engine's input queue, as a finger and a back key would. One endless
 * coroutine, Play, looks at the state of the screens, chooses a branch by what is on top, and
 * awaits that branch's helper to its end before it looks again, so two sequences of input do not
 * overlap. Pages of the device come before the game's dialogs, and dialogs before aiming. Screens
 * can change or vanish during each wait, so objects are looked up again by name or checked again
 * before they are pressed. The counters turns and runs grow as input is queued, and turns also
 * sets when the pause tour is due.
 */
#include "app/autoplay.h"

#include <cmath>

#include "app/input_script.h"
#include "core/data_user.h"
#include "core/utils.h"
#include "engine/button.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "game/board.h"
#include "game/new_brick.h"
#include "game/player.h"
#include "platform/device_overlay.h"
#include "ui/ui_continue.h"
#include "ui/ui_control.h"
#include "ui/ui_game.h"
#include "ui/ui_home.h"
#include "ui/ui_tips.h"

namespace app {

namespace {

// What a curious player taps through now and then.
const std::vector<std::string> kTryContinueWhilePoor = {"UIContinue/BtnContinue",
                                                        "UITipNoStars/BtnClose"};
// Each entry relies on the dialog the one before it opened or closed, so the order matters. "back"
// is no object's name: Steps turns it into the back key.
const std::vector<std::string> kHomeTour = {
    "UIHome/Content/BtnOption", "UIOption/BtnClose",       "back",
    "UIQuitWindow/BtnCancel",   "UIHome/Content/BtnVideo", "UITipVideoOpen/BtnOK"};
const std::vector<std::string> kPauseTour = {"UIGame/BtnPause", "UIOption/BtnHowToPlay",
                                             "UITipGuide/BtnClose", "UIOption/BtnContinue"};

// Whether a finger on o's centre would press o (or a part of it), and not what covers it.
bool Uncovered(engine::GameObject* o) {
    const engine::Transform& t = o->GetTransform();
    engine::Rect r = t.LocalRect();
    // The middle of the local rectangle is used instead of the object's position, which depends on
    // the pivot. The ray may stop at a child, such as a button's label, so the walk up the parents
    // accepts a hit on any part of o. No hit at all counts as covered.
    engine::GameObject* hit =
        engine::EventSystem::Raycast(t.LocalToWorld({r.x + r.w / 2, r.y + r.h / 2}));
    for (; hit; hit = hit->Parent())
        if (hit == o) return true;
    return false;
}

// True means that a press and release were queued, not that the button has acted on them yet. Null
// gives false, so the result of a failed lookup can be passed straight in.
bool TapObject(engine::GameObject* o) {
    if (!o || !Uncovered(o)) return false;
    engine::Vec2 p = ScreenCentre(o);
    engine::Input::QueueDown(p);
    engine::Input::QueueUp(p);
    return true;
}

// The device's full-screen page on top, or null: the overlay's last open child that covers
// the screen (a banner strip does not).
engine::GameObject* TopDevicePage() {
    if (!platform::DeviceOverlay::IsFullScreenOpen()) return nullptr;
    engine::GameObject* layer = FindActiveByName("DeviceOverlay");
    if (!layer) return nullptr;
    const auto& pages = layer->Children();
    // Goes from the last child to the first to meet the topmost page first. A page whose upper
    // anchor stays below the parent's top is passed over, and so is one already destroyed but
    // still in the list.
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        engine::GameObject* page = it->get();
        const engine::Transform& t = page->GetTransform();
        if (!page->IsDestroyed() && page->ActiveSelf() && t.anchorMax.y >= 1) return page;
    }
    return nullptr;
}

bool Contains(const std::string& name, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (name.find(w) != std::string::npos) return true;
    return false;
}

// The page's active button whose name says it leaves (or, with skip, skips); null if none.
engine::GameObject* WayOut(engine::GameObject* o, bool skip) {
    // An inactive object ends the search of its whole branch, so a close button that a page has
    // yet to show is not found and the caller keeps waiting. The search is depth first, in child
    // order, and the words are matched with their case: "BtnSkip" is found only when skip is true.
    if (!o->ActiveSelf() || o->IsDestroyed()) return nullptr;
    const std::string& name = o->Name();
    if (name.rfind("Btn", 0) == 0 && o->GetComponent<engine::Button>() &&
        (skip ? Contains(name, {"Skip"}) : Contains(name, {"Close", "Back", "Cancel"})))
        return o;
    for (auto& child : o->Children())
        if (engine::GameObject* found = WayOut(child.get(), skip)) return found;
    return nullptr;
}

// How long a person looks at a page before leaving it, and how long one waits for a way out
// before taking the skip, then the back key.
constexpr double kLookSeconds = 1.0;
// Counted from when the page came on top: a skip is accepted after 12 seconds, the back key after
// twice that, 24.
constexpr double kPatienceSeconds = 12.0;

}  // namespace

bool AutoPlayer::Tap(const std::string& name) {
    if (platform::DeviceOverlay::IsFullScreenOpen()) return false;
    return TapObject(FindActiveByName(name));
}

// The name is taken by value because the coroutine outlives the full expression that may have
// built it. The caller must keep *tapped alive until the task ends, which awaiting it at once
// does.
engine::Task AutoPlayer::Press(std::string name, bool* tapped) {
    co_await engine::EndOfFrame();
    const bool done = Tap(name);
    if (tapped) *tapped = done;
}

engine::Task AutoPlayer::LeaveDevicePages() {
    engine::Ref<engine::GameObject> page;
    double since = engine::Time::unscaledTime;
    while (engine::GameObject* top = TopDevicePage()) {
        // The clock restarts for each new page, so a second page opened by the first gets its own
        // look and patience.
        if (top != page.Get()) page = top, since = engine::Time::unscaledTime;
        const double waited = engine::Time::unscaledTime - since;
        co_await engine::EndOfFrame();
        // The page may have closed or changed during the wait. Until this test passes, top is only
        // compared and not dereferenced, since it may point to an object that is gone.
        if (top != TopDevicePage()) continue;
        engine::GameObject* out = nullptr;
        if (waited >= kLookSeconds) out = WayOut(top, false);
        if (!out && waited >= kPatienceSeconds) out = WayOut(top, true);
        // With a close button that appears after 5 seconds, the tap comes at the next check after
        // that. If the page stays, its clock runs on and the tap is tried again after 0.6 seconds.
        // A way out that is found but covered fails here and leads to the shorter wait, or to the
        // back key once 24 seconds have passed.
        if (out && TapObject(out)) {
            co_await engine::WaitForSeconds(0.6);
        } else if (waited >= 2 * kPatienceSeconds) {
            engine::Input::QueueKey(engine::Key::Back);
            co_await engine::WaitForSeconds(0.6);
        } else {
            co_await engine::WaitForSeconds(0.25);
        }
    }
}

void AutoPlayer::Start() { StartCoroutine(Play()); }

engine::Task AutoPlayer::Steps(std::vector<std::string> steps) {
    for (const std::string& step : steps) {
        // An ad may come with any dialog: leave it first, then go on where the tour was.
        co_await LeaveDevicePages();
        if (step == "back") {
            co_await engine::EndOfFrame();
            // A page may have opened since LeaveDevicePages returned, and the key would go to it;
            // the step is dropped instead.
            if (platform::DeviceOverlay::IsFullScreenOpen()) continue;
            engine::Input::QueueKey(engine::Key::Back);
        } else {
            bool tapped = false;
            co_await Press(step, &tapped);
            // A missing or covered button skips the wait for the animation, so a tour whose dialog
            // did not open runs through its remaining names quickly.
            if (!tapped) continue;
        }
        co_await engine::WaitForSeconds(0.6);  // let the dialogs animate
    }
}

engine::Task AutoPlayer::Shoot(engine::Vec2 from, engine::Vec2 to) {
    using engine::Input;
    co_await engine::EndOfFrame();
    if (platform::DeviceOverlay::IsFullScreenOpen()) co_return;
    Input::QueueDown(from);
    const double start = engine::Time::unscaledTime;
    for (;;) {
        co_await engine::NextFrame();
        // Share of the 0.12 seconds that has passed. At 60 frames a second that gives about seven
        // moves before t reaches 1. Unscaled time keeps the drag the same length when the game is
        // slowed or paused.
        double t = (engine::Time::unscaledTime - start) / 0.12;
        if (t >= 1) break;
        Input::QueueMove(engine::Vec2::Lerp(from, to, static_cast<float>(t)));
    }
    // A slow frame can end the loop before any move was sent, so the exact end point is always
    // queued before the release.
    Input::QueueMove(to);
    Input::QueueUp(to);
    ++turns;
    co_await engine::WaitForSeconds(0.3);
}

engine::Task AutoPlayer::Play() {
    bool toured = false;
    int lastTourTurn = -1;
    int lost = 0;
    for (;;) {
        // Gives up a frame at the top of each pass; without it the branches that continue at once
        // would spin and freeze the game.
        co_await engine::NextFrame();
        UIControl* root = UIControl::gUIControl.Get();
        if (!root) continue;
        UIGame* game = root->uiGame.Get();
        // Reads the floor from the score label; text that is not a number counts as 0, and the
        // best value never drops.
        if (game && game->mScore)
            bestFloor = std::max(bestFloor, Utils::ParserInt(game->mScore->text, 0));
        if (TopDevicePage()) {
            co_await LeaveDevicePages();
            continue;
        }
        UIDialog* top = root->mCurrentTopDialog.Get();
        bool tapped = false;

        // Tested before the general dialog branch, which would merely close it. With no dialog on
        // top, the casts give null and fall through.
        if (dynamic_cast<UIContinue*>(top)) {
            if (DataUser::Instance()->GetDataUser().coins < UIContinue::kContinueCost) {
                // Tries to continue anyway once, sees it cannot, closes the tip, then retries or,
                // every other time, goes home (where the interstitials are).
                co_await Steps(kTryContinueWhilePoor);
                // The first loss is retried, the second goes home, the third is retried again. A
                // retry counts as a run here; after going home, the run is counted when play is
                // pressed.
                if (++lost % 2 == 0) {
                    co_await Press("UIContinue/BtnHome");
                } else {
                    co_await Press("UIContinue/BtnRetry", &tapped);
                    if (tapped) ++runs;
                }
            } else {
                co_await Press("UIContinue/BtnContinue");
            }
            co_await engine::WaitForSeconds(0.6);
        } else if (dynamic_cast<UIFloatDialog*>(top)) {
            // Anything else that popped up (a rating prompt, a tip): close it.
            const std::string name = top->gameObject()->Name();
            // The name was copied beforehand, since the dialog may be destroyed during these
            // waits.
            co_await Press(name + "/BtnClose", &tapped);
            if (!tapped) co_await Press(name + "/BtnOK", &tapped);
            // The key is the last resort, and is held back while a device page is open because it
            // would act on that page.
            if (!tapped && !platform::DeviceOverlay::IsFullScreenOpen())
                engine::Input::QueueKey(engine::Key::Back);
            co_await engine::WaitForSeconds(0.6);
        } else if (root->uiHome && root->uiHome->IsShow() && top == root->uiHome.Get()) {
            if (!toured) {
                toured = true;
                co_await Steps(kHomeTour);
                continue;
            }
            co_await Press("UIHome/Content/BtnPlay", &tapped);
            if (tapped) ++runs;
            // Reset whether or not play was pressed, so the next pass on the home screen begins
            // with the tour again.
            toured = false;
            co_await engine::WaitForSeconds(1.2);
        } else if (game && game->IsShow() && top == game && game->mPlayer &&
                   game->mPlayer->CanAim()) {
            // After shot 12 the tour runs once; turns is still 12 when play comes back here, and
            // lastTourTurn keeps it from repeating until shot 24.
            if (turns > 0 && turns % 12 == 0 && lastTourTurn != turns) {
                lastTourTurn = turns;
                co_await Steps(kPauseTour);
                continue;
            }
            engine::Vec2 from, to;
            PickAim(from, to);
            co_await Shoot(from, to);
        }
    }
}

// Needs a live game and player, which Play checks just before the call with no wait in between.
void AutoPlayer::PickAim(engine::Vec2& from, engine::Vec2& to) const {
    UIGame* game = UIControl::gUIControl->uiGame.Get();
    Player* player = game->mPlayer.Get();
    engine::Vec2 gun = player->mGun->GetTransform().Position();
    // Pick a live brick, the way a player picks what to hit; else a random direction.
    std::vector<engine::Vec2> targets;
    if (Board* board = game->mBoard.Get())
        for (auto& row : board->mBrickList)
            for (auto& brick : row)
                if (brick && !brick->gameObject()->IsDestroyed())
                    targets.push_back(brick->transform().Position());
    float angle;
    if (!targets.empty()) {
        engine::Vec2 t = targets[Utils::GetRandomInt(static_cast<int>(targets.size()))];
        // The factor turns radians into degrees, and the random part adds -10 to 10 of them: a
        // brick up and to the right at 45 degrees is aimed at between 35 and 55. With no brick
        // left, the angle is drawn from 30 to 150. Either result is then clamped to what the
        // launcher allows.
        angle = std::atan2(t.y - gun.y, t.x - gun.x) * 57.29578f + (Utils::GetRandomInt(21) - 10);
    } else {
        angle = 30.f + Utils::GetRandomInt(121);
    }
    angle = Player::ClampAngle(angle);
    float r = angle / 57.29578f;
    // The drag starts 300 canvas units above the gun but keeps the angle measured from the gun.
    // Its length is 200 canvas units turned into screen pixels, so at a scale of 0.5 it is 100
    // pixels long.
    from = engine::Screen::CanvasToScreen(gun + engine::Vec2{0, 300});
    to = from + engine::Vec2{std::cos(r), std::sin(r)} * (200 * engine::Screen::Scale());
}

// Objects that do not exist yet, or no longer do, are reported as 0, so this can be called at any
// point of a run.
std::string AutoPlayer::Summary() const {
    UIControl* root = UIControl::gUIControl.Get();
    int balls = root && root->uiGame ? root->uiGame->mCurrentBallsNum : 0;
    int coins = DataUser::Instance() ? DataUser::Instance()->GetDataUser().coins : 0;
    return "autoplay: turns=" + std::to_string(turns) + " runs=" + std::to_string(runs) +
           " best_floor=" + std::to_string(bestFloor) + " balls=" + std::to_string(balls) +
           " coins=" + std::to_string(coins);
}

}  // namespace app
