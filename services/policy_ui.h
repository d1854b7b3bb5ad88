#pragma once
// A control that opens the game's privacy-policy page.

#include <string>

#include "platform/runtime/game_object.h"

class PolicyUI : public engine::Behaviour {
public:
    enum class Accounts : int {
        None = 0,
        KorvaneStudio,
        KorvaneGames,
        KorvaneMobile,
        KorvaneArcade,
        KorvaneAction,
        KorvaneSims,
        KorvaneRacing,
        KorvaneKids,
        KorvanePuzzle,
        KorvaneLabs
    };

    Accounts accountName = Accounts::None;  // the publisher account; nothing reads it
    std::string privacyPolicyAddress = "https://korvane.example/privacy-policy";

    void PrivacyPolicyBtn();
};
