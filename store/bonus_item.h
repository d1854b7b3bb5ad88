#pragma once
// One prize of the daily wheel: what it pays (by ID), how likely it is and where the pointer
// stops to show it.

#include <string>

namespace Korvane::Store {

struct BonusItem {
    std::string name;
    int ID = 0;                    // prize number: 1 cash, 2 bomb, 3 grenade, 4 drink, 5 shield, 6 health kit
    float ProbabilityPercent = 0;  // weight in percent
    float Angle = 0;               // degrees of the pointer at which this prize shows

    float Percent() const { return ProbabilityPercent / 100.0f; }
    friend bool operator<(const BonusItem& a, const BonusItem& b) { return a.Percent() < b.Percent(); }
};

}  // namespace Korvane::Store
