// The program's command line: the input's NUL-separated pieces are the arguments.
#include "app/options.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // At most 64 arguments; the last keeps the rest of the input uncut, NULs included. Empty input
    // gives one empty argument.
    const auto args = korvane::fuzz::Pieces(korvane::fuzz::Text(data, size), '\0', 64);
    const korvane::ParseResult result = korvane::ParseOptions(args);
    if (!result.options && !result.help) korvane::fuzz::Require(!result.error.empty(), "a refusal says why");
    if (result.options && result.options->maxSeconds) {
        const double s = *result.options->maxSeconds;
        // s - s is 0 for a finite number but NaN for infinity or NaN, so those fail the check.
        korvane::fuzz::Require(s > 0 && s - s == 0, "a run is bounded by a positive, finite time");
    }
    if (result.options && result.options->frames)
        korvane::fuzz::Require(*result.options->frames > 0, "a run is bounded by a positive frame count");
    return 0;
}
