#pragma once
// Asks for the device's storage permission, or offers the removal of ads instead. The dialog
// is gone before the system answers; the answers only log.

#include <string>

#include "platform/runtime/game_object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class PermissionDialog : public engine::Behaviour {
public:
    static constexpr const char* kStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";

    engine::Ref<engine::Button> GrantPermission;
    engine::Ref<engine::Button> RemoveAds;
    engine::Ref<engine::Text> heading;
    engine::Ref<engine::Text> description;

    void SetDetails(const std::string& permisisonName, const std::string& _heading,
                    const std::string& _descrption);
    void Start() override;
    bool CheckPermissions() const;
    void OnGrantButtonPress();
    void OnRemoveAds();
};
