/*
 * Asks the ads manager to hide its banner when this object is disabled; without a manager nothing
 * is hidden.
 */
#include "services/custom_ad.h"

#include "services/ads_manager.h"

void CustomAd::OnEnable() {
    if (AdsManager::Instance()) RestartCoroutine(waiting_, Wait());
}

engine::Routine CustomAd::Wait() {
    co_await engine::Seconds(1);
}

void CustomAd::OnDisable() {
    StopCoroutine(waiting_);
    if (auto* ads = AdsManager::Instance()) ads->HideAdmobBanner();
}
