#pragma once
// The enabled cameras, renderers and lights of the current World, in the order they were
// enabled. Components add themselves while active and enabled, so gathering never walks the
// scene and an inactive object or a disabled renderer is simply not there.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class Light;
class ParticleSystem;
class LineRenderer;
class TextMesh3D;
class RenderBackend;

class RenderRegistry {
public:
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshes;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<LineRenderer*> lines;
    std::vector<TextMesh3D*> texts;
    RenderBackend* backend = nullptr;
    std::uint64_t particleSeeds = 0;  // particle generators handed out in this World

    static RenderRegistry& Get();

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};

}  // namespace engine
