/*
 * Runs command lines through ParseOptions and checks both halves of what comes back: the options
 * when a line is accepted, the error text when it is refused. The arguments are the flags alone,
 * without a program name, and each call stands by itself, so the tests share no state. Good lines
 * are compared field by field, faulty ones are walked from tables, and an empty line shows the
 * values that hold when nothing is asked for.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

using korvane::ParseOptions;

TEST(Options, ReadsEveryFlag) {
    auto r = ParseOptions({"--headless", "--autoplay", "--seed", "42", "--trace", "t.jsonl", "--data-dir",
                           "/tmp/x", "--max-seconds", "12.5", "--frames", "300", "--sessions", "4"});
    // Stops here on a refusal, since the checks below dereference the options; the parser's own
    // error is then printed as the reason.
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_TRUE(r.options->autoplay);
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->traceFile, "t.jsonl");
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    // maxSeconds and frames are optional within the options, hence the second dereference; both
    // flags are passed above, so there is a value to read.
    EXPECT_DOUBLE_EQ(*r.options->maxSeconds, 12.5);
    EXPECT_EQ(*r.options->frames, 300);
    EXPECT_EQ(r.options->sessions, 4);
    EXPECT_EQ(ParseOptions({"--headless"}).options->sessions, 1) << "one session unless asked";
}

TEST(Options, BadCommandLinesAreRefused) {
    // One fault to a row, so a refusal can't come from something else: an unknown flag, a value
    // left out, a value of the wrong form or out of range.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "12x"},
        {"--frames", "0"},
        {"--frames", "2.5"},
        {"--sessions"},
        {"--sessions", "0"},
        {"--sessions", "-3"},
        {"--max-seconds", "0"},
        {"--max-seconds", "nan"},
        {"--max-seconds", "inf"},
        {"--trace"},
        {"--data-dir", ""},
        {"headless"},
        {"--window"},
        {"--window", "1280"},
        {"--window", "1280x"},
        {"--window", "x720"},
        {"--window", "0x720"},
        {"--window", "63x720"},
        {"--window", "1280x-720"},
        {"--window", "1280x720x3"},
        {"--window", "99999x720"},
        {"--vsync", "yes"},
        {"--vsync"},
        {"--screenshot"},
        {"--screenshot", "shot.png"},  // which frame?
    };
    for (const auto& args : bad) {
        auto r = ParseOptions(args);
        // args[0] is read here, so a row must hold at least one argument. The empty command line
        // is valid and is tested with the defaults.
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(Options, RepeatsAndExtremeValuesAreToldInTheirOwnWords) {
    // The error is a fragment looked for inside the message, so the words around it may change.
    // Limits are tried from both sides: 18446744073709551615 is 2^64 - 1 and fits, one more does
    // not.
    struct Case {
        std::vector<std::string> args;
        const char* error;  // empty: accepted
    } cases[] = {
        {{"--seed", "1", "--seed", "2"}, "--seed is given more than once"},
        {{"--headless", "--headless"}, "--headless is given more than once"},
        {{"--trace", "a", "--frames", "3", "--trace", "b"}, "--trace is given more than once"},
        {{"--seed", "18446744073709551615"}, ""},
        {{"--seed", "18446744073709551616"}, "too large: a seed fits in 64 bits"},
        {{"--seed", "99999999999999999999999"}, "too large: a seed fits in 64 bits"},
        {{"--max-seconds", "1e-320"}, ""},  // a denormal is still a positive number
        {{"--max-seconds", "1e-400"}, "too small to tell from zero"},
        {{"--max-seconds", "1e400"}, "too large"},
        {{"--max-seconds", "-1e-320"}, "needs a positive number"},
        {{"--max-seconds", " 5"}, "needs a positive number"},
        {{"--frames", "9223372036854775808"}, "too large"},
        {{"--sessions", "9223372036854775808"}, "--sessions 9223372036854775808 is too large"},
        {{"--sessions", "2", "--sessions", "3"}, "--sessions is given more than once"},
        {{"--\x1b]0;owned\x07"}, "unknown flag '--\\x1b]0;owned\\x07'"},  // printed to the terminal
        {{"--seed", "99999999999999999999\x1b[2J"}, "needs a non-negative integer"},
    };
    // In the last row the digits alone would overflow, but the bytes after them make it no integer
    // at all, and that is the fault to be told.
    for (const auto& c : cases) {
        auto r = ParseOptions(c.args);
        if (*c.error == 0) {
            EXPECT_TRUE(r.options) << c.args.back() << ": " << r.error;
        } else {
            EXPECT_FALSE(r.options) << c.args.back();
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
    }
    // Being accepted is not enough: the denormal must also arrive above zero, not rounded to 0 on
    // the way.
    auto tiny = ParseOptions({"--max-seconds", "1e-320"});
    ASSERT_TRUE(tiny.options);
    EXPECT_GT(*tiny.options->maxSeconds, 0.0);
}

TEST(Options, ReadsTheWindowFlags) {
    // --frames is needed here, because --screenshot without it is among the refused lines above.
    auto r = ParseOptions({"--window", "800x600", "--fullscreen", "--vsync", "off", "--screenshot",
                           "shot.png", "--frames", "5"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->windowWidth, 800);
    EXPECT_EQ(r.options->windowHeight, 600);
    EXPECT_TRUE(r.options->fullscreen);
    EXPECT_FALSE(r.options->vsync);
    EXPECT_EQ(r.options->screenshotFile, "shot.png");
    // The values above all differ from these defaults, which shows that they were read from the
    // flags.
    auto d = ParseOptions({});
    ASSERT_TRUE(d.options);
    EXPECT_EQ(d.options->windowWidth, 1280);
    EXPECT_EQ(d.options->windowHeight, 720);
    EXPECT_TRUE(d.options->vsync);
    EXPECT_FALSE(d.options->fullscreen);
}

TEST(Options, DefaultsAndHelp) {
    auto r = ParseOptions({});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->seed, 1u);
    EXPECT_FALSE(r.options->maxSeconds);
    EXPECT_TRUE(ParseOptions({"--help"}).help);
}

}  // namespace
