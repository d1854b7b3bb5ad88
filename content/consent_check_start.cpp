/*
 * Start launches a coroutine that sleeps until build index 1 is active, then calls CheckConsent
 * only if this object holds the live AdsManager instance.
 */
#include "content/consent_check_start.h"

#include "platform/runtime/scene.h"
#include "services/ads_manager.h"

namespace korvane::content {

void ConsentCheckStart::Start() {
    StartCoroutine(WaitForMenu());
}

engine::Routine ConsentCheckStart::WaitForMenu() {
    co_await engine::Until([] { return engine::SceneManager::ActiveBuildIndex() == 1; });
    if (auto* ads = gameObject.GetComponent<AdsManager>(); ads && ads == AdsManager::Instance())
        ads->CheckConsent();
}

}  // namespace korvane::content
