#pragma once
// Internal: the tweens of the running world and the frame service that advances them.
// The world's service list owns the runner, so a new world starts with none.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/tween/ease.h"

namespace engine::detail {

struct TweenData {
    std::uint64_t id = 0;
    Ref<GameObject> owner;
    bool owned = false;              // stops once the owner is gone
    std::function<Vector3()> begin;  // reads the start value when the tween begins
    std::function<void(Vector3)> setter;
    std::function<void()> onComplete;
    Vector3 from, to;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Linear;
    LoopType loop = LoopType::None;
    int loopCount = 1;  // there-and-back trips; 0 or less: for ever
    bool ignoreTimeScale = false;
    bool begun = false;
    bool dead = false;
    double elapsed = 0;  // including the delay
};

class TweenRunner {
public:
    // The runner of the current world, made on first use when `create` is set; null when
    // no world runs (or none was made).
    static TweenRunner* Get(bool create);

    std::uint64_t Add(TweenData data);
    TweenData* Find(std::uint64_t id);
    void Kill(std::uint64_t id);
    void KillAll(const GameObject& target);
    int ActiveCount() const;
    void Advance();

private:
    void Step(TweenData& t, double dt);
    void Compact();

    std::vector<TweenData> tweens_;
    // Tweens started while the list is being advanced wait here, so that no callback runs
    // from storage that a push could move.
    std::vector<TweenData> started_;
    bool advancing_ = false;
};

}  // namespace engine::detail
