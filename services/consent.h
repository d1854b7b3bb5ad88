#pragma once
// The privacy button of a consent screen: opens the maker's privacy-policy page.

#include <string>

#include "platform/runtime/game_object.h"

namespace engine {
class Button;
}

class Consent : public engine::Behaviour {
public:
    engine::Ref<engine::Button> privayPolicyButton;
    std::string privacyPolicyAddress = "https://korvane.example/studio/privacy-policy";

    void Awake() override;
    void PrivacyPolicy();
};
