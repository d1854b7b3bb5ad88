#pragma once
// A weak handle to a component seen through one of the kit's interfaces (the game's input,
// vitals or look component): reads as none once the component is destroyed.

#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/log.h"

namespace engine::fps {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(I* target) { Set(target); }
    InterfaceRef& operator=(I* target) {
        Set(target);
        return *this;
    }

    I* Get() const {
        Component* c = component_.Get();
        return c ? dynamic_cast<I*>(c) : nullptr;
    }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    void Set(I* target) {
        component_.Reset();
        if (!target) return;
        // Only a component can say when it dies; anything else would be a dangling pointer.
        auto* c = dynamic_cast<Component*>(target);
        if (!c) {
            Log::Error(std::string("InterfaceRef: the target is not a component; not kept"));
            return;
        }
        component_ = c;
    }
    Ref<Component> component_;
};

}  // namespace engine::fps
