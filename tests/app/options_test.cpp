#include <gtest/gtest.h>

#include "app/options.h"

namespace {

using korvane::ParseOptions;

TEST(Options, ReadsEveryFlag) {
    auto r = ParseOptions({"--headless", "--autoplay", "--seed", "42", "--trace", "t.jsonl", "--data-dir",
                           "/tmp/x", "--max-seconds", "12.5", "--frames", "300"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_TRUE(r.options->autoplay);
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->traceFile, "t.jsonl");
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    EXPECT_DOUBLE_EQ(*r.options->maxSeconds, 12.5);
    EXPECT_EQ(*r.options->frames, 300);
}

TEST(Options, BadCommandLinesAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "12x"},
        {"--frames", "0"},
        {"--frames", "2.5"},
        {"--max-seconds", "0"},
        {"--max-seconds", "nan"},
        {"--max-seconds", "inf"},
        {"--trace"},
        {"--data-dir", ""},
        {"headless"},
    };
    for (const auto& args : bad) {
        auto r = ParseOptions(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(Options, DefaultsAndHelp) {
    auto r = ParseOptions({});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->seed, 1u);
    EXPECT_FALSE(r.options->maxSeconds);
    EXPECT_TRUE(ParseOptions({"--help"}).help);
}

}  // namespace
