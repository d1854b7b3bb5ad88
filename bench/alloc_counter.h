#pragma once
// Counts heap allocations made by this program, so a benchmark can report them per frame.

#include <cstdint>

namespace bench {
std::uint64_t Allocations();
}
