#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/options.h"
#include "app/session.h"
#include "platform/runtime/paths.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korvane-e2e-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    int Run(const std::vector<std::string>& extra, const std::string& trace, const std::string& data) {
        std::vector<std::string> args = {"--headless", "--trace", trace, "--data-dir", data};
        args.insert(args.end(), extra.begin(), extra.end());
        auto parsed = korvane::ParseOptions(args);
        EXPECT_TRUE(parsed.options) << parsed.error;
        return korvane::RunSession(*parsed.options);
    }
    std::string dir;
};

TEST_F(ProgramTest, SameSeedGivesTheSameTraceByteForByte) {
    ASSERT_EQ(Run({"--seed", "7", "--max-seconds", "30"}, dir + "/a.jsonl", dir + "/data-a"), 0);
    ASSERT_EQ(Run({"--seed", "7", "--max-seconds", "30"}, dir + "/b.jsonl", dir + "/data-b"), 0);
    std::string a = ReadFile(dir + "/a.jsonl");
    EXPECT_FALSE(a.empty());
    EXPECT_NE(a.find("\"event\":\"scene_loaded\""), std::string::npos);
    EXPECT_EQ(a, ReadFile(dir + "/b.jsonl"));
}

TEST_F(ProgramTest, AnAutoplaySessionIsRepeatableAndEndsBackInTheMenu) {
    const std::vector<std::string> args = {"--autoplay", "--seed", "11", "--max-seconds", "300"};
    ASSERT_EQ(Run(args, dir + "/a.jsonl", dir + "/data-a"), 0);
    ASSERT_EQ(Run(args, dir + "/b.jsonl", dir + "/data-b"), 0);
    std::string a = ReadFile(dir + "/a.jsonl");
    EXPECT_EQ(a, ReadFile(dir + "/b.jsonl"));
    for (const char* expected : {"\"moment\":\"OnGamePause\"", "\"moment\":\"OnHomeButton\"",
                                 "\"name\":\"FireButton\"", "\"field\":\"totalCash\",\"value\":250"})
        EXPECT_NE(a.find(expected), std::string::npos) << expected;
    // The level ends once, won or lost, and the session ends in the menu it came back to.
    const std::size_t won = a.find("\"event\":\"level_completed\""),
                      lost = a.find("\"event\":\"level_failed\"");
    ASSERT_NE(std::min(won, lost), std::string::npos);
    EXPECT_TRUE(won == std::string::npos || lost == std::string::npos);
    EXPECT_GT(a.rfind("\"scene\":\"MainMenu\""), std::min(won, lost));
}

TEST_F(ProgramTest, StopsAtTheFrameLimit) {
    EXPECT_EQ(Run({"--frames", "3"}, dir + "/t.jsonl", dir + "/data"), 0);
    std::string t = ReadFile(dir + "/t.jsonl");
    EXPECT_EQ(t.find("\"frame\":4"), std::string::npos);
}

}  // namespace

TEST_F(ProgramTest, AnAutoplaySessionAnswersTheServicePromptsAndSeesTheCrossPromotion) {
    const std::vector<std::string> args = {"--autoplay", "--seed", "5", "--max-seconds", "120"};
    ASSERT_EQ(Run(args, dir + "/a.jsonl", dir + "/data"), 0);
    const std::string a = ReadFile(dir + "/a.jsonl");
    for (const char* expected : {"\"event\":\"dialog\",\"title\":\"Age Verification\"",
                                 "\"event\":\"dialog\",\"title\":\"Privacy Policy Guide\"",
                                 "\"event\":\"screen\",\"name\":\"MoreGamesPanel\"",
                                 "\"event\":\"screen\",\"name\":\"MoreGamesInterstitial\""})
        EXPECT_NE(a.find(expected), std::string::npos) << expected;
    EXPECT_EQ(a.find("log_error"), std::string::npos) << "the bundled feed and answer are whole";
    // "Not under 16" records nothing, so the next run asks again.
    ASSERT_EQ(Run(args, dir + "/b.jsonl", dir + "/data"), 0);
    EXPECT_NE(ReadFile(dir + "/b.jsonl").find("\"title\":\"Age Verification\""), std::string::npos);
}
