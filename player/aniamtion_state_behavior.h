#pragma once
// Attached to states of the player body's animator: while a drinking state plays, the drink
// model shows in the player's hand.

#include <string>

#include "platform/animation/state_behaviour.h"

namespace Korvane::Player {

class AniamtionStateBehavior : public engine::StateBehaviour {
public:
    AniamtionStateBehavior() = default;
    explicit AniamtionStateBehavior(std::string type) : animationType(std::move(type)) {}

    std::string animationType = "Drink";

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                      int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layerIndex) override;

private:
    void ShowDrinkModel(bool show);
};

}  // namespace Korvane::Player
