#include <gtest/gtest.h>

#include "platform/runtime/log.h"

namespace {

TEST(LogEscape, OutsideTextCannotForgeLinesOrControlTheTerminal) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {Case{"plain text", "plain text"}, Case{"a\nb\r\tc", "a\\nb\\r\\tc"},
                          Case{"\x1b[2J", "\\u001b[2J"}, Case{"say \"hi\" \\o/", "say \\\"hi\\\" \\\\o/"},
                          Case{std::string("nul\0byte", 8), "nul\\u0000byte"}, Case{"", ""}}) {
        EXPECT_EQ(engine::Log::Escape(c.in), c.out) << c.in;
    }
    EXPECT_EQ(engine::Log::Escape(std::string(250, 'x'), 10), "xxxxxxxxxx... (240 more bytes)");
    EXPECT_EQ(engine::Log::Escape("exactly", 7), "exactly");
}

}  // namespace
