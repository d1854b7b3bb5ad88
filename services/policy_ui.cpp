/*
 * Opens the address in privacyPolicyAddress when PrivacyPolicyBtn is called.
 */
#include "services/policy_ui.h"

#include "platform/web/application.h"

void PolicyUI::PrivacyPolicyBtn() {
    engine::Application::OpenURL(privacyPolicyAddress);
}
