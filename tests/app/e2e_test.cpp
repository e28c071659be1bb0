// The whole app, driven headless from the command line the way the README shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_volley.h"

namespace {

// Runs the built program as a separate process and judges it by what it leaves behind: exit
// status, printed text, the dumped scene and the files in a temporary data folder. Session keeps
// one such folder together with the last result, so a test can seed a save, play a script of timed
// taps and drags, and then compare the scene with the saved JSON. Seeding has to come before Play,
// because the program starts and ends inside that call. The signal test forks its own child with
// Spawn instead, since it must stop and signal a process that is still running.
struct Session {
    TempDir dir;
    RunResult last;
    /// Runs a script for `seconds` of game time and returns the dumped scene.
    engine::Json Play(const std::string& script, double seconds,
                      std::vector<std::string> extra = {}) {
        dir.Write("script.txt", script);
        // The frame count is the seconds times 60, cut to a whole number: 2.5 seconds give 150
        // frames. A script step timed later than that is not reached.
        std::vector<std::string> args = {"--headless",
                                         "--seed",
                                         "5",
                                         "--data-dir",
                                         dir.path,
                                         "--frames",
                                         std::to_string(int(seconds * 60)),
                                         "--script",
                                         dir.File("script.txt"),
                                         "--dump-scene",
                                         dir.File("scene.json")};
        args.insert(args.end(), extra.begin(), extra.end());
        last = RunVolley(args);
        EXPECT_EQ(last.exitCode, 0) << last.out;
        // The exit check above does not end the test, so this also runs after a failed start. Text
        // that is not JSON gives a discarded value here instead of an exception.
        return engine::Json::parse(dir.Read("scene.json"), nullptr, false);
    }
};

// Eight floors saved, the oldest full of bricks: the resume carries it into the dead line.
const char* kLosingBoard =
    R"({"coins":%d,"bestScore":3,"ballNum":4,"boardList":[[1,1,1,0,1,1,1],[0,0,0,0,0,0,0],[1,0,0,0,0,0,0],)"
    R"([0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,0,0,0,0,0],[0,0,1,0,0,0,0]]})";

std::string LosingBoard(int coins) {
    char buf[512];
    // The filled-in board takes under 200 characters for any int, so 512 is ample. A template
    // grown past the buffer would be cut by snprintf without an error and would no longer parse.
    std::snprintf(buf, sizeof buf, kLosingBoard, coins);
    return buf;
}

TEST(App, HelloWorldStartsShowsHomeAndSavesDefaults) {
    Session s;
    engine::Json scene = s.Play("", 2);
    EXPECT_EQ(FindInDump(scene, "UIHome/Content/CheckpointText")["text"], "No Checkpoint");
    // Parsed values are compared, so key order and spacing do not matter, but a missing or an
    // additional key fails.
    EXPECT_EQ(s.dir.Pref("DataUserSave"),
              engine::Json::parse(R"({"coins":0,"bestScore":0,"ballNum":1,"boardList":[]})"));
    EXPECT_EQ(s.dir.Pref("DataSettingSave"), engine::Json::parse(R"({"sound":true,"music":true})"));
}

TEST(App, BadCommandLinesSayWhyAndExitNonZero) {
    TempDir dir;
    // Status 2 is expected for a bad option or script, and 1 when the arguments are fine but the
    // data folder cannot be made.
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    dir.Write("bad.txt", "1.0 tap BtnPlay\nsoon drag 1 2 3 4\n");
    for (const Case& c : std::vector<Case>{
             {{"--bogus"}, 2, "unknown option '--bogus'"},
             {{"--frames", "ten"}, 2, "--frames"},
             {{"--device", "phone"}, 2, "--device is android or desktop"},
             {{"--data-dir"}, 2, "--data-dir needs a value"},
             {{"--headless", "--data-dir", dir.path, "--script", dir.File("bad.txt")}, 2, "line 2"},
             {{"--headless", "--data-dir", "/proc/volley/nope"},
              1,
              "cannot create the data folder"},
         }) {
        RunResult r = RunVolley(c.args);
        EXPECT_EQ(r.exitCode, c.code) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    EXPECT_NE(RunVolley({"--help"}).out.find("--dump-prefs"), std::string::npos);
}

TEST(App, AWholeTurnFromHomeSavesTheBoardAndTheBalls) {
    Session s;
    engine::Json scene = s.Play(
        "# from home into a run, then one shot straight up\n"
        "2.5 tap BtnPlay\n"
        "5.0 drag 360 200 360 500 0.2\n",
        12);
    // A new run stands at score 1 with one row, as the retry test shows. One finished shot adds a
    // floor, hence 2 here and two saved rows.
    EXPECT_EQ(FindInDump(scene, "UIGame/Score")["text"], "2");
    engine::Json user = s.dir.Pref("DataUserSave");
    EXPECT_EQ(user["boardList"].size(), 2u);
    EXPECT_GE(user["ballNum"].get<int>(), 1);
    engine::Json stats = s.dir.Pref("DataStatistics");
    EXPECT_EQ(stats["playtimes"], 1);
}

TEST(App, LosingAndContinuingCostsExactlyThirtyCoins) {
    struct Case {
        int coins;
        bool continues;
    };
    // The two cases sit on either side of the price: 30 coins leave 0 after continuing, while 29
    // buy nothing and stay 29.
    for (Case c : {Case{30, true}, Case{29, false}}) {
        SCOPED_TRACE(c.coins);
        Session s;
        s.dir.Seed({{"DataUserSave", LosingBoard(c.coins)}});
        // After continuing, one more shot: the board's next move saves the cleared rows.
        engine::Json scene = s.Play(
            "2.5 tap BtnPlay\n6.0 tap UIContinue/BtnContinue\n8.0 drag 360 200 380 500\n", 16);
        engine::Json user = s.dir.Pref("DataUserSave");
        if (c.continues) {
            EXPECT_EQ(user["coins"], 0);
            // The three floors from the lost one are clear of bricks.
            for (int row = 0; row < 3; ++row)
                for (int cell : user["boardList"][row]) EXPECT_NE(cell, 1) << "row " << row;
            EXPECT_TRUE(FindInDump(scene, "UIContinue").is_null());
        } else {
            // The refusal leaves the continue dialog open beneath the tip, so the player can still
            // choose another way out.
            EXPECT_EQ(user["coins"], 29);
            EXPECT_FALSE(FindInDump(scene, "UITipNoStars").is_null());
            EXPECT_FALSE(FindInDump(scene, "UIContinue").is_null());
        }
    }
}

TEST(App, RetryStartsAgainAndBackHomeGivesUpKeepingTheBestScore) {
    Session retry;
    retry.dir.Seed({{"DataUserSave", LosingBoard(0)}});
    engine::Json scene = retry.Play("2.5 tap BtnPlay\n6.0 tap BtnRetry\n", 9);
    EXPECT_EQ(FindInDump(scene, "UIGame/Score")["text"], "1");
    engine::Json user = retry.dir.Pref("DataUserSave");
    // The saved best was 3, but the resumed board already had eight floors, so losing it raises
    // the best to 8 before the new run starts with one row.
    EXPECT_EQ(user["bestScore"], 8);
    EXPECT_EQ(user["boardList"].size(), 1u);

    Session home;
    home.dir.Seed(
        {{"DataUserSave",
          R"({"coins":3,"bestScore":20,"ballNum":2,"boardList":[[0,1,0,0,2,0,0],[0,0,1,0,0,2,0]]})"}});
    scene = home.Play("2.5 tap BtnPlay\n5.0 tap BtnPause\n6.0 tap BtnBackHome\n", 9);
    EXPECT_FALSE(FindInDump(scene, "UIHome/Content/BtnPlay").is_null());
    EXPECT_TRUE(FindInDump(scene, "UIGame").is_null());
    // Giving up empties the board and puts the balls back to 1. The best score of 20 stays, since
    // a run of two floors does not beat it.
    user = home.dir.Pref("DataUserSave");
    EXPECT_EQ(user["boardList"].size(), 0u);
    EXPECT_EQ(user["bestScore"], 20);
    EXPECT_EQ(user["ballNum"], 1);
}

TEST(App, TheHomeScreenShowsTheSavedCheckpoint) {
    Session s;
    s.dir.Seed({{"CheckPoint", "12"}});
    engine::Json scene = s.Play("", 2.5);
    EXPECT_EQ(FindInDump(scene, "CheckpointText")["text"], "Level 12 Checkpoint");
}

TEST(App, AutoplayPlaysRunsAndReportsThem) {
    TempDir dir;
    // 7200 frames are two minutes of game time at 60 frames a second.
    RunResult r = RunVolley(
        {"--headless", "--autoplay", "--seed", "11", "--frames", "7200", "--data-dir", dir.path});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    size_t at = r.out.find("autoplay: turns=");
    // This must end the test on failure, because the scan below starts at this offset and npos
    // would point far outside the text.
    ASSERT_NE(at, std::string::npos) << r.out;
    int turns = 0, runs = 0, floor = 0, balls = 0, coins = 0;
    // sscanf returns the number of fields it filled, so 5 means that the whole summary line
    // matched, names and order included.
    ASSERT_EQ(std::sscanf(r.out.c_str() + at,
                          "autoplay: turns=%d runs=%d best_floor=%d balls=%d coins=%d", &turns,
                          &runs, &floor, &balls, &coins),
              5);
    EXPECT_GT(turns, 10);
    EXPECT_GE(runs, 1);
    EXPECT_GE(floor, 10);
}

}  // namespace

namespace {

// Starts the program in the background, as `timeout` or a terminal would.
pid_t Spawn(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        std::string binary = VOLLEY_BINARY;
        argv.push_back(binary.data());
        // execv wants pointers to writable characters, ended by a null pointer. They point into
        // binary and copy, so both must stay alive and unchanged until the call.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execv(binary.c_str(), argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stream buffers inherited
        // from the test process, which exit would run and flush a second time.
        _exit(127);
    }
    return pid;
}

// The exit status of pid, or -1 if it has not ended within the given seconds of real time.
int WaitExit(pid_t pid, double seconds) {
    // Polls every 10 ms, so 10 seconds allow 1000 tries. A child ended by a signal gives -2, which
    // keeps it apart from the -1 of a timeout.
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        usleep(10000);
    }
    // The child is killed and then reaped, so a hung program neither outlives the test nor stays
    // behind as a zombie.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

}  // namespace

// Log lines that end with "marker\n".
int CountLines(const std::string& log, const std::string& marker) {
    // The newline is part of the search, so a last line that is only half written is not counted
    // yet.
    int n = 0;
    for (size_t at = log.find(marker + "\n"); at != std::string::npos;
         at = log.find(marker + "\n", at + 1))
        ++n;
    return n;
}

TEST(App, TermAndIntStopAnyRunWithinAFrameAndKeepTheStore) {
    struct Case {
        int signo;
        int status;
    };
    // Every frame the script gives up waiting for an object that never comes and logs it: a
    // line a frame, so the log counts the frames that ran after the signal.
    std::string script;
    for (int i = 0; i < 100000; ++i) script += "0 wait NoSuchObject 0.001\n";
    const std::string perFrame = "waited 0.001000 s for NoSuchObject";
    // A shell reports death by a signal as 128 plus its number: 128 + 15 = 143 for SIGTERM and 128
    // + 2 = 130 for SIGINT. The program must return these as ordinary exit codes, as WaitExit
    // would give -2 otherwise.
    for (Case c : {Case{SIGTERM, 143}, Case{SIGINT, 130}}) {
        SCOPED_TRACE(c.signo);
        TempDir dir;
        dir.Write("script.txt", script);
        // An endless headless run that saves all the time.
        pid_t pid = Spawn({"--headless", "--autoplay", "--seed", "3", "--data-dir", dir.path,
                           "--script", dir.File("script.txt")});
        ASSERT_GT(pid, 0);
        // Waits about five seconds at most for 50 frames. If they do not come, the loop just ends
        // and the count taken below fails the test.
        for (int i = 0; i < 500 && CountLines(dir.Read("volley.log"), perFrame) < 50; ++i)
            usleep(10000);
        // Held between two instructions, anywhere in a frame; the signal arrives as it goes on.
        kill(pid, SIGSTOP);
        int status = 0;
        // WUNTRACED makes waitpid report a stopped child. Once it returns, the log can no longer
        // grow, so the count that follows is exact.
        ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
        ASSERT_TRUE(WIFSTOPPED(status));
        const int framesBefore = CountLines(dir.Read("volley.log"), perFrame);
        EXPECT_GE(framesBefore, 50);
        // Sent while the process is stopped, the signal stays pending and is delivered when
        // SIGCONT wakes it. In the other order, frames could run before it arrived and spoil the
        // count.
        kill(pid, c.signo);
        kill(pid, SIGCONT);
        EXPECT_EQ(WaitExit(pid, 10), c.status);
        const std::string log = dir.Read("volley.log");
        EXPECT_NE(log.find("Stopped by signal"), std::string::npos);
        // At most the frame it was in finishes.
        EXPECT_LE(CountLines(log, perFrame) - framesBefore, 1);
        engine::Json user = dir.Pref("DataUserSave");
        ASSERT_TRUE(user.is_object()) << "the store holds the last committed save";
        EXPECT_TRUE(user["boardList"].is_array());
    }
}
