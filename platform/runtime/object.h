#pragma once
// The base of every engine object and the weak handle that reads as none once its
// target is destroyed.

#include <cstdint>
#include <memory>

namespace engine {

class Object;

// Shared between an object and every handle to it; the object clears it as it dies.
struct ControlBlock {
    Object* target = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ControlBlock>& Control() const { return control_; }
    std::uint64_t InstanceId() const { return id_; }
    // Destroy was called; the object still lives until the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class World;
    std::shared_ptr<ControlBlock> control_;
    std::uint64_t id_;
    bool destroyPending_ = false;
};

// A weak handle. Game code holds other objects through it, never through a raw pointer
// to something that may die.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) control_ = static_cast<const Object*>(target)->Control();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (!control_ || !control_->target) return nullptr;
        return static_cast<T*>(control_->target);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Alive() const { return Get() != nullptr; }
    void Reset() { control_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ControlBlock> control_;
};

}  // namespace engine
