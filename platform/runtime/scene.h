#pragma once
// Scenes registered by name and build index, asynchronous loading with held-back
// activation, prefabs as functions, and lookups across the loaded scenes.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"

namespace engine {

class Scene {
public:
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    const std::vector<GameObject*>& Roots() const { return roots_; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

// An asynchronous scene load. Progress rises over frames and holds at exactly 0.9 until
// activation is allowed; activation replaces the scene and keeps surviving objects.
class AsyncLoad {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return sceneName_; }
    int BuildIndex() const { return buildIndex_; }

private:
    friend class World;
    std::string sceneName_;
    int buildIndex_ = -1;
    int framesLoaded_ = 0;
    float progress_ = 0;
    bool allowActivation_ = true;
    bool done_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    static void Register(std::string name, int buildIndex, SceneBuilder build);
    static bool IsRegistered(std::string_view name);
    static int BuildIndexOf(std::string_view name);       // -1 when unknown
    static std::string NameOfBuildIndex(int buildIndex);  // empty when unknown

    // Starts loading in the background; an unknown scene logs an error and returns null.
    static std::shared_ptr<AsyncLoad> LoadAsync(std::string_view name);
    static std::shared_ptr<AsyncLoad> LoadAsync(int buildIndex);
    // Replaces the scene at once (start-up and tests).
    static bool Load(std::string_view name);
    static bool Load(int buildIndex);

    static Scene& ActiveScene();
    static int ActiveBuildIndex();
    static void DontDestroyOnLoad(GameObject& object);
    // Frames a load takes to reach 0.9 (default 10).
    static void SetLoadFrames(int frames);

    // Fired after a scene has been built and its objects woken.
    static Event<Scene*> sceneLoaded;
};

// A prefab builds an object tree; instantiating it calls its function.
struct Prefab {
    std::string name;
    std::function<GameObject&()> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// Builds the prefab, places it and wakes it once the whole tree exists.
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Keeps the prefab's own local pose under the parent.
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);

// Deferred to the end of the frame; a delay counts scaled seconds.
void Destroy(GameObject& object, float delay = 0.0f);
void Destroy(Component& component, float delay = 0.0f);

// Runs a build: objects created inside wake only when the outermost scope closes.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

namespace detail {
void VisitLoadedObjects(const std::function<bool(GameObject&)>& visit);
}

// The first component of this type in the loaded scenes, in hierarchy order (active
// objects only unless asked).
template <class T>
T* FindFirst(bool includeInactive = false) {
    T* found = nullptr;
    detail::VisitLoadedObjects([&](GameObject& go) {
        if (!includeInactive && !go.ActiveInHierarchy()) return true;
        for (const auto& c : go.Components()) {
            if (c->IsDestroyPending()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if constexpr (std::is_base_of_v<Behaviour, T>) {
                    if (!includeInactive && !t->Enabled()) continue;
                }
                found = t;
                return false;
            }
        }
        return true;
    });
    return found;
}

// The cached-instance pattern: the cached object while it lives, otherwise the first one
// found in the loaded scenes (cached for next time).
template <class T>
T* CachedInstance(Ref<T>& cache, bool includeInactive = false) {
    if (!cache) cache = FindFirst<T>(includeInactive);
    return cache.Get();
}

template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
    std::vector<T*> out;
    detail::VisitLoadedObjects([&](GameObject& go) {
        if (!includeInactive && !go.ActiveInHierarchy()) return true;
        for (const auto& c : go.Components())
            if (!c->IsDestroyPending())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace engine
