#pragma once
// Service state that lives exactly as long as the current World: made on first use and
// released when the World ends, so every run (and every test) starts from fresh state.

#include <memory>

#include "platform/runtime/world.h"

namespace engine {

template <class T>
class WorldLocal {
public:
    // The state of the current World; null when no World exists. A T with a Frame()
    // member has it called once a frame in `phase`.
    T* Get(ServicePhase phase = ServicePhase::FrameStart) {
        if (!World::Exists()) return nullptr;
        if (auto live = state_.lock()) return live.get();
        auto made = std::make_shared<T>();
        state_ = made;
        // The World's service list is the one place it keeps what we give it until it
        // ends, so the state is owned there and dies with the World.
        if constexpr (requires(T & t) { t.Frame(); }) {
            World::Current().AddService(phase, [made] { made->Frame(); });
        } else {
            World::Current().AddService(phase, [made] {});
        }
        return made.get();
    }

private:
    std::weak_ptr<T> state_;
};

}  // namespace engine
