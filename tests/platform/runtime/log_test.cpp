/*
 * Checks how the log escapes text, cuts long text and suppresses repeats. Escape is called
 * directly on raw strings, while Error and Once run inside a test world and are read back through
 * Errors, Lines and Count.
 */
#include "platform/runtime/log.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

namespace {

TEST(Log, OutsideTextCannotReachTheTerminalRaw) {
    // Valid UTF-8 passes unchanged; control bytes and malformed sequences become visible escapes.
    // The nul case gives its length, 8, because a bare literal would end at the nul.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain text, é and 日本", "plain text, é and 日本"},
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"two\nlines\r\ttab", "two\\nlines\\r\\ttab"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},                                        // C1 control sequence introducer
        {"\xff\xfe bad \xe2\x82", "\\xff\\xfe bad \\xe2\\x82"},   // stray and cut-off bytes
        {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},  // overlong form, surrogate
        {"\x7f", "\\x7f"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Log::Escape(c.in), c.out) << c.out;

    engine::testing::World world;
    engine::Log::Error("env value '\x1b[31mred'");
    ASSERT_EQ(engine::Log::Errors().size(), 1u);
    EXPECT_EQ(engine::Log::Errors()[0], "env value '\\x1b[31mred'");
}

TEST(Log, OnceWritesALineOnlyTheFirstTimeSinceTheLastClear) {
    engine::testing::World world;
    // Three identical calls leave one line, and the other text makes two in total. Clear also
    // forgets which texts were seen.
    for (int i = 0; i < 3; ++i) engine::Log::Once(engine::LogLevel::Info, "not built yet");
    engine::Log::Once(engine::LogLevel::Info, "another thing");
    EXPECT_EQ(engine::Log::Count("not built yet"), 1);
    EXPECT_EQ(engine::Log::Lines().size(), 2u);
    engine::Log::Clear();
    engine::Log::Once(engine::LogLevel::Info, "not built yet");
    EXPECT_EQ(engine::Log::Count("not built yet"), 1);
}

TEST(Log, LongOutsideTextIsCutWithANoteOfHowMuch) {
    EXPECT_EQ(engine::Log::Escape(std::string(250, 'x'), 10), "xxxxxxxxxx... (240 more bytes)");
    EXPECT_EQ(engine::Log::Escape("exactly", 7), "exactly");
    // The literal is split because b and c are hex digits and would extend the escape. The limit
    // counts input bytes, not escaped output: 2 of 4 are kept, so 2 are reported.
    EXPECT_EQ(engine::Log::Escape("a\x1b"
                                  "bc",
                                  2),
              "a\\x1b... (2 more bytes)");
}

}  // namespace
