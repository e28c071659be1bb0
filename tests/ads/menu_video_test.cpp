// The menu-switch video's clock on its own, on a clock the test drives.
#include "ads/menu_video.h"

#include "core/game_save_data.h"
#include "support/store_fixture.h"

namespace {

// Drives MenuVideo with a settable clock and checks when a menu switch or a return from the
// background may show a video. TakeTurn weighs the configuration, the saved lastDT stamp and
// whether a video is ready, and saves a new stamp when it grants the turn. The pause check rests
// on the time noted by OnPause instead, so OnPause has to come first.
struct MenuVideoClockTest : StoreTest {
    std::shared_ptr<AdConfig> conf = std::make_shared<AdConfig>();
    MenuVideo menu{conf};
    MenuVideo::LocalTime base = std::chrono::system_clock::from_time_t(1798099200);
    MenuVideo::LocalTime now = base;

    void SetUp() override {
        StoreTest::SetUp();
        menu.clock = [this] { return now; };
    }
    // Minutes count from base, not from the last call, so a later row may set the clock back.
    void At(int minute) { now = base + std::chrono::minutes(minute); }
};

TEST_F(MenuVideoClockTest, ATurnComesMoreThanTheIntervalAfterTheLastVideo) {
    struct Case {
        const char* what;
        int interval;
        // Empty means no stamp at all, which differs from 0, a stamp at the base time.
        std::optional<int> savedAt;  // minute of the saved stamp
        int at;
        bool videoWanted, ready;
        bool turn;
    };
    for (const Case& c : std::vector<Case>{
             {"never shown", 5, std::nullopt, 0, true, true, true},
             {"6 minutes after", 5, 0, 6, true, true, true},
             {"exactly the interval is not more", 5, 0, 5, true, true, false},
             {"too soon", 5, 0, 3, true, true, false},
             {"videos not wanted", 5, std::nullopt, 0, false, true, false},
             {"nothing loaded", 5, std::nullopt, 0, true, false, false},
         }) {
        const std::string saved =
            c.savedAt ? MenuVideo::FormatLocalTime(base + std::chrono::minutes(*c.savedAt)) : "";
        SaveStore().Save("lastDT", saved);  // an empty stamp counts as none
        // Clears the time an earlier row left in memory, so that the saved stamp decides.
        menu.lastDT = MenuVideo::LocalTime::min();
        conf->menuVideoInterval = c.interval;
        conf->showVideo = c.videoWanted;
        At(c.at);
        EXPECT_EQ(menu.TakeTurn([&] { return c.ready; }), c.turn) << c.what;
        EXPECT_EQ(SaveStore().Load<std::string>("lastDT").value_or("<missing>"),
                  c.turn ? MenuVideo::FormatLocalTime(now) : saved)
            << c.what << ": a turn saves its stamp, no turn leaves it";
    }
    // The last row left videos wanted and no stamp, so with a ready video only the missing
    // configuration can refuse this turn.
    conf.reset();
    EXPECT_FALSE(menu.TakeTurn([] { return true; })) << "no configuration";
}

TEST_F(MenuVideoClockTest, AResumeIsDueAfterTheIntervalInTheBackground) {
    struct Case {
        int interval, pausedAt, resumedAt;
        bool due;
    };
    // Here the exact interval is enough: away from 0 to 5 with an interval of 5 is due, while
    // TakeTurn refuses the same 5 minutes. An interval of 0 is due at once.
    for (const Case& c :
         std::vector<Case>{{5, 0, 5, true}, {5, 0, 4, false}, {0, 3, 3, true}, {10, 0, 30, true}}) {
        conf->menuVideoInterval = c.interval;
        At(c.pausedAt);
        menu.OnPause();
        At(c.resumedAt);
        EXPECT_EQ(menu.IsDueAfterPause(), c.due)
            << "interval " << c.interval << ", away " << c.resumedAt - c.pausedAt;
    }
}

TEST_F(MenuVideoClockTest, StampsReadBackAndUnreadableOnesCountAsNone) {
    MenuVideo::LocalTime read = MenuVideo::LocalTime::min();
    ASSERT_TRUE(MenuVideo::ParseLocalTime(MenuVideo::FormatLocalTime(base), read));
    EXPECT_EQ(read, base);
    // The last text has the shape of a date but an impossible month and day. A failed parse must
    // leave the output untouched, as callers may hold a default there.
    for (const char* bad : {"", "yesterday", "2026-13-45"}) {
        MenuVideo::LocalTime untouched = MenuVideo::LocalTime::min();
        EXPECT_FALSE(MenuVideo::ParseLocalTime(bad, untouched)) << bad;
        EXPECT_EQ(untouched, MenuVideo::LocalTime::min()) << bad;
    }
    SaveStore().Save("lastDT", std::string("not a time"));
    EXPECT_EQ(menu.LastShown(), MenuVideo::LocalTime::min());
    // Subtracting the smallest time from now would overflow, so no stamp gives a fixed huge
    // distance, beyond even the largest int interval of 2147483647 minutes.
    EXPECT_EQ(MenuVideo::MinutesBetween(MenuVideo::LocalTime::min(), now), 1e12);
}

}  // namespace
