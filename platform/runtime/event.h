#pragma once
// Multicast events whose handlers are added and removed by identity (target and member
// function). Firing walks a snapshot, so a handler may add or remove handlers while the
// event fires; a handler whose target object was destroyed is skipped and dropped.

#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/runtime/object.h"

namespace engine {

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a member-function handler; adding one that is already subscribed does nothing.
    template <class T, class M>
    void Add(T* target, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        static_assert(sizeof(M) <= kMethodBytes);
        Handler h = MakeMember(target, method);
        if (Find(h) < 0) handlers_.push_back(std::move(h));
    }
    template <class T, class M>
    void Add(T& target, M method) {
        Add(&target, method);
    }

    // Adds a free-function handler (no target; never dropped).
    void Add(void (*fn)(Args...)) {
        Handler h = MakeFree(fn);
        if (Find(h) < 0) handlers_.push_back(std::move(h));
    }

    // Removing one that is not subscribed does nothing.
    template <class T, class M>
    void Remove(T* target, M method) {
        RemoveAt(Find(MakeMember(target, method)));
    }
    template <class T, class M>
    void Remove(T& target, M method) {
        Remove(&target, method);
    }
    void Remove(void (*fn)(Args...)) { RemoveAt(Find(MakeFree(fn))); }

    template <class T, class M>
    bool Contains(T* target, M method) const {
        return Find(MakeMember(target, method)) >= 0;
    }

    void Clear() { handlers_.clear(); }
    // Live handlers only.
    int Count() const {
        int n = 0;
        for (const auto& h : handlers_)
            if (h.Alive()) ++n;
        return n;
    }

    void Invoke(Args... args) {
        Prune();
        if (handlers_.empty()) return;
        // A snapshot, so that handlers may change the list while it fires.
        std::vector<Handler> snapshot = handlers_;
        for (auto& h : snapshot) {
            if (!h.Alive()) continue;
            h.call(h, args...);
        }
        Prune();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);
    struct Handler {
        void* target = nullptr;
        std::shared_ptr<ControlBlock> life;  // set when the target is an engine object
        bool tracked = false;
        void (*call)(Handler&, Args...) = nullptr;
        std::array<unsigned char, kMethodBytes> method{};
        bool Alive() const { return !tracked || (life && life->target != nullptr); }
        bool Same(const Handler& o) const {
            return target == o.target && call == o.call && method == o.method;
        }
    };

    template <class T, class M>
    static Handler MakeMember(T* target, M method) {
        Handler h;
        h.target = const_cast<void*>(static_cast<const void*>(target));
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target) {
                h.life = static_cast<const Object*>(target)->Control();
                h.tracked = true;
            }
        }
        std::memcpy(h.method.data(), &method, sizeof(M));
        h.call = [](Handler& self, Args... a) {
            M m;
            std::memcpy(&m, self.method.data(), sizeof(M));
            (static_cast<T*>(self.target)->*m)(a...);
        };
        return h;
    }
    static Handler MakeFree(void (*fn)(Args...)) {
        Handler h;
        std::memcpy(h.method.data(), &fn, sizeof(fn));
        h.call = [](Handler& self, Args... a) {
            void (*f)(Args...);
            std::memcpy(&f, self.method.data(), sizeof(f));
            f(a...);
        };
        return h;
    }
    int Find(const Handler& h) const {
        for (std::size_t i = 0; i < handlers_.size(); ++i)
            if (handlers_[i].Same(h) && handlers_[i].Alive()) return static_cast<int>(i);
        return -1;
    }
    void RemoveAt(int i) {
        if (i >= 0) handlers_.erase(handlers_.begin() + i);
    }
    void Prune() {
        std::erase_if(handlers_, [](const Handler& h) { return !h.Alive(); });
    }

    std::vector<Handler> handlers_;
};

}  // namespace engine
