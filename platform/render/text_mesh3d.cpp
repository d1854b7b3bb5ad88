/*
 * Enabled texts sit in the registry list that rendering walks; disabling takes them out.
 */
#include "platform/render/text_mesh3d.h"

#include "platform/render/render_registry.h"

namespace engine {

void TextMesh3D::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Get().texts, this);
}

void TextMesh3D::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Get().texts, this);
}

}  // namespace engine
