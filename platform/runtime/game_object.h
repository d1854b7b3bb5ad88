#pragma once
// Scene objects: a game object has a name, tag, layer, a transform in a parent/child
// hierarchy, an active flag and components. Behaviours are components with the engine's
// hooks; only those that override a per-frame hook are put on that hook's list.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
class World;

class Component : public Object {
public:
    // Components are made by GameObject::AddComponent, which binds them to their object.
    Component();
    ~Component() override;

    GameObject& gameObject;
    Transform& transform;

    const std::string& Name() const;
    bool CompareTag(std::string_view tag) const;
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    explicit Component(GameObject& owner);

private:
    friend class GameObject;
    friend class World;
};

class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalScale() const { return localScale_; }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    Vector3 LossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }

    void Translate(Vector3 delta, bool selfSpace = true);
    // Rotates by Euler angles in the object's own space (or the world's).
    void Rotate(Vector3 euler, bool selfSpace = true);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());
    void LookAt(const Transform& target, Vector3 up = Vector3::Up()) { LookAt(target.Position(), up); }

    Transform* Parent() const { return parent_; }
    Transform* Root();
    // keepWorld keeps the world pose; otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    Transform* Find(std::string_view name) const;  // a direct child by name; "a/b" walks down
    void DetachChildren();
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class World;
    explicit Transform(GameObject& owner) : Component(owner) {}
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

enum class Hook : int { Update, LateUpdate, FixedUpdate, Count };

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;

    // --- Hooks ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}

    // --- Routines ---
    // Runs the routine synchronously up to its first suspension. On an inactive object it
    // logs an error and starts nothing.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle& handle);  // also clears the handle
    void StopAllCoroutines();
    // Stops the running instance (if any) and starts the new one in its place.
    void RestartCoroutine(RoutineHandle& handle, Routine routine);

    // --- Timed calls (scaled time), by name ---
    template <class T>
    void Invoke(std::string name, void (T::*method)(), float delay) {
        T* self = static_cast<T*>(this);
        ScheduleInvoke(
            std::move(name), [self, method] { (self->*method)(); }, delay, -1.0f);
    }
    template <class T>
    void InvokeRepeating(std::string name, void (T::*method)(), float delay, float rate) {
        T* self = static_cast<T*>(this);
        ScheduleInvoke(
            std::move(name), [self, method] { (self->*method)(); }, delay, rate);
    }
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    bool Awoken() const { return awoken_; }
    bool Started() const { return started_; }

private:
    friend class GameObject;
    friend class World;
    friend class detail::Scheduler;
    void ScheduleInvoke(std::string name, std::function<void()> fn, float delay, float rate);

    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable delivered and not yet OnDisable
    bool started_ = false;
    bool startPending_ = false;
    std::uint8_t hooks_ = 0;  // bit per Hook the concrete type overrides
    bool wantsStart_ = false;
    int hookIndex_[static_cast<int>(Hook::Count)] = {-1, -1, -1};
    int startIndex_ = -1;
    std::vector<RoutineHandle> routines_;
};

class GameObject final : public Object {
public:
    // Creates an object in the active scene (or under parent). While a scene or prefab is
    // being built its components wake only once the build is done.
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first active object with this name in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform& transform;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    Scene* GetScene() const { return scene_; }

    template <class T, class... A>
    T& AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    struct Token {};

public:
    explicit GameObject(Token, std::string objectName);

private:
    static GameObject*& PendingOwner();
    void AttachComponent(Component* c, std::uint8_t hooks, bool wantsStart);

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool built_ = false;  // false while a scene or prefab build is still running
    bool dead_ = false;   // destroyed; freed by the world's storage pass
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transformStorage_;
};

namespace detail {
// Which per-frame hooks a concrete behaviour type overrides, read off its member types:
// an override is declared in T or a base below Behaviour.
template <class T>
constexpr std::uint8_t HookMask() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint8_t m = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= 1u << int(Hook::Update);
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            m |= 1u << int(Hook::LateUpdate);
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            m |= 1u << int(Hook::FixedUpdate);
        return m;
    }
}
template <class T>
constexpr bool WantsStart() {
    if constexpr (!std::is_base_of_v<Behaviour, T>)
        return false;
    else
        return !std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>;
}
}  // namespace detail

// --- templates ---

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "every object already has a transform");
    GameObject*& pending = PendingOwner();
    GameObject* saved = pending;
    pending = this;
    T* c = new T(std::forward<A>(args)...);
    pending = saved;
    AttachComponent(c, detail::HookMask<T>(), detail::WantsStart<T>());
    return *c;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyPending()) continue;
        // A final type is matched by its exact type, which is cheaper than a cast.
        if constexpr (std::is_final_v<T>) {
            const Component& component = *c;
            if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
        } else if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    if constexpr (std::is_same_v<T, Transform>) return const_cast<Transform*>(&transformStorage_);
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->IsDestroyPending())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transformStorage_.children_)
        if (T* t = child->gameObject.GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    out = GetComponents<T>();
    for (Transform* child : transformStorage_.children_) {
        auto more = child->gameObject.GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transformStorage_; t; t = t->Parent())
        if (T* c = t->gameObject.GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject.GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject.GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return gameObject.GetComponentInChildren<T>(inc);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject.GetComponentsInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject.GetComponentInParent<T>();
}

}  // namespace engine
