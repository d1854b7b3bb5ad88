#pragma once
// One run of the game: sets up the engine from the command line, plays frames until a limit
// or the game asks to stop, and prints a summary.

#include <string>

#include "app/options.h"

namespace korvane {

int RunSession(const Options& options);

}  // namespace korvane
