/*
 * Implements the object model: identity and lifetime tracking for Object, the transform hierarchy,
 * and the parts of Behaviour and GameObject that report to the World. A Transform stores only
 * local values and works out world ones by walking up its parents, so moving a parent needs no
 * update of its children. Changes to parent, active or enabled state are stored first and then
 * announced to the current World, which also runs coroutines and delayed invokes.
 */
#include "platform/runtime/game_object.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/world.h"

namespace engine {

// --- Object ---

namespace {
std::uint64_t NextInstanceId() {
    // Counting starts at 1, so 0 is never handed out as an id.
    static std::uint64_t next = 0;
    return ++next;
}

// A component holds its object by reference and cannot exist without one, so a missing owner ends
// the program.
GameObject& RequireOwner(GameObject* owner) {
    if (!owner) {
        std::fputs("engine: a component was constructed outside GameObject::AddComponent\n", stderr);
        std::abort();
    }
    return *owner;
}
}  // namespace

// The control block is shared and can outlive the object, so a holder such as an Event handler can
// still ask whether its target exists.
Object::Object() : control_(std::make_shared<ControlBlock>()), id_(NextInstanceId()) {
    control_->target = this;
}
Object::~Object() {
    // Runs after the derived destructors, so the target still reads as alive while they execute.
    control_->target = nullptr;
}

// --- Component ---

GameObject*& GameObject::PendingOwner() {
    // Returned by reference so that the owner can be set before a component is constructed;
    // Component's default constructor reads it from here.
    static GameObject* owner = nullptr;
    return owner;
}

Component::Component()
    : gameObject(RequireOwner(GameObject::PendingOwner())), transform(gameObject.transform) {}
// This one bypasses PendingOwner. It reads owner.transform, so that reference must already be
// bound.
Component::Component(GameObject& owner) : gameObject(owner), transform(owner.transform) {}
Component::~Component() = default;

const std::string& Component::Name() const {
    return gameObject.name;
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject.CompareTag(tag);
}

// --- Transform ---

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::Rotation() const {
    // Normalizing at each level keeps rounding errors from building up along a deep hierarchy.
    return parent_ ? (parent_->Rotation() * localRotation_).Normalized() : localRotation_;
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with position (10, 0, 0), no rotation and scale 2, local (1,
    // 0, 0) becomes (12, 0, 0).
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse order: position, rotation, then scale.
    Vector3 v = Quaternion::Inverse(Rotation()) * (world - Position());
    Vector3 s = LossyScale();
    // An axis scaled to zero has lost its coordinate, so 0 is returned in place of an infinity or
    // NaN.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(Quaternion q) {
    // Chosen so that the parent's rotation times the local one gives q again.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->Rotation()) * q).Normalized() : q.Normalized();
}

void Transform::Translate(Vector3 delta, bool selfSpace) {
    // In self space the delta is turned by the rotation but not scaled, so its length stays in
    // world units.
    SetPosition(Position() + (selfSpace ? Rotation() * delta : delta));
}

void Transform::Rotate(Vector3 euler, bool selfSpace) {
    Quaternion r = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    if (selfSpace)
        localRotation_ = (localRotation_ * r).Normalized();
    else
        SetRotation(r * Rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // The offset from the point is turned, and then the object by the same angle, so it keeps the
    // same side towards the point. Half a turn about the y axis through the origin takes (2, 0, 0)
    // to (-2, 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 dir = worldPoint - Position();
    // A target at the object's own position gives no direction, so the rotation is left as it is.
    if (dir.SqrMagnitude() < Mathf::Epsilon) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself; SetParent relies on
    // that to refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform.SetParent: '" + gameObject.name +
                   "' cannot become a child of its own descendant");
        return;
    }
    // The world pose must be read before parent_ changes, because these getters go through the
    // parent.
    Vector3 p = Position();
    Quaternion r = Rotation();
    Vector3 s = LossyScale();
    Transform* old = parent_;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Without keepWorld the local values stay, and the object takes up that same pose relative to
    // its new parent.
    if (keepWorld) {
        SetPosition(p);
        SetRotation(r);
        if (parent_) {
            Vector3 ps = parent_->LossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. A zero parent scale cannot be
            // divided out, so the world value is kept as the local one.
            auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
            localScale_ = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
        } else {
            localScale_ = s;
        }
    }
    // Announced last, when both child lists and the pose are settled; the old parent may be null.
    World::Current().OnParentChanged(gameObject, old);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= ChildCount()) {
        Log::Error("Transform.GetChild: index " + std::to_string(i) + " out of range on '" + gameObject.name +
                   "'");
        return nullptr;
    }
    return children_[static_cast<std::size_t>(i)];
}

Transform* Transform::Find(std::string_view name) const {
    auto slash = name.find('/');
    // For "a/b" the head is "a" and the rest is searched for below it; with no slash the head is
    // the whole name.
    std::string_view head = name.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject.IsDestroyPending() || c->gameObject.name != head) continue;
        if (slash == std::string_view::npos) return c;
        // A failed search below one child goes on to the next child of the same name.
        if (Transform* deeper = c->Find(name.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop has to run over a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

int Transform::SiblingIndex() const {
    if (!parent_) {
        // A root has no parent's child list, so its index is its place among the scene's roots, or
        // 0 if it has no scene or is not listed there.
        if (Scene* s = gameObject.GetScene()) {
            const auto& roots = s->Roots();
            auto it = std::find(roots.begin(), roots.end(), &gameObject);
            return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
        }
        return 0;
    }
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the index counts among the other siblings: moving A to 1 in A,
    // B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// --- Behaviour ---

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool on) {
    // Setting the same value again stops here, so the World hears of real changes only.
    if (enabled_ == on) return;
    enabled_ = on;
    World::Current().OnEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && gameObject.ActiveInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return World::Current().Scheduler().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle& handle) {
    if (handle) World::Current().Scheduler().Stop(handle);
    // The caller's handle is emptied, so stopping through it again does nothing.
    handle = {};
}

void Behaviour::StopAllCoroutines() {
    World::Current().Scheduler().StopAllOf(*this);
}

void Behaviour::RestartCoroutine(RoutineHandle& handle, Routine routine) {
    StopCoroutine(handle);
    handle = StartCoroutine(std::move(routine));
}

void Behaviour::ScheduleInvoke(std::string name, std::function<void()> fn, float delay, float rate) {
    World::Current().ScheduleInvoke(*this, std::move(name), std::move(fn), delay, rate);
}
void Behaviour::CancelInvoke() {
    // A null name stands for every invoke of this behaviour; the overload below passes a name to
    // cancel just those.
    World::Current().CancelInvokes(*this, nullptr);
}
void Behaviour::CancelInvoke(std::string_view name) {
    std::string n(name);
    World::Current().CancelInvokes(*this, &n);
}
bool Behaviour::IsInvoking(std::string_view name) const {
    std::string n(name);
    return World::Current().HasInvoke(*this, &n);
}
bool Behaviour::IsInvoking() const {
    return World::Current().HasInvoke(*this, nullptr);
}

// --- GameObject ---

GameObject::GameObject(Token, std::string objectName)
    : name(std::move(objectName)), transform(transformStorage_), transformStorage_(*this) {}

GameObject::~GameObject() {
    // Components go first, newest first, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    World::Current().VisitLoaded([&](GameObject& go) {
        if (go.ActiveInHierarchy() && !go.IsDestroyPending() && go.name == name) {
            found = &go;
            // Returning false ends the visit, so the first active match wins.
            return false;
        }
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Current().VisitLoaded([&](GameObject& go) {
        if (go.ActiveInHierarchy() && !go.IsDestroyPending() && go.tag == tag) out.push_back(&go);
        return true;
    });
    return out;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::Current().OnActiveChanged(*this);
}

void GameObject::AttachComponent(Component* c, std::uint8_t hooks, bool wantsStart) {
    // The list takes ownership of the component, and the destructor releases it.
    components_.emplace_back(c);
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) {
        // Filled in before the World is told, so it receives a behaviour whose hooks are already
        // known; for a component that is not a Behaviour it receives null.
        b->hooks_ = hooks;
        b->wantsStart_ = wantsStart;
    }
    World::Current().OnComponentAdded(*this, b);
}

}  // namespace engine
