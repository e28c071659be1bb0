/*
 * Turns small structs into JSON text and back, and pins down both the exact output and how strict
 * reading is. VOLLEY_RECORD names the members of a struct, and ToJsonText and FromJsonText then
 * handle it like a plain value, also inside vectors and other records. Reading fills a target that
 * already holds defaults, so absent members keep theirs. A failed read returns false, says where
 * the trouble is and leaves the target alone.
 */
#include "engine/json_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct DataUserSave {
    int coins = 0;
    int bestScore = 0;
    int ballNum = 1;
    std::vector<std::vector<int>> boardList;
    VOLLEY_RECORD(DataUserSave, coins, bestScore, ballNum, boardList)
};

struct Prize {
    std::string name = "none";
    bool claimed = false;
    float weight = 1.0f;
    VOLLEY_RECORD(Prize, name, claimed, weight)
};

// Nesting: a record member, a vector of records, and declaration order unlike alphabetical.
struct Calendar {
    int zDay = 3;
    Prize today;
    std::vector<Prize> week;
    VOLLEY_RECORD(Calendar, zDay, today, week)
};

TEST(JsonRecordTest, WritesCompactTextInDeclarationOrder) {
    DataUserSave save;
    EXPECT_EQ(ToJsonText(save), R"({"coins":0,"bestScore":0,"ballNum":1,"boardList":[]})");
    save.coins = 25;
    save.boardList = {{0, 2, 0}, {1, 0, 4}};
    EXPECT_EQ(ToJsonText(save),
              R"({"coins":25,"bestScore":0,"ballNum":1,"boardList":[[0,2,0],[1,0,4]]})");

    Calendar calendar;
    // The brace list fills members by position, so it relies on Prize staying an aggregate with
    // its members in this order. The weights used here are exact in binary, which keeps their text
    // short.
    calendar.week = {Prize{"gem", true, 0.5f}};
    EXPECT_EQ(ToJsonText(calendar),
              R"({"zDay":3,"today":{"name":"none","claimed":false,"weight":1.0},)"
              R"("week":[{"name":"gem","claimed":true,"weight":0.5}]})");
}

TEST(JsonRecordTest, WritesPlainValues) {
    EXPECT_EQ(ToJsonText(12), "12");
    EXPECT_EQ(ToJsonText(true), "true");
    EXPECT_EQ(ToJsonText(std::string("say \"hi\"")), R"("say \"hi\"")");
    EXPECT_EQ(ToJsonText(std::vector<Prize>{Prize{}}),
              R"([{"name":"none","claimed":false,"weight":1.0}])");
}

TEST(JsonRecordTest, RoundTripsNestedRecords) {
    Calendar written;
    written.zDay = -7;
    // The escape is one three-byte UTF-8 character, so text outside ASCII makes the round trip
    // too.
    written.today = {"coin \xE2\x98\x85", true, 2.25f};
    written.week = {Prize{"a", false, 0.0f}, Prize{"b", true, 3.5f}};

    Calendar read;
    std::string error;
    ASSERT_TRUE(FromJsonText(ToJsonText(written), read, &error)) << error;
    // Comparing the texts covers all members at once. A loss while writing could make both texts
    // equal, though, so the name is also compared directly.
    EXPECT_EQ(ToJsonText(read), ToJsonText(written));
    EXPECT_EQ(read.today.name, written.today.name);
}

TEST(JsonRecordTest, MissingMembersKeepDefaultsAndUnknownAreIgnored) {
    Calendar read;
    // Members may come in another order than declared, and an unknown one is skipped with
    // everything nested in it.
    ASSERT_TRUE(FromJsonText(R"({"week":[{"claimed":true}],"extra":{"x":[1,2]},"zDay":9})", read));
    EXPECT_EQ(read.zDay, 9);
    EXPECT_EQ(read.today.name, "none");
    ASSERT_EQ(read.week.size(), 1u);
    EXPECT_TRUE(read.week[0].claimed);
    EXPECT_EQ(read.week[0].name, "none");  // a vector's records start from their defaults too
    EXPECT_EQ(read.week[0].weight, 1.0f);
}

TEST(JsonRecordTest, RejectsBadTextAndLeavesTargetUnchanged) {
    struct Case {
        const char* text;
        const char* errorMentions;
    };
    // Nothing is converted to fit: 1.5 is not cut to 1, and 4294967296, which is 2 to the 32nd, is
    // not wrapped to 0. Errors carry the path to the bad value: in [[1,2],[3,"x"]] it is row 1,
    // element 1, hence "boardList: [1]: [1]".
    const Case cases[] = {
        {"", "parse error"},
        {"{\"coins\": 3", "parse error"},
        {"not json", "parse error"},
        {"[1,2]", "object"},
        {R"({"coins":"12"})", "coins"},
        {R"({"coins":true})", "coins"},
        {R"({"coins":1.5})", "coins"},
        {R"({"coins":null})", "coins"},
        {R"({"coins":4294967296})", "coins"},
        {R"({"boardList":[[1,2],[3,"x"]]})", "boardList: [1]: [1]"},
        {R"({"boardList":[1]})", "boardList: [0]"},
        {R"({"boardList":{}})", "array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DataUserSave save;
        // Neither the default nor a number in the cases, so both a reset and a partial write would
        // show.
        save.coins = 77;
        std::string error;
        EXPECT_FALSE(FromJsonText(c.text, save, &error));
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        EXPECT_EQ(save.coins, 77);
        // Holds even where the row [1,2] was good before the bad one, so rows read before the
        // failure must not reach the target.
        EXPECT_TRUE(save.boardList.empty());
    }
}

TEST(JsonRecordTest, DeepNestingIsRefusedBeforeTheParserCanOverflowTheStack) {
    // A recursive parser uses some stack for each level, so depth has to be checked before parsing
    // starts.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    std::vector<std::vector<int>> rows;
    std::string error;
    EXPECT_FALSE(FromJsonText(deep, rows, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos);
    DataUserSave save;
    std::vector<std::string> problems;
    // Reading member by member needs the same limit: the whole text is refused, not just
    // boardList.
    EXPECT_FALSE(FromJsonTextByMember(R"({"boardList":)" + deep + "}", save, problems, &error));
    // Brackets inside strings are text, not nesting.
    std::string text = "\"" + std::string(1000, '[') + "\"";
    std::string read;
    EXPECT_TRUE(FromJsonText(text, read));
}

TEST(JsonRecordTest, ReadsPlainValuesStrictly) {
    int number = 0;
    EXPECT_TRUE(FromJsonText("-12", number));
    EXPECT_EQ(number, -12);
    // A quoted number is not a number, and below, 1 is not a bool.
    EXPECT_FALSE(FromJsonText("\"12\"", number));
    float fraction = 0;
    EXPECT_TRUE(FromJsonText("2", fraction));  // an integer is a fine float
    EXPECT_EQ(fraction, 2.0f);
    bool flag = false;
    EXPECT_FALSE(FromJsonText("1", flag));
}

}  // namespace
}  // namespace engine
