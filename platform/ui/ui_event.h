#pragma once
// The event of a UI control (a click, a new slider value): an engine Event, so handlers are
// added and removed by identity and skipped once their object is destroyed, plus callables
// bound to an owner object, for scene code that passes an argument along (an option index).

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/runtime/event.h"

namespace engine {

template <class... Args>
class UiEvent : public Event<Args...> {
public:
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(T* target, M method) { this->Add(target, method); }
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(T& target, M method) { this->Add(&target, method); }
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(T* target, M method) { this->Remove(target, method); }
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(T& target, M method) { this->Remove(&target, method); }

    // Calls fn while `owner` lives; it is skipped once the owner is destroyed.
    void AddListener(Object& owner, std::function<void(Args...)> fn) {
        DropDeadBound();
        bound_.push_back(std::make_unique<Bound>(Bound{Ref<Object>(&owner), std::move(fn)}));
        this->Add(bound_.back().get(), &Bound::Call);
    }

    void RemoveAllListeners() {
        this->Clear();
        for (auto& b : bound_) Retire(std::move(b));
        bound_.clear();
    }

    void Invoke(Args... args) {
        ++firing_;
        Event<Args...>::Invoke(args...);
        if (--firing_ == 0) retired_.clear();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Bound {
        Ref<Object> owner;
        std::function<void(Args...)> fn;
        void Call(Args... args) {
            if (owner && fn) fn(args...);
        }
    };
    // A callable removed while the event fires may still be in the firing's snapshot, so it
    // lives until the firing is over.
    void Retire(std::unique_ptr<Bound> b) {
        if (firing_ > 0) retired_.push_back(std::move(b));
    }
    void DropDeadBound() {
        for (auto& b : bound_) {
            if (b->owner) continue;
            this->Remove(b.get(), &Bound::Call);
            Retire(std::move(b));
        }
        std::erase(bound_, nullptr);
    }

    std::vector<std::unique_ptr<Bound>> bound_;
    std::vector<std::unique_ptr<Bound>> retired_;
    int firing_ = 0;
};

}  // namespace engine
