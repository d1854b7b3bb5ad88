/*
 * Runs whole headless sessions through the program's own option parser and session call, and
 * judges them by exit status, trace file and console output. Each test has a temporary folder of
 * its own for traces and saves. Runs given separate data directories start equally fresh, while
 * runs sharing one go on from the same save, and the tests choose between the two on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/options.h"
#include "app/session.h"
#include "platform/runtime/paths.h"

namespace {

// Keeps every newline, so two traces can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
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

    // Puts the test's own options after the fixed ones and returns the session's exit status. The
    // data directory is passed in so that a test can share it between runs or keep them apart.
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
    // Each run gets its own data directory, or the second would start from the first one's save.
    ASSERT_EQ(Run({"--seed", "7", "--max-seconds", "30"}, dir + "/a.jsonl", dir + "/data-a"), 0);
    ASSERT_EQ(Run({"--seed", "7", "--max-seconds", "30"}, dir + "/b.jsonl", dir + "/data-b"), 0);
    std::string a = ReadFile(dir + "/a.jsonl");
    // Two missing traces would both read as empty and compare equal, so the first must hold
    // something.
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
    // npos is the largest value, so min picks the ending that was found: won at 5000 and lost at
    // npos gives 5000. Only when neither is there does it stay npos.
    ASSERT_NE(std::min(won, lost), std::string::npos);
    EXPECT_TRUE(won == std::string::npos || lost == std::string::npos);
    EXPECT_GT(a.rfind("\"scene\":\"MainMenu\""), std::min(won, lost));
}

TEST_F(ProgramTest, StopsAtTheFrameLimit) {
    EXPECT_EQ(Run({"--frames", "3"}, dir + "/t.jsonl", dir + "/data"), 0);
    std::string t = ReadFile(dir + "/t.jsonl");
    // The fragment has no closing character, so it also rules out later frames whose number begins
    // with 4, such as 40.
    EXPECT_EQ(t.find("\"frame\":4"), std::string::npos);
}

// Counts places in the whole text, not lines, so two matches on one line count as two. The search
// resumes one character on, which lets overlapping matches count as well.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(ProgramTest, AnUnusableDataDirectoryIsToldOnceAndTheRunFails) {
    const std::string file = dir + "/plain-file";
    std::ofstream(file) << "x";
    // A plain file, a device, a path below a file and a path in /proc: none can be made into a
    // folder, even by root, so the test does not hang on permissions.
    for (const std::string& data :
         {file, std::string("/dev/null"), file + "/below", std::string("/proc/korvane")}) {
        ::testing::internal::CaptureStderr();
        const int status = Run({"--frames", "30"}, dir + "/t.jsonl", data);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 1) << data;
        EXPECT_EQ(Count(err, "the data directory cannot be used"), 1) << err;
        EXPECT_EQ(Count(err, "\n"), 1) << "one message, nothing after it: " << err;
        EXPECT_NE(err.find(data), std::string::npos) << err;
    }
}

// The scripts are read on first use, so this runs in a fresh process.
TEST_F(ProgramTest, BadServiceScriptsAreToldOnceEach) {
    const std::string trace = dir + "/t.jsonl";
    // The body runs in a child process, which can hand back only its exit code, so both counts are
    // packed into it: one of each gives 1 * 10 + 1 = 11, and an ads message told twice would give
    // 21.
    EXPECT_EXIT(
        {
            setenv("KORVANE_ADS", "fill=maybe", 1);
            setenv("KORVANE_PERMISSIONS", "camera=perhaps", 1);
            Run({"--frames", "5"}, trace, dir + "/data");
            unsetenv("KORVANE_ADS");
            unsetenv("KORVANE_PERMISSIONS");
            std::string t = ReadFile(trace);
            std::exit(Count(t, "KORVANE_ADS") * 10 + Count(t, "KORVANE_PERMISSIONS"));
        },
        ::testing::ExitedWithCode(11), "");
}

TEST_F(ProgramTest, ATraceThatCannotBeWrittenFailsTheRun) {
    ::testing::internal::CaptureStderr();
    // /dev/full opens normally and then refuses what is written for lack of space, so this covers
    // a failure after opening; the missing folder below covers the opening itself.
    EXPECT_EQ(Run({"--frames", "30"}, "/dev/full", dir + "/data"), 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "cannot write /dev/full"), 1) << err;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--frames", "30"}, dir + "/no-such-folder/t.jsonl", dir + "/data"), 1);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot open " + dir + "/no-such-folder/t.jsonl"), std::string::npos) << err;
}

}  // namespace

TEST_F(ProgramTest, AnAutoplaySessionAnswersTheServicePromptsAndSeesTheCrossPromotion) {
    const std::vector<std::string> args = {"--autoplay", "--seed", "5", "--max-seconds", "120"};
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(Run(args, dir + "/a.jsonl", dir + "/data"), 0);
    // Stopped by the time limit on foot: the summary says the level was still under way.
    EXPECT_NE(::testing::internal::GetCapturedStdout().find(
                  "korvane: autoplay: the run stopped with the level under way, "),
              std::string::npos);
    const std::string a = ReadFile(dir + "/a.jsonl");
    for (const char* expected : {"\"event\":\"dialog\",\"title\":\"Age Verification\"",
                                 "\"event\":\"dialog\",\"title\":\"Privacy Policy Guide\"",
                                 "\"event\":\"screen\",\"name\":\"MoreGamesPanel\"",
                                 "\"event\":\"screen\",\"name\":\"MoreGamesInterstitial\""})
        EXPECT_NE(a.find(expected), std::string::npos) << expected;
    EXPECT_EQ(a.find("log_error"), std::string::npos) << "the bundled feed and answer are whole";
    // "Not under 16" records nothing, so the next run asks again.
    ASSERT_EQ(Run(args, dir + "/b.jsonl", dir + "/data"), 0);
    // This run shares the first one's data directory, so a recorded answer would have kept the
    // prompt away.
    EXPECT_NE(ReadFile(dir + "/b.jsonl").find("\"title\":\"Age Verification\""), std::string::npos);
}

// Two sessions in one process must play as two runs on one save would: the second starts from
// what the first saved, replays its level once, and nothing of the first is left behind.
TEST_F(ProgramTest, ASoakPlaysItsSessionsOnOneSaveAndReplaysInTheSecond) {
    testing::internal::CaptureStdout();
    const int status = Run({"--autoplay", "--seed", "3", "--sessions", "2", "--max-seconds", "300"},
                           dir + "/a.jsonl", dir + "/data");
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << out;
    const std::string a = ReadFile(dir + "/a.jsonl");
    EXPECT_EQ(Count(a, "\"scene\":\"Startup\""), 2);
    EXPECT_EQ(Count(a, "\"scene\":\"Gameplay\""), 3) << "one level, then one played twice";
    // The replay comes from an end screen, won or lost (npos + 1 wraps to 0: no end before it);
    // the replayed level itself may still be under way at the session's limit.
    const std::size_t replay = a.rfind("\"scene\":\"Gameplay\"");
    // With a position given, rfind takes only matches that start no later than the replay, so the
    // replayed level's own ending does not count.
    const std::size_t endBefore = std::max(a.rfind("\"event\":\"level_failed\"", replay) + 1,
                                           a.rfind("\"event\":\"level_completed\"", replay) + 1);
    EXPECT_GT(endBefore, 0u);
    EXPECT_EQ(a.find("log_error"), std::string::npos);

    // Each cash change starts from the one before it, across the second session's start too.
    std::istringstream lines(a);
    std::optional<long long> cash;
    int changes = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("\"field\":\"totalCash\",\"value\":");
        if (at == std::string::npos) continue;
        long long value = 0, delta = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + at, "\"field\":\"totalCash\",\"value\":%lld,\"delta\":%lld",
                              &value, &delta),
                  2)
            << line;
        // The first change has nothing before it to compare with. After that a total of 250
        // followed by value 300 with delta 50 fits, since 300 - 50 is 250.
        if (cash) {
            EXPECT_EQ(*cash, value - delta) << line;
        }
        cash = value;
        ++changes;
    }
    // With fewer than two changes the comparison in the loop would never have run.
    EXPECT_GE(changes, 2);

    for (const char* expected : {"soak: session 2 of 2", "soak: resident memory at the start ",
                                 "soak: resident memory after the first session ", "soak: saves.db ",
                                 "soak: settings.db ", "soak: 0 error lines"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
}
