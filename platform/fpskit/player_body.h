#pragma once
// The player's visible body: its animator and head. When it starts it announces itself, so
// the level can keep the head (enemies aim at it) and the body (the game's actions animate it).

#include "platform/animation/animator.h"
#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"

namespace engine::fps {

class PlayerBody : public Behaviour {
public:
    // Fired from each body's Start.
    static inline Event<PlayerBody&> onStarted;

    Ref<Animator> animator;  // the first one in this object's tree unless set
    Ref<Transform> head;     // this object's transform unless set

    void Awake() override;
    void Start() override;
};

}  // namespace engine::fps
