/*
 * Drives the main scene the way a player would, with back key presses, button presses and rewards,
 * and checks which dialogs, coins, texts and saved values result. SetUp loads the scene, so every
 * test starts on the home screen. Tests open dialogs through Root(), advance the game with Seconds
 * or Frames, and then read the state. Where a check follows a call with no time advanced in
 * between, it demands that the effect happens inside that call. The reward tests run their cases
 * in sequence on one coin balance, so each expected total builds on the one before it.
 */
#include <fstream>
#include <functional>

#include "core/data_setting.h"
#include "core/data_statistics.h"
#include "core/data_user.h"
#include "core/game_save_data.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/event_bus.h"
#include "engine/input.h"
#include "game/new_ball.h"
#include "game/speaker.h"
#include "game/widget_pool.h"
#include "services/rate_controller.h"
#include "support/main_scene_fixture.h"
#include "ui/ui_dialogs.h"
#include "ui/ui_more.h"

namespace {

using engine::GameObject;

struct ScreensTest : MainSceneTest {
    void SetUp() override {
        MainSceneTest::SetUp();
        LoadMain();
    }
    UIDialog* Top() { return Root().mCurrentTopDialog.Get(); }
    // Queues the key and then runs half a second of the game, so callers can check the outcome
    // straight away.
    void Back() {
        engine::Input::QueueKey(engine::Key::Back);
        Seconds(0.5);
    }
    // A file that does not exist yet fails to open and gives an empty string, so "no link opened"
    // needs no special case.
    std::string OpenedLinks() {
        std::ifstream in(dataDir + "/device/opened_links.txt");
        std::string all, line;
        while (std::getline(in, line)) all += line + "\n";
        return all;
    }
};

TEST_F(ScreensTest, TheBackKeyDoesWhatEachScreenSays) {
    // Home: the quit window; its back key closes it.
    Back();
    // A cast from null also gives null, so this fails both for the wrong dialog and for no dialog
    // at all.
    EXPECT_NE(dynamic_cast<UIQuitWindow*>(Top()), nullptr);
    Back();
    EXPECT_EQ(Top(), Root().uiHome.Get());
    // Home with the options open: the options close, the home screen does nothing.
    Root().ShowOption();
    Seconds(0.5);
    Back();
    EXPECT_EQ(Top(), Root().uiHome.Get());
    EXPECT_FALSE(Root().uiOption);
    // Game: pauses; the pause dialog closes on the key and play resumes.
    StartRun();
    Back();
    // ASSERT rather than EXPECT, because the next line dereferences the dialog and must not run
    // when it is missing.
    ASSERT_TRUE(Root().uiOption);
    // Pause and options share the uiOption slot; the title tells which of the two is showing.
    EXPECT_EQ(Root().uiOption->mTitle->text, "Pause");
    EXPECT_TRUE(ThePlayer().mPause);
    Back();
    EXPECT_FALSE(Root().uiOption);
    EXPECT_FALSE(ThePlayer().mPause);
    EXPECT_TRUE(Game().IsShow());
    // The continue and gift dialogs ignore it.
    Root().ShowContinue();
    Seconds(0.5);
    Back();
    EXPECT_TRUE(Root().uiContinue);
    Root().ShowGetGift(5);
    Seconds(0.5);
    Back();
    EXPECT_TRUE(Root().uiGetGift);
}

TEST_F(ScreensTest, QuittingSendsTheAppToTheBackWithoutEndingIt) {
    // The cast is unchecked and relies on the fixture having installed an AndroidHost.
    auto* host = static_cast<platform::AndroidHost*>(platform::GetJavaHost());
    Back();
    engine::GameObject* exit = Top()->gameObject()->Find("BtnExit");
    ASSERT_NE(exit, nullptr);
    exit->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(host->MoveToBackCount(), 1);
    EXPECT_FALSE(engine::Engine::QuitRequested());
}

TEST_F(ScreensTest, PauseWhileTheOptionsAreOpenDoesNothing) {
    Root().ShowOption();
    Seconds(0.5);
    // No time passes after this call: had it taken over the open dialog, the title or the continue
    // button would show it.
    Root().ShowPause();
    EXPECT_EQ(Root().uiOption->mTitle->text, "Options");
    EXPECT_FALSE(Root().uiOption->mContinueBtn->ActiveSelf());
}

TEST_F(ScreensTest, MusicOffSilencesTheMusicAtOnceSoundOnlySaves) {
    Speaker* speaker = Speaker::Instance();
    // Without music playing at the start, the silence checked below would prove nothing.
    ASSERT_TRUE(speaker->mMusic->IsPlaying());
    Root().ShowOption();
    Frames(2);
    Root().uiOption->ToggleMusic->SetIsOn(false);
    EXPECT_FALSE(speaker->mMusic->IsPlaying());
    EXPECT_FALSE(DataSetting::Instance()->GetGameMusic());
    Root().uiOption->ToggleSound->SetIsOn(false);
    EXPECT_FALSE(DataSetting::Instance()->GetGameSound());
    // Compares the whole stored text, so the key order and both values must match.
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":false,"music":false})");
}

TEST_F(ScreensTest, StarsRateGiveFiveCoinsAndOnlyFourOrFiveOpenTheStore) {
    struct Case {
        int star;
        bool store;
    };
    // The order matters: OpenedLinks reads the whole file and nothing here clears it, so a link
    // opened by the five-star case could still be found when three stars are checked.
    for (Case c : {Case{3, false}, Case{5, true}}) {
        SCOPED_TRACE(c.star);
        // Read anew for each case, since the first rating has already raised the balance by five.
        int coins = DataUser::Instance()->GetDataUser().coins;
        Root().ShowRate();
        Frames(2);
        // Stars count from 1 and the array from 0, so five stars press mStars[4].
        Root().uiRate->mStars[c.star - 1]->SetIsOn(true);
        EXPECT_EQ(DataUser::Instance()->GetDataUser().coins, coins + 5);
        EXPECT_TRUE(RateController::Instance()->saveData.isRated);
        EXPECT_EQ(OpenedLinks().find("market://details?id=com.torvane.volley") != std::string::npos,
                  c.store);
        Seconds(0.5);
        EXPECT_FALSE(Root().uiRate);
    }
}

TEST_F(ScreensTest, GiftsThatArriveWhileAGiftIsShownStillAddTheirCoins) {
    // Both events arrive with no frame between them, so the second finds the first gift's dialog
    // still up. The coins reach 5 + 5 = 10 while the text stays at "+5".
    engine::EventBus::Get().Broadcast("GET_GIFTS", 5);
    engine::EventBus::Get().Broadcast("GET_GIFTS", 5);
    EXPECT_EQ(DataUser::Instance()->GetDataUser().coins, 10);
    EXPECT_EQ(Root().uiGetGift->mTipsNum->text, "+5");
    int dialogs = 0;
    for (auto& child : Root().canvas->Children())
        dialogs += child->GetComponent<UITipGetGift>() != nullptr;
    EXPECT_EQ(dialogs, 1);
}

// Home and the more-games board show the coins, and every reward moves both counters in the
// same call that grants it: nothing waits for a frame to look again.
TEST_F(ScreensTest, HomeAndMoreCountTheCoinsAsEachRewardLands) {
    auto count = [](UIDialog* screen, const char* path) -> std::string {
        GameObject* o = screen ? screen->gameObject()->Find(path) : nullptr;
        return o ? o->GetComponent<engine::Text>()->text : "<none>";
    };
    auto home = [&] { return count(Root().uiHome.Get(), "Content/Coins/Count"); };
    auto more = [&] { return count(Root().uiMore.Get(), "Header/Coins/Count"); };
    DataUser::Instance()->AddCoins(7);
    EXPECT_EQ(home(), "7");
    Root().ShowMore();
    Seconds(0.5);
    ASSERT_TRUE(Root().uiMore);
    EXPECT_EQ(more(), "7");
    struct Case {
        const char* reward;
        std::function<void()> land;
        int coins;
    };
    // The totals run on from the 7 coins above: 7 + 5 = 12, + 40 = 52, + 5 = 57, - 30 = 27.
    // Reordering or inserting a case changes every total after it.
    const std::vector<Case> cases = {
        {"a video watched to the end", [] { engine::EventBus::Get().Broadcast("GET_GIFTS", 5); },
         12},
        {"an install reward collected", [this] { Root().ShowGetGift(40); }, 52},
        {"a rating",
         [this] {
             Root().ShowRate();
             Root().uiRate->StarMark(3);
         },
         57},
        {"a continue paid", [] { DataUser::Instance()->ReduceCoins(30); }, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        c.land();
        EXPECT_EQ(home(), std::to_string(c.coins));
        EXPECT_EQ(more(), std::to_string(c.coins));
        Seconds(0.5);
    }
}

// Over a lost run the heads-up display and the continue dialog show the coins. Each reward is
// one change: saved first, then told once, and both texts show it within the granting call.
TEST_F(ScreensTest, EachRewardIsSavedThenToldOnceToEveryCoinTextOfALostRun) {
    // These 30 coins are the base of the totals below: 35, 75, 80 and, after the continue takes
    // 30, 50.
    DataUser::Instance()->AddCoins(30);
    StartRun();
    Root().ShowContinue();
    Seconds(0.5);
    ASSERT_TRUE(Root().uiContinue);
    auto hud = [this] { return Game().mCoin->text; };
    auto dialog = [this] {
        GameObject* o = Root().uiContinue->gameObject()->Find("HaveCoins");
        return o ? o->GetComponent<engine::Text>()->text : "<none>";
    };
    std::vector<int> told, storedWhenTold;
    // Loads the save from inside the callback, so storedWhenTold holds what was stored at the
    // moment of telling. Telling before saving would leave the previous total there.
    int listener = DataUser::Instance()->AddCoinsListener([&](int coins) {
        told.push_back(coins);
        storedWhenTold.push_back(SaveStore().Load<DataUserSave>("DataUserSave")->coins);
    });
    struct Case {
        const char* reward;
        std::function<void()> land;
        int coins;
    };
    const std::vector<Case> cases = {
        {"a video watched to the end", [] { engine::EventBus::Get().Broadcast("GET_GIFTS", 5); },
         35},
        {"an install reward collected", [this] { Root().ShowGetGift(40); }, 75},
        {"a rating",
         [this] {
             Root().ShowRate();
             Root().uiRate->StarMark(2);
         },
         80},
        {"a continue paid", [this] { Game().GameContinue(); }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        told.clear(), storedWhenTold.clear();
        c.land();
        // Comparing the whole list also checks the count: a reward applied in two steps would
        // leave two entries.
        EXPECT_EQ(told, std::vector<int>{c.coins});
        EXPECT_EQ(storedWhenTold, std::vector<int>{c.coins});
        EXPECT_EQ(hud(), std::to_string(c.coins));
        EXPECT_EQ(dialog(), "You have " + std::to_string(c.coins));
        Seconds(0.5);
    }
    // The listener holds references to local vectors, so it has to go before they do.
    DataUser::Instance()->RemoveCoinsListener(listener);
}

TEST_F(ScreensTest, GivingUpWhileBallsSlideHomeLeavesThePoolWholeAndStartsNoFloor) {
    DataUser::Instance()->SetBallNum(6);
    StartRun();
    Game().mCurrentBallsNum = 6;
    ThePlayer().Shoot(90);
    // Run until the first balls have landed and are sliding.
    for (int i = 0; i < 600 && ThePlayer().mRecycleBalls.empty(); ++i) Frames(1);
    // The loop gives up after 600 frames; this stops the test if no ball was being recycled by
    // then.
    ASSERT_FALSE(ThePlayer().mRecycleBalls.empty());
    int floor = TheBoard().mCurrentFloorIndex;
    // No frame runs between giving up and starting again, so the new run begins while the old
    // balls are still on their way.
    Game().GameGiveUp();
    Game().startNewGame();
    // Leaves time for anything the old run still had pending to take effect before the checks.
    Seconds(4);
    EXPECT_EQ(TheBoard().mCurrentFloorIndex, 0)
        << "the new run is on its first floor (was " << floor << ")";
    std::vector<NewBall*> pooled;
    for (auto& b : WidgetPool::Instance()->balls) pooled.push_back(b.Get());
    // Sorting puts equal pointers side by side, which is the only place adjacent_find looks.
    std::sort(pooled.begin(), pooled.end());
    EXPECT_EQ(std::adjacent_find(pooled.begin(), pooled.end()), pooled.end())
        << "a ball is in the pool twice";
}

TEST_F(ScreensTest, ShowingTheGameCountsABattleButARetryDoesNot) {
    StartRun();
    EXPECT_EQ(DataStatistics::Instance()->playTimes(), 1);
    Root().ShowContinue();
    Seconds(0.5);
    // Retry starts over from the continue dialog, and the count must stay at the 1 that StartRun
    // produced.
    Root().uiContinue->Retry();
    Seconds(1);
    EXPECT_EQ(DataStatistics::Instance()->playTimes(), 1);
    EXPECT_FALSE(ThePlayer().mPause);
}

}  // namespace
