/*
 * Plays the system's permission dialog from scripted answers and checks what the caller hears,
 * what counts as granted afterwards and which permissions were actually prompted for. A request
 * only queues its answer; the callbacks run and the grant takes effect when the world steps. The
 * permissions object is shared by the process, so the fixture resets it before and after each
 * test.
 */
#include "platform/sdk/permissions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/scene.h"
#include "platform/testing/test_world.h"

using namespace engine;
using namespace engine::sdk;

namespace {

const std::string kStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
const std::string kCamera = "android.permission.CAMERA";

class PermissionsTest : public ::testing::Test {
protected:
    void SetUp() override { permissions.Reset(); }
    void TearDown() override { permissions.Reset(); }

    // Asks and returns the answers as "granted:<name>", "denied:<name>", "never:<name>".
    void Ask(const std::vector<std::string>& names) {
        // Each of the three outcomes has its own callback, and all write to one list, so a test
        // sees the order of answers across permissions as well as their kind.
        permissions.Request(
            names, [this](const std::string& n) { answers.push_back("granted:" + n); },
            [this](const std::string& n) { answers.push_back("denied:" + n); },
            [this](const std::string& n) { answers.push_back("never:" + n); });
    }

    engine::testing::World world;
    Permissions& permissions = Permissions::Instance();
    std::vector<std::string> answers;
};

TEST_F(PermissionsTest, ARequestIsAnsweredOnALaterFrameAsScripted) {
    struct Case {
        std::string script;
        std::string answer;
        bool granted;
    };
    // The last row shows that an entry for a named permission wins over the default: the default
    // grants, yet storage is answered with never.
    for (const Case& c :
         {Case{"", "granted:" + kStorage, true}, Case{"default=denied", "denied:" + kStorage, false},
          Case{"default=granted," + kStorage + "=never", "never:" + kStorage, false}}) {
        SCOPED_TRACE(c.script);
        // Needed on each pass because a grant is remembered; the first row's would otherwise
        // decide the rows after it.
        permissions.Reset();
        answers.clear();
        permissions.Configure(c.script);
        Ask({kStorage});
        EXPECT_TRUE(answers.empty()) << "never inside the call";
        // Asking alone grants nothing, even when the script is going to grant it.
        EXPECT_FALSE(permissions.IsGranted(kStorage));
        world.Step();
        EXPECT_EQ(answers, std::vector<std::string>{c.answer});
        EXPECT_EQ(permissions.IsGranted(kStorage), c.granted);
    }
}

TEST_F(PermissionsTest, TheSystemRemembersGrantedAndNeverAskAgainButAsksAgainAfterAPlainDenial) {
    permissions.Script(kStorage, PermissionAnswer::Granted);
    permissions.Script(kCamera, PermissionAnswer::DeniedDontAskAgain);
    permissions.Script("android.permission.RECORD_AUDIO", PermissionAnswer::Denied);
    const std::vector<std::string> all = {kStorage, kCamera, "android.permission.RECORD_AUDIO"};
    Ask(all);
    world.Step();
    // Whatever the user would answer now, the system does not show these two again.
    permissions.SetDefaultAnswer(PermissionAnswer::Denied);
    // The scripts for storage and camera are now the reverse of the first round, so a repeated old
    // answer can only come from what was remembered.
    permissions.Script(kStorage, PermissionAnswer::Denied);
    permissions.Script(kCamera, PermissionAnswer::Granted);
    Ask(all);
    world.Step();
    EXPECT_EQ(answers,
              (std::vector<std::string>{"granted:" + kStorage, "never:" + kCamera,
                                        "denied:android.permission.RECORD_AUDIO", "granted:" + kStorage,
                                        "never:" + kCamera, "denied:android.permission.RECORD_AUDIO"}));
    // Three prompts in the first round and one in the second: the remembered permissions are
    // answered without a prompt, and only the plainly denied one is shown again.
    EXPECT_EQ(permissions.Prompts(),
              (std::vector<std::string>{kStorage, kCamera, "android.permission.RECORD_AUDIO",
                                        "android.permission.RECORD_AUDIO"}));
}

// Asks in its first update and leaves the scene in the same frame.
class LeavingAsker : public Behaviour {
public:
    int* calls = nullptr;
    void Update() override {
        // The counter pointer is copied into the callback because this object leaves the scene
        // before the answer; passing this as owner ties the callback to its life.
        Permissions::Instance().Request(
            {kStorage}, [c = calls](const std::string&) { ++*c; }, {}, {}, this);
        Destroy(gameObject);
    }
};

TEST_F(PermissionsTest, GrantingHoldsEvenWhenTheOwnerDiedBeforeTheAnswer) {
    int calls = 0;
    world.Spawn<LeavingAsker>().calls = &calls;
    world.Step(2);
    // The callback went with its owner, but the grant belongs to the system's state and is still
    // recorded.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(permissions.IsGranted(kStorage));
}

TEST_F(PermissionsTest, BadScriptsAndUnnamedPermissionsAreLogged) {
    // Two different faults in one script: the first entry names an unknown answer, the second has
    // no equals sign. Each is reported by itself.
    permissions.Configure("default=maybe,camera");
    EXPECT_TRUE(Log::Contains("default=maybe ignored"));
    EXPECT_TRUE(Log::Contains("'camera' ignored"));
    permissions.Request({""}, {}, {}, {});
    EXPECT_TRUE(Log::Contains("unnamed permission"));
    EXPECT_TRUE(permissions.Prompts().empty());
    Ask({kCamera});
    world.Step();
    EXPECT_EQ(answers, std::vector<std::string>{"granted:" + kCamera}) << "the default stays Granted";
}

}  // namespace
