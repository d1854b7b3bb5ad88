/*
 * Parses the command line and runs the session, whose result is the exit code; help goes to stdout
 * with 0, a bad command line to stderr with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = korvane::ParseOptions(args);
    if (parsed.help) {
        std::fputs(korvane::Usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "korvane: %s\n%s", parsed.error.c_str(), korvane::Usage().c_str());
        return 2;
    }
    return korvane::RunSession(*parsed.options);
}
