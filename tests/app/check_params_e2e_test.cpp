// --check-params from a shell: the demo file is clean, the sample with three mistakes names each
// in a compiler's form and fails, and --json says the same.
#include <gtest/gtest.h>

#include "support/run_volley.h"

namespace {

const std::string kDemo = std::string(VOLLEY_ASSET_DIR) + "/demo/online_params.json";
const std::string kSample = std::string(VOLLEY_ASSET_DIR) + "/../docs/params_three_mistakes.json";

// Keeps the lines that start with the file's path and ": ", and cuts that prefix off: "a.json:
// error: x" becomes "error: x". The rest of the output, such as the table of values, is left out.
std::vector<std::string> DiagnosticLines(const std::string& out, const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(file + ": ", 0) == 0) lines.push_back(line.substr(file.size() + 2));
    return lines;
}

TEST(CheckParams, DemoIsCleanAndTheSampleNamesItsThreeMistakes) {
    RunResult demo = RunVolley({"--check-params", kDemo});
    EXPECT_EQ(demo.exitCode, 0) << demo.out;
    EXPECT_TRUE(DiagnosticLines(demo.out, kDemo).empty()) << demo.out;
    // With no diagnostics to look for, this shows that the check really ran and printed the values
    // it read.
    EXPECT_NE(demo.out.find("full_opts.own_f"), std::string::npos) << demo.out;

    RunResult sample = RunVolley({"--check-params", kSample});
    EXPECT_EQ(sample.exitCode, 1) << sample.out;
    // Compared whole and in order, so a new, missing or moved diagnostic fails the test. The
    // warning follows from the third error: once the "check" piece is dropped, the filter is on
    // with no URL to ask.
    const std::vector<std::string> expected = {
        "error: key \"full_opts_extra\": at 19: \"video_cap\" = \"five\" is not a whole number, so "
        "the game takes its fallback",
        "error: key \"full_opts\": at 12: piece \"fb_f15\" has no \"=\", so the game drops it",
        "error: key \"ip_filter\": at 7: piece \"check=http://127.0.0.1:8787/check?from=volley\" "
        "has more than one \"=\" (a URL with a query part cannot be a value), so the game drops it",
        "warning: key \"ip_filter\": the filter check is on without a check URL: no ad ever "
        "starts"};
    EXPECT_EQ(DiagnosticLines(sample.out, kSample), expected);
    // "five" is not a number, so the table must show the fallback of 100 that the game will use.
    EXPECT_NE(sample.out.find("full_opts_extra.video_cap    100\n"), std::string::npos)
        << sample.out;

    RunResult json = RunVolley({"--check-params", kSample, "--json"});
    EXPECT_EQ(json.exitCode, 1);
    // Parsing does not throw; text around the JSON would give a discarded value, which the next
    // check catches.
    engine::Json parsed = engine::Json::parse(json.out, nullptr, false);
    ASSERT_TRUE(parsed.is_object()) << json.out;
    // The warning is not counted among the errors: four diagnostics, three errors.
    EXPECT_EQ(parsed["errors"], 3);
    // Index 1 is the second diagnostic, in the same order as the text form, with the same position
    // of 12.
    EXPECT_EQ(parsed["diagnostics"][1]["parameter"], "full_opts");
    EXPECT_EQ(parsed["diagnostics"][1]["at"], 12);
}

}  // namespace
