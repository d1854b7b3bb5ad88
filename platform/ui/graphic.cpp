/*
 * Rebuilds a graphic's vertices on request and fades its alpha over time. Mesh has PopulateMesh
 * fill a reused buffer, then passes it through the object's effects. A fade is a coroutine that
 * changes a separate alpha, which DrawnColor multiplies in, so the colour set by callers stays
 * untouched.
 */
#include "platform/ui/graphic.h"

#include <cmath>

#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/mesh_effect.h"
#include "platform/ui/rect_transform.h"

namespace engine {

Graphic::Graphic() {
    RectTransform::Of(gameObject);
}

RectTransform& Graphic::GetRectTransform() {
    return RectTransform::Of(gameObject);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    if (!std::isfinite(alpha) || std::isnan(duration)) {
        Log::Error("Graphic.CrossFadeAlpha on '" + gameObject.name +
                   "': alpha and duration must be numbers; ignored");
        return;
    }
    alpha = Mathf::Clamp01(alpha);
    // Stopped before either branch, or a running fade would overwrite an alpha set at once below.
    StopCoroutine(fade_);
    if (!(duration > 0) || !IsActiveAndEnabled()) {
        fadeAlpha_ = alpha;
        return;
    }
    fade_ = StartCoroutine(FadeAlpha(fadeAlpha_, alpha, duration, ignoreTimeScale));
}

Routine Graphic::FadeAlpha(float from, float to, float duration, bool ignoreTimeScale) {
    float elapsed = 0;
    while (elapsed < duration) {
        co_await NextFrame();
        elapsed += ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // Fading from 1 to 0 over 2 seconds, 0.5 elapsed gives 0.75.
        fadeAlpha_ = Mathf::Lerp(from, to, elapsed / duration);
    }
}

Color Graphic::DrawnColor() const {
    Color c = color;
    c.a *= fadeAlpha_;
    return c;
}

const std::vector<UiVertex>& Graphic::Mesh() {
    // Callers receive a reference to this buffer, so a later call rewrites what they hold.
    mesh_.clear();
    if (!IsActiveAndEnabled()) return mesh_;
    PopulateMesh(mesh_);
    for (const auto& c : gameObject.Components()) {
        auto* effect = dynamic_cast<MeshEffect*>(c.get());
        // Effects run in component order, each working on the vertices the one before it left.
        if (effect && !effect->IsDestroyPending() && effect->IsActiveAndEnabled()) effect->ModifyMesh(mesh_);
    }
    return mesh_;
}

void Graphic::PopulateMesh(std::vector<UiVertex>& vertices) {
    AddQuad(vertices, GetRectTransform().LocalRect(), DrawnColor(), {0, 0, 1, 1});
}

void Graphic::AddQuad(std::vector<UiVertex>& vertices, Rect r, Color c, Rect uv) {
    // The rectangle is relative to the pivot: 100x40 with a centred pivot runs from (-50, -20) to
    // (50, 20).
    vertices.push_back({{r.x, r.y, 0}, c, {uv.x, uv.y}});
    vertices.push_back({{r.x, r.y + r.height, 0}, c, {uv.x, uv.y + uv.height}});
    vertices.push_back({{r.x + r.width, r.y + r.height, 0}, c, {uv.x + uv.width, uv.y + uv.height}});
    vertices.push_back({{r.x + r.width, r.y, 0}, c, {uv.x + uv.width, uv.y}});
}

}  // namespace engine
