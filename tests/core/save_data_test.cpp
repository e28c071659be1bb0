/*
 * Pins the exact text the saved records take in the preference store, and how they are read back
 * when whole, damaged or missing. A test plants text under a key or changes a record, calls a
 * singleton's Instance(), which loads its record on creation, and then checks the members in
 * memory, the stored JSON or both. Relaunch() stands wherever a live singleton must give way to a
 * fresh load. The last two tests turn to the singletons themselves: creation on first use, refusal
 * after destruction, and instances already placed in the scene.
 */
#include <memory>

#include "core/data_setting.h"
#include "core/data_statistics.h"
#include "core/data_user.h"
#include "core/game_save_data.h"
#include "engine/log.h"
#include "support/store_fixture.h"

namespace {

using SaveDataTest = StoreTest;

// Instance() is called here for its side effect: creating a singleton that finds no record saves
// the defaults at once. The checkpoint has its own key, which launching does not write, so it
// stays missing and reads as 0.
TEST_F(SaveDataTest, FirstLaunchWritesTheDefaultRecords) {
    DataUser::Instance();
    DataSetting::Instance();
    DataStatistics::Instance();
    // Whole strings are compared, so the order and spelling of the members are fixed too.
    EXPECT_EQ(Stored("DataUserSave"), R"({"coins":0,"bestScore":0,"ballNum":1,"boardList":[]})");
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":true,"music":true})");
    EXPECT_EQ(Stored("DataStatistics"), R"({"isRated":false,"playtimes":0,"wintimes":0})");
    EXPECT_EQ(Stored("CheckPoint"), "<missing>");
    EXPECT_EQ(DataUser::Instance()->GetCheckPoint(), 0);
}

TEST_F(SaveDataTest, ScalarsAndMissingKeysLoadAsDefaults) {
    GameSaveData& store = SaveStore();
    store.Save("CheckPoint", 0);
    EXPECT_EQ(Stored("CheckPoint"), "0");
    EXPECT_EQ(store.Load<int>("CheckPoint"), 0);
    store.Save("CheckPoint", 12);
    EXPECT_EQ(store.Load<int>("CheckPoint"), 12);
    store.Save("lastDT", std::string("2026-12-22 10:00:00"));
    // A string is stored as JSON, quotes included, not as bare text.
    EXPECT_EQ(Stored("lastDT"), R"("2026-12-22 10:00:00")");
    // A missing int loads as 0, but a missing record or string loads as no value, so a caller
    // cannot tell an absent counter from a stored zero.
    EXPECT_EQ(store.Load<int>("AddBallShowTimes"), 0);
    EXPECT_FALSE(store.Load<DataUserSave>("nothing here").has_value());
    EXPECT_FALSE(store.Load<std::string>("nothing here").has_value());
    EXPECT_TRUE(store.Exist("lastDT"));
    EXPECT_EQ(store.GetData("missing"), "");
}

// These texts are not JSON at all: a bad key, a value cut off, an array never closed. No member
// can be rescued, so the full defaults replace them, unlike the member-by-member reading tested
// next.
TEST_F(SaveDataTest, UnreadableRecordsFallBackToDefaultsSavedOverThem) {
    engine::Prefs()->SetString("DataUserSave", "{not json");
    engine::Prefs()->SetString("DataSettingSave", R"({"sound":)");
    engine::Prefs()->SetString("DataStatistics", "[1,2");
    // Must exist before the Instance() calls, since the loading and its log lines happen inside
    // them.
    engine::LogCapture log;
    DataUser::Instance();
    DataSetting::Instance();
    DataStatistics::Instance();
    EXPECT_EQ(Stored("DataUserSave"), R"({"coins":0,"bestScore":0,"ballNum":1,"boardList":[]})");
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":true,"music":true})");
    EXPECT_EQ(Stored("DataStatistics"), R"({"isRated":false,"playtimes":0,"wintimes":0})");
    EXPECT_TRUE(log.Contains("InitData exception = "));
}

// Here the text parses, and each member is read on its own. With "coins":"5" the string is refused
// and coins becomes 0, while bestScore 40, ballNum 3 and the one row are kept.
TEST_F(SaveDataTest, NearMissTypesCostOnlyTheirOwnMember) {
    struct Case {
        const char* stored;
        int coins, bestScore, ballNum;
        size_t floors;
        const char* warned;  // a member named in a warning, or "" for none
        int warnings = 0;    // one for each member that could not be read
    };
    // A float with a whole value passes (5.0 gives 5), but 9.5 does not, nor does true for
    // ballNum, which falls back to 1. One bad cell, as in [1,"x"], costs the whole board list.
    // That case expects two warnings because coins fails in it as well. A record of plain null
    // gives the defaults without a warning.
    const Case cases[] = {
        {R"({"coins":5.0,"bestScore":40,"ballNum":3,"boardList":[[1,0,0,0,0,0,0]]})", 5, 40, 3, 1,
         ""},
        {R"({"coins":"5","bestScore":40,"ballNum":3,"boardList":[[1,0,0,0,0,0,0]]})", 0, 40, 3, 1,
         "coins", 1},
        {R"({"coins":9,"bestScore":40,"ballNum":true,"boardList":[[1,0,0,0,0,0,0]]})", 9, 40, 1, 1,
         "ballNum", 1},
        {R"({"coins":9,"bestScore":40,"ballNum":3,"boardList":null})", 9, 40, 3, 0, "boardList", 1},
        {R"({"coins":9.5,"bestScore":40,"ballNum":3,"boardList":[[1,"x"]]})", 0, 40, 3, 0,
         "boardList", 2},
        {"null", 0, 0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Drops the singleton of the case before, which would otherwise still hold its own record
        // and not read the text planted below.
        Relaunch();
        engine::Prefs()->SetString("DataUserSave", c.stored);
        engine::LogCapture log;
        const DataUserSave& save = DataUser::Instance()->GetDataUser();
        EXPECT_EQ(save.coins, c.coins);
        EXPECT_EQ(save.bestScore, c.bestScore);
        EXPECT_EQ(save.ballNum, c.ballNum);
        // boardList is dereferenced without a check: even a stored null must give an empty list,
        // not a null pointer.
        EXPECT_EQ(save.boardList->size(), c.floors);
        EXPECT_FALSE(log.Contains("unreadable")) << "the record as a whole was read";
        if (*c.warned) {
            EXPECT_TRUE(log.Contains(std::string("stored member ") + c.warned + ":"));
            EXPECT_EQ(log.Count("stored member"), c.warnings);
        } else {
            EXPECT_FALSE(log.Contains("stored member"));
        }
        // What was kept is saved back, so the coins and best score outlive the damage.
        Relaunch();
        EXPECT_EQ(DataUser::Instance()->GetDataUser().bestScore, c.bestScore);
    }
}

// Valid checkpoints run from 0 to 9999. The cases sit on both edges: 9999 is read as it is, while
// 10000 and -1 give 0 with a warning.
TEST_F(SaveDataTest, ACheckpointOutOfRangeReadsAsZero) {
    struct Case {
        const char* stored;
        int read;
        bool warned;
    };
    for (Case c : {Case{"0", 0, false}, Case{"9999", 9999, false}, Case{"10000", 0, true},
                   Case{"-1", 0, true}, Case{"2147483647", 0, true}, Case{"-2147483648", 0, true},
                   Case{"12.0", 12, false}}) {
        SCOPED_TRACE(c.stored);
        // No relaunch is needed between cases: GetCheckPoint() returns the newly planted value
        // from the same singleton.
        engine::Prefs()->SetString("CheckPoint", c.stored);
        engine::LogCapture log;
        EXPECT_EQ(DataUser::Instance()->GetCheckPoint(), c.read);
        EXPECT_EQ(log.Contains("out of range"), c.warned);
    }
}

TEST_F(SaveDataTest, RecordsSurviveARelaunchAndMissingMembersKeepDefaults) {
    // bestScore and ballNum are absent and "extra" is unknown, as in a record with a different set
    // of members.
    engine::Prefs()->SetString("DataUserSave",
                               R"({"coins":31,"boardList":[[1,0,2,0,0,0,0]],"extra":5})");
    DataUser* user = DataUser::Instance();
    EXPECT_EQ(user->GetDataUser().coins, 31);
    EXPECT_EQ(user->GetDataUser().ballNum, 1);
    user->AddCoins(2);
    user->SetBestScore(7);
    user->SetBestScore(3);  // lower: kept, but still saved
    user->SetCheckPoint(5);
    Relaunch();
    user = DataUser::Instance();
    // Coins are 31 + 2 = 33 and the best score stays 7. "extra" is gone, because a save writes the
    // known members and does not carry others over.
    EXPECT_EQ(Stored("DataUserSave"),
              R"({"coins":33,"bestScore":7,"ballNum":1,"boardList":[[1,0,2,0,0,0,0]]})");
    EXPECT_EQ(user->GetCheckPoint(), 5);
}

// SetBoardList() keeps the caller's pointer instead of copying the rows, and ClearData() empties
// that same list in place. Code that needs its rows after a clear must copy them first.
TEST_F(SaveDataTest, TheBoardListIsSharedSoClearingEmptiesTheBoardsRowsToo) {
    DataUser* user = DataUser::Instance();
    auto rows = std::make_shared<BoardRows>(BoardRows{{1, 2, 0, 0, 0, 0, 0}});
    user->SetBoardList(rows);
    rows->push_back({0, 0, 0, 3, 0, 0, 0});  // a later change by the board...
    user->SetBallNum(4);                     // ...is in the next save
    EXPECT_EQ(
        Stored("DataUserSave"),
        R"({"coins":0,"bestScore":0,"ballNum":4,"boardList":[[1,2,0,0,0,0,0],[0,0,0,3,0,0,0]]})");
    user->ClearData();
    EXPECT_TRUE(rows->empty());
    EXPECT_EQ(user->GetDataUser().ballNum, 1);
}

// The two questions are asked at different moments: IsFirstPlay() holds before the first
// StartBattle(), but IsFirstWin() holds after the first WinBattle() and ends with the second.
TEST_F(SaveDataTest, StatisticsCountGamesAndFirstWin) {
    DataStatistics* stats = DataStatistics::Instance();
    EXPECT_TRUE(stats->IsFirstPlay());
    stats->StartBattle();
    EXPECT_FALSE(stats->IsFirstPlay());
    EXPECT_FALSE(stats->IsFirstWin());
    stats->WinBattle();
    EXPECT_TRUE(stats->IsFirstWin());
    stats->WinBattle();
    EXPECT_FALSE(stats->IsFirstWin());
    stats->SetRated();
    EXPECT_EQ(Stored("DataStatistics"), R"({"isRated":true,"playtimes":1,"wintimes":2})");
}

TEST_F(SaveDataTest, SingletonIsCreatedOnceAndNeverAgainAfterItIsDestroyed) {
    engine::LogCapture log;
    DataSetting* setting = DataSetting::Instance();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->gameObject()->Name(), "(singleton) DataSetting");
    EXPECT_EQ(DataSetting::Instance(), setting);
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":true,"music":true})");  // loaded on creation
    engine::Destroy(setting->gameObject());
    // Lets the destruction take effect before Instance() is asked again.
    Frames(1);
    // From here on Instance() gives null, so code that may run during shutdown has to check the
    // result.
    EXPECT_EQ(DataSetting::Instance(), nullptr);
    EXPECT_EQ(DataSetting::Instance(), nullptr);
    EXPECT_EQ(log.Count("[Singleton] Instance 'DataSetting' already destroyed on application quit. "
                        "Won't create again - returning null."),
              2);
    EXPECT_NE(DataUser::Instance(), nullptr);  // other types are unaffected
}

TEST_F(SaveDataTest, SingletonPlacedInTheSceneIsFoundAndDuplicatesAreReported) {
    engine::LogCapture log;
    // Added before the first Instance() call, so the lookup finds this component and creates no
    // object of its own.
    auto* placed = engine::GameObject::Create("Managers")->AddComponent<DataStatistics>();
    EXPECT_EQ(DataStatistics::Instance(), placed);
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: Managers"));
    // Forgets the remembered instance but leaves its object in the scene. The next Instance() call
    // therefore searches again, meets two components, reports them and still returns the first.
    ResetSingletons();
    engine::GameObject::Create("Second")->AddComponent<DataStatistics>();
    EXPECT_EQ(DataStatistics::Instance(), placed);
    EXPECT_TRUE(
        log.Contains("[Singleton] Something went really wrong  - there should never be more "
                     "than 1 singleton! Reopenning the scene might fix it."));
}

}  // namespace
