/*
 * Gives the Image on the same object a random sprite from the list, or logs a warning and leaves
 * it as it was.
 */
#include "menu/random_bg.h"

#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/ui/image.h"

void RandomBg::OnEnable() {
    auto* image = GetComponent<engine::Image>();
    if (!image || loadingBG.empty()) {
        engine::Log::Warning("RandomBg on '" + gameObject.name + "' has no image or no backgrounds");
        return;
    }
    image->sprite =
        loadingBG[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(loadingBG.size())))];
}
