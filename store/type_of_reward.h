#pragma once
// What an in-app store card pays.

namespace Korvane::InAppStore {

enum class TypeOfReward : int { Cash = 0, Coin = 1 };

inline const char* Name(TypeOfReward type) {
    return type == TypeOfReward::Coin ? "Coin" : "Cash";
}

}  // namespace Korvane::InAppStore
