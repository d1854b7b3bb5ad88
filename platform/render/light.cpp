/*
 * Enabled lights sit in the shared render registry, and the sun is found by scanning that list, so
 * it is null when no directional light is enabled.
 */
#include "platform/render/light.h"

#include "platform/render/render_registry.h"

namespace engine {

Light* Light::Sun() {
    for (Light* l : RenderRegistry::Get().lights)
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

void Light::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Get().lights, this);
}

void Light::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().lights, this);
}

}  // namespace engine
