#pragma once
// The game's stand-in for the operating system's runtime-permission prompt: a request is
// answered on a later frame as a test or the KORVANE_PERMISSIONS script says, and the
// system's memory of earlier answers (granted stays granted; "never ask again" stays
// denied without a prompt) is kept.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/sdk/delivery_queue.h"

namespace engine::sdk {

enum class PermissionAnswer { Granted, Denied, DeniedDontAskAgain };

class Permissions {
public:
    using Callback = std::function<void(const std::string& permission)>;

    // The one prompt of the process. It reads KORVANE_PERMISSIONS when first used.
    static Permissions& Instance();

    bool IsGranted(std::string_view permission) const;
    // Each permission is answered through one of the callbacks (any may be empty), in the
    // order asked. With an owner, answers are dropped once the owner has been destroyed.
    void Request(const std::vector<std::string>& permissions, Callback onGranted, Callback onDenied,
                 Callback onDeniedDontAskAgain, const Object* owner = nullptr);

    // --- Driven by tests and scripts ---
    // Nothing granted, nothing remembered, every prompt answered Granted.
    void Reset();
    // A Reset back to what the KORVANE_PERMISSIONS script asked for; the script is read and its
    // faults logged once per process, when the permissions are first used.
    void ResetToEnvironment();
    // How the user answers the prompt for this permission (others get the default).
    void Script(std::string permission, PermissionAnswer answer) {
        scripted_[std::move(permission)] = answer;
    }
    void SetDefaultAnswer(PermissionAnswer answer) { defaultAnswer_ = answer; }
    // "default=granted,android.permission.CAMERA=never": granted, denied or never (denied and
    // never ask again). Bad pieces are logged and skipped.
    void Configure(std::string_view script);
    // The permissions the user was actually prompted for, in order.
    const std::vector<std::string>& Prompts() const { return prompts_; }

private:
    Permissions();

    PermissionAnswer defaultAnswer_ = PermissionAnswer::Granted;
    std::map<std::string, PermissionAnswer, std::less<>> scripted_;
    PermissionAnswer environmentDefault_ = PermissionAnswer::Granted;
    std::map<std::string, PermissionAnswer, std::less<>> environmentScripted_;
    std::set<std::string, std::less<>> granted_;
    std::set<std::string, std::less<>> neverAsk_;
    std::vector<std::string> prompts_;
    DeliveryQueue queue_;
};

}  // namespace engine::sdk
