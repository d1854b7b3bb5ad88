// The UI's per-frame layout over a settled tree: nested, stretched rectangles of growing depth,
// per rectangle per frame, with the heap allocations of a steady frame.

#include <benchmark/benchmark.h>

#include "frame_bench.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

// `chains` chains of `depth` nested rectangles, each inset a little inside its parent.
void BuildTree(int chains, int depth) {
    auto& root = engine::GameObject::Create("Canvas");
    engine::RectTransform::Of(root);
    root.AddComponent<engine::Canvas>();
    for (int c = 0; c < chains; ++c) {
        engine::Transform* parent = &root.transform;
        for (int d = 0; d < depth; ++d) {
            auto& go = engine::GameObject::Create("Rect", parent);
            auto& rect = engine::RectTransform::Of(go);
            rect.anchorMin = {0, 0};
            rect.anchorMax = {1, 1};
            rect.sizeDelta = {-4, -4};
            go.AddComponent<engine::Image>();
            parent = &go.transform;
        }
    }
}

void BM_LayoutDeepTree(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const int chains = 1000 / depth;
    bench::RunFrames(state, chains * depth, [&](std::int64_t) { BuildTree(chains, depth); });
}
BENCHMARK(BM_LayoutDeepTree)->Arg(2)->Arg(10)->Arg(40);

}  // namespace
