/*
 * Wires the privacy button to open the policy page, which happens only while an AdsManager
 * instance exists.
 */
#include "services/consent.h"

#include "platform/ui/button.h"
#include "platform/web/application.h"
#include "services/ads_manager.h"

void Consent::Awake() {
    if (privayPolicyButton) privayPolicyButton->onClick.AddListener(this, &Consent::PrivacyPolicy);
}

void Consent::PrivacyPolicy() {
    if (AdsManager::Instance()) engine::Application::OpenURL(privacyPolicyAddress);
}
