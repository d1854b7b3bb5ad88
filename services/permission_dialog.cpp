/*
 * Asks for a storage permission or starts the purchase that removes ads, and closes on either
 * button. Start links the buttons; each handler sends its request first and then destroys the
 * dialog, so nothing that follows may refer to it.
 */
#include "services/permission_dialog.h"

#include "platform/runtime/log.h"
#include "platform/sdk/permissions.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/web/application.h"
#include "services/ads_manager.h"

namespace {
// Free functions, not members: the dialog is destroyed before the answer comes.
void Allowed(const std::string&) {
    engine::Log::Info("Permisison Allowed");
}
void Denied(const std::string&) {
    engine::Log::Info("Permisison Denied");
}
void DeniedForGood(const std::string&) {
    engine::Log::Info("Permisison Denied Don't ask again");
}
}  // namespace

void PermissionDialog::SetDetails(const std::string& permisisonName, const std::string& _heading,
                                  const std::string& _descrption) {
    gameObject.name = permisisonName;
    if (heading) heading->text = _heading;
    if (description) description->text = _descrption;
}

void PermissionDialog::Start() {
    if (RemoveAds) RemoveAds->onClick.AddListener(this, &PermissionDialog::OnRemoveAds);
    if (GrantPermission) GrantPermission->onClick.AddListener(this, &PermissionDialog::OnGrantButtonPress);
}

bool PermissionDialog::CheckPermissions() const {
    // The permission is an Android one, so elsewhere there is nothing to ask for and the check
    // passes.
    if (!engine::Application::IsAndroid()) return true;
    return engine::sdk::Permissions::Instance().IsGranted(kStoragePermission);
}

void PermissionDialog::OnGrantButtonPress() {
    engine::sdk::Permissions::Instance().Request({kStoragePermission}, &Allowed, &Denied, &DeniedForGood);
    engine::Destroy(gameObject);
}

void PermissionDialog::OnRemoveAds() {
    // The dialog closes without waiting for the purchase, and also when there is no ads manager.
    if (auto* ads = AdsManager::Instance()) ads->PurchaseProduct("remove_ads");
    engine::Destroy(gameObject);
}
