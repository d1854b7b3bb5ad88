#pragma once
// How the statistics, achievements and store print their numbers.

#include <string>

namespace Korvane::Store {

class ProgressText {
public:
    // At least `digits` digits ("00" for 2: 7 prints 07, -3 prints -03).
    static std::string Padded(long long value, int digits);
    // "07 / 50".
    static std::string Counter(int current, int max);
    // current / max for a progress bar; an empty goal (max 0 or below) reads as full once
    // anything is reached, and as empty before.
    static float Fill(int current, int max);
};

}  // namespace Korvane::Store
