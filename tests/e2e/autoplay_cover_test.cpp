/*
 * Runs two complete headless autoplay sessions with one seed and compares their traces as text.
 * The first trace is then searched for the cover buttons the bot pressed and for where those
 * presses fall between landing and the end of the level. Positions in the string stand for order
 * in time, since the trace is written line by line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"

namespace {

// Each run gets its own data folder, so the second does not start from what the first saved.
std::string RunAutoplay(const std::string& dir, const std::string& name) {
    const std::string trace = dir + "/" + name + ".jsonl";
    auto parsed = korvane::ParseOptions({"--headless", "--autoplay", "--seed", "11", "--max-seconds", "300",
                                         "--trace", trace, "--data-dir", dir + "/data-" + name});
    EXPECT_TRUE(parsed.options) << parsed.error;
    // The check above does not stop the function, and a fatal one cannot be used where a value is
    // returned, so this keeps the empty options from being dereferenced.
    if (!parsed.options) return {};
    EXPECT_EQ(korvane::RunSession(*parsed.options), 0);
    std::ifstream in(trace);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines holding `fragment`, in order.
std::vector<std::string> Lines(const std::string& trace, const std::string& fragment) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.find(fragment) != std::string::npos) out.push_back(line);
    return out;
}

TEST(AutoplayCover, TheBotRunsTheCoverPathOnceAfterLandingAndTheTraceRepeatsForTheSeed) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/korvane-cover-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string a = RunAutoplay(dir, "a");
    const std::string b = RunAutoplay(dir, "b");
    std::filesystem::remove_all(dir);
    EXPECT_EQ(a, b);

    // To the right side, back to the middle and to the left side, then on to the second and
    // third points; nothing presses NEXT at the last one, and the path is run only once.
    std::vector<std::string> presses;
    // Cuts away everything before the name, such as fields that differ from press to press.
    for (const auto& line : Lines(a, "CoverButton\"")) presses.push_back(line.substr(line.find("\"name\":")));
    const std::vector<std::string> expected = {
        "\"name\":\"RightCoverButton\"}", "\"name\":\"LeftCoverButton\"}", "\"name\":\"LeftCoverButton\"}",
        "\"name\":\"NextCoverButton\"}", "\"name\":\"NextCoverButton\"}"};
    EXPECT_EQ(presses, expected);
    const auto landed = a.find("\"phase\":\"landed\"");
    const auto first = a.find("CoverButton\"");
    const auto won = a.find("\"event\":\"level_completed\""), lost = a.find("\"event\":\"level_failed\"");
    // npos is the largest value, so min picks whichever ending was found and stays npos only if
    // neither was.
    const auto end = std::min(won, lost);
    ASSERT_NE(landed, std::string::npos);
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(end, std::string::npos) << "after the path the bot goes on fighting to the level's end";
    EXPECT_LT(landed, first);
    EXPECT_LT(a.rfind("CoverButton\""), end);
    EXPECT_EQ(a.find("log_error"), std::string::npos);
    EXPECT_GT(a.rfind("\"scene\":\"MainMenu\""), end);
}

}  // namespace
