#pragma once
// Code attached to an animator state: told when its state is entered and left. Each animator
// gets its own instances, made from the factories its controller's states carry.

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    // When a transition into the state begins (so during a cross-fade both states are live).
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    // When the transition out of the state has finished.
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

}  // namespace engine
