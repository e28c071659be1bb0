/*
 * Checks the Utils helpers: parsing and formatting text, hashing, random draws and shuffles, and
 * the calls that reach the device, its files and its pictures. The plain helpers need no fixture.
 * The others run under DeviceTest, which installs an emulated Android host over the test's data
 * folder, so a test can plant what the device knows, or read what it was told, as ordinary files.
 * Random tests reseed before a sequence they compare, because shuffles and single draws take from
 * the same generator.
 */
#include "core/utils.h"

#include <fstream>
#include <map>

#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/random.h"
#include "platform/android_host.h"
#include "platform/device.h"
#include "platform/java_host.h"
#include "support/store_fixture.h"

namespace {

// Minutes are not folded into hours: 3725 s is 62 x 60 + 5, shown as 62:05.
TEST(UtilsTest, FormatTime) {
    struct Case {
        int in;
        const char* out;
    };
    for (Case c : {Case{59, "00:59"}, Case{3725, "62:05"}, Case{0, "00:00"}, Case{600, "10:00"}})
        EXPECT_EQ(Utils::FormatTime(c.in), c.out) << c.in;
}

TEST(UtilsTest, ParserInt) {
    struct Case {
        // Holds no value for a null text, which is a separate case from an empty one.
        std::optional<std::string> in;
        int out;
    };
    // The second argument is the fallback, returned for null, empty or malformed text and for
    // numbers past the int range: 2147483647 is read, 2147483648 is not. Outer spaces are ignored
    // but inner ones are an error. With -1 as the fallback, a stored "-1" would look the same as a
    // failure.
    for (const Case& c :
         {Case{" 12 ", 12}, Case{"-7", -7}, Case{"+3", 3}, Case{"1.5", -1}, Case{"abc", -1},
          Case{"", -1}, Case{std::nullopt, -1}, Case{"2147483647", 2147483647},
          Case{"2147483648", -1}, Case{"1 2", -1}, Case{"+-1", -1}})
        EXPECT_EQ(Utils::ParserInt(c.in, -1), c.out) << c.in.value_or("<null>");
}

// Pieces are not trimmed, and each comma adds one, so "," gives two empty pieces. Empty or null
// input gives no list at all, so the caller must check before using the result.
TEST(UtilsTest, SplitStrKeepsEmptyPiecesAndGivesNullForNothing) {
    EXPECT_EQ(Utils::SplitStr("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Utils::SplitStr(" a , b"), (std::vector<std::string>{" a ", " b"}));
    EXPECT_EQ(Utils::SplitStr(","), (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(Utils::SplitStr("").has_value());
    EXPECT_FALSE(Utils::SplitStr(std::nullopt).has_value());
}

TEST(UtilsTest, ParseUmengParamTakesOnlyWellFormedPairs) {
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ(Utils::ParseUmengParam("{a=1}{b=2}"), (Map{{"a", "1"}, {"b", "2"}}));
    // Text outside braces is skipped. {b} has no equals sign and {c=2=3} has two, so both are
    // dropped without spoiling the good pair.
    EXPECT_EQ(Utils::ParseUmengParam("x{a=1}y{b}{c=2=3}"), (Map{{"a", "1"}}));
    EXPECT_EQ(Utils::ParseUmengParam("}{a=1}"), (Map{{"a", "1"}}));  // the scan still ends
    // For a repeated key the later value wins.
    EXPECT_EQ(Utils::ParseUmengParam("{a=1}{a=2}"), (Map{{"a", "2"}}));
    engine::LogCapture log;
    EXPECT_TRUE(Utils::ParseUmengParam("").empty());
    EXPECT_TRUE(log.Contains("Utils::ParseUmengParam umengStr == null"));
}

TEST(UtilsTest, Md5SumIsThirtyTwoLowerCaseHexDigits) {
    EXPECT_EQ(Utils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utils::Md5Sum("http://x/remote_config/icon/a.png").size(), 32u);
    // npos means no character lies outside the set, so a digest with upper-case letters would
    // fail.
    EXPECT_EQ(Utils::Md5Sum("Volley").find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(UtilsTest, RandomHelpers) {
    // The bound is exclusive, which leaves 0 as the only result for 1. A bound of 0 also gives 0,
    // so an empty range needs no special care from the caller.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Utils::GetRandomInt(1), 0);
    EXPECT_EQ(Utils::GetRandomInt(0), 0);
    // Shuffling one element draws nothing: the sequence after it is the seeded one.
    engine::Random::Seed(42);
    // The first draw after the seed. Had Shuffle() taken even one draw below, the second draw
    // would be compared with it.
    int expected = Utils::GetRandomInt(1000);
    engine::Random::Seed(42);
    std::vector<int> one{7};
    Utils::Shuffle(one);
    EXPECT_EQ(Utils::GetRandomInt(1000), expected);
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    Utils::Shuffle(many);
    // Sorting shows only that no element was lost or repeated; the fairness of the order is tested
    // next.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(UtilsTest, ShuffleReachesEveryOrderAboutEquallyOften) {
    // 24 orders of four, 100 expected each: a shuffle that leaves the list alone, never leaves an
    // element in place, or favours one end falls far outside these bounds.
    engine::Random::Seed(7);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 2400; ++i) {
        // Each round starts from the same order. Shuffling the previous result again would let a
        // bias even out over the rounds and hide it.
        std::vector<int> list{0, 1, 2, 3};
        Utils::Shuffle(list);
        ++seen[list];
    }
    EXPECT_EQ(seen.size(), 24u);
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 50) << ::testing::PrintToString(order);
        EXPECT_LT(count, 150) << ::testing::PrintToString(order);
    }
}

TEST(UtilsTest, ShuffleTakesOneDrawPerElementButTheLast) {
    // Seeded runs replay only if a shuffle of n always takes n - 1 draws, from n down to 2.
    engine::Random::Seed(42);
    // Makes by hand the draws expected for eight elements: bounds 8 down to 2, seven in all. The
    // eighth draw, taken next, must match the one that follows the real shuffle.
    for (int n = 8; n > 1; --n) Utils::GetRandomInt(n);
    const int next = Utils::GetRandomInt(1000);
    engine::Random::Seed(42);
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    Utils::Shuffle(many);
    EXPECT_EQ(Utils::GetRandomInt(1000), next);
}

// Puts an emulated Android device under the tests. The base set-up runs first because the host is
// built over dataDir, and tear-down goes the other way, removing the host before the base cleans
// up.
struct DeviceTest : StoreTest {
    void SetUp() override {
        StoreTest::SetUp();
        platform::SetDeviceKind(platform::DeviceKind::Android);
        platform::InstallJavaHost(
            platform::AndroidHost::CreateEmulatedDevice(dataDir, "com.torvane.volley"));
    }
    void TearDown() override {
        platform::InstallJavaHost(nullptr);
        StoreTest::TearDown();
    }
};

TEST_F(DeviceTest, InstalledPackagesAreReadThroughTheBridgeAndTheListIsShared) {
    EXPECT_FALSE(Utils::IsPackageInstalled("com.torvane.other"));  // before the first read
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // list is read.
    std::ofstream(dataDir + "/device/installed_packages.txt")
        << "com.torvane.other\n\n  com.example.app \n";
    std::vector<std::string>& list = Utils::GetAllPackages();
    // Blank lines are skipped and the spaces around a name are trimmed.
    EXPECT_EQ(list, (std::vector<std::string>{"com.torvane.other", "com.example.app"}));
    EXPECT_TRUE(Utils::IsPackageInstalled("com.example.app"));
    EXPECT_FALSE(Utils::IsPackageInstalled("com.Example.app"));
    std::ofstream(dataDir + "/device/installed_packages.txt") << "only.one\n";
    // The result can be ignored: the call refills the one shared list that `list` already refers
    // to, so a caller wanting a snapshot must copy it.
    Utils::GetAllPackages();
    EXPECT_EQ(list, std::vector<std::string>{"only.one"});  // a kept list sees the refill
}

TEST_F(DeviceTest, AnalyticsEventsReachTheDevice) {
    Utils::UmengOnEvnet("GameOver", "12");
    std::ifstream in(dataDir + "/device/analytics.jsonl");
    std::string line;
    std::getline(in, line);
    // The activity is recorded by its class name, ahead of the event and its value, which shows
    // the argument order of the Java call.
    EXPECT_EQ(
        line,
        R"({"class":"com.umeng.analytics.MobclickAgent","method":"onEvent","args":["android.app.Activity","GameOver","12"]})");
}

TEST_F(DeviceTest, FilesAreCreatedWithTheirFolder) {
    std::string path = dataDir + "/cache/a/b.bin";
    EXPECT_FALSE(Utils::isFileExists(path));
    // The length is given because the first byte is zero; without it the string would end there
    // and be empty.
    EXPECT_TRUE(Utils::CreateFile(path, std::string("\x00\x01\x02", 3)));
    EXPECT_TRUE(Utils::isFileExists(path));
    Utils::DeleteFile(path);
    Utils::DeleteFile(path);  // a missing file is no error
    EXPECT_FALSE(Utils::isFileExists(path));
}

// A 2 x 1 PNG: a red and a blue texel.
const std::string kTinyPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00"
    "\x01\x08\x06\x00"
    "\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x42\xff"
    "\x01\x0f\xf9\x03"
    "\xfd\x85\x11\x99\x76\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    69);

TEST_F(DeviceTest, SetTextureLoadsALocalPictureIntoTheImageOrLeavesItAlone) {
    std::string path = dataDir + "/icon.png";
    ASSERT_TRUE(Utils::CreateFile(path, kTinyPng));
    auto* image = engine::GameObject::Create("Icon")->AddComponent<engine::Image>();
    struct Case {
        std::string url;
        bool loads;
    };
    for (const Case& c :
         {Case{path, true}, Case{"file://" + path, true}, Case{dataDir + "/missing.png", false},
          Case{"http://example.invalid/x.png", false}}) {
        SCOPED_TRACE(c.url);
        // Cleared for each case, so a sprite left by an earlier load cannot pass for a new one.
        image->sprite = {};
        image->StartCoroutine(Utils::SetTexture(image, c.url));
        Frames(2);
        // An assertion that stops the test, because the texture is dereferenced below.
        ASSERT_EQ(static_cast<bool>(image->sprite), c.loads);
        if (c.loads) {
            EXPECT_EQ(image->sprite.texture->Width(), 2);
            EXPECT_EQ(image->sprite.rect.w, 2);
            // The pivot is the sprite's corner, not its centre.
            EXPECT_EQ(image->sprite.pivot, engine::Vec2(0, 0));
        }
    }
}

}  // namespace
