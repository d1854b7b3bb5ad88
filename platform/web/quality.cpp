/*
 * Keeps the quality level and the expensive-change flag together in per-World state; SetLevel
 * clamps the level and overwrites both, and the getters return the defaults when no World runs.
 */
#include "platform/web/quality.h"

#include <algorithm>
#include <string>

#include "platform/runtime/log.h"
#include "platform/web/world_local.h"

namespace engine {
namespace {
struct QualityState {
    int level = Quality::kDefault;
    bool expensive = true;
};
WorldLocal<QualityState> g_quality;
}  // namespace

void Quality::SetLevel(int level, bool applyExpensive) {
    QualityState* q = g_quality.Get();
    if (!q) {
        Log::Error("Quality: SetLevel needs a running World");
        return;
    }
    int clamped = std::clamp(level, kLowest, kHighest);
    if (clamped != level)
        Log::Warning("Quality: level " + std::to_string(level) + " is outside " + std::to_string(kLowest) +
                     ".." + std::to_string(kHighest) + "; using " + std::to_string(clamped));
    q->level = clamped;
    // Overwritten on each call, so passing false clears an earlier true even if the level stays
    // the same.
    q->expensive = applyExpensive;
}

int Quality::GetLevel() {
    QualityState* q = g_quality.Get();
    return q ? q->level : kDefault;
}

bool Quality::ExpensiveChangesApplied() {
    QualityState* q = g_quality.Get();
    return q ? q->expensive : true;
}

}  // namespace engine
