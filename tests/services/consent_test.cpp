/*
 * Checks how the app asks for consent and permissions and what each answer leaves in Prefs. The
 * main path starts with CheckConsent, which asks a local HTTP server for the country; the code in
 * the answer decides whether the age popup appears, and the button pressed decides what is stored.
 * Lookups finish at their own pace, so the tests step the world until the log or the country code
 * shows the end. Popups are found by object name and pressed through the UI. The later tests cover
 * the policy prompt, the privacy pages and the storage permission dialog.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/prefabs.h"
#include "content/ui_builder.h"
#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/permissions.h"
#include "platform/storage/prefs.h"
#include "platform/testing/test_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/web/application.h"
#include "services/ads_manager.h"
#include "services/consent.h"
#include "services/permission_dialog.h"
#include "services/policy_pop_up.h"
#include "services/policy_ui.h"
#include "support/local_http_server.h"

using engine::Prefs;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

namespace ui = korvane::content::ui;

// The ads manager of the start-up scene over a canvas, and a geolocation service on 127.0.0.1.
class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::sdk::AdNetwork::Instance().Reset();
        canvas = &ui::Canvas("Canvas").gameObject;
        ads = &world.SpawnNamed<AdsManager>("AdsManager");
        // The popup prefab, the canvas and the server's address are set before the first step, so
        // the manager's start-up steps already work with them.
        ads->DialogBox = korvane::content::prefabs::PopupBox();
        ads->SetCanvas(canvas);
        ads->geolocationAddress = server.Url("/json/");
        world.Step(3);
    }
    void TearDown() override { engine::sdk::AdNetwork::Instance().Reset(); }

    // Runs the lookup against this answer and waits until it is over.
    void LookUp(const std::string& body) {
        server.Serve("/json/", body, "application/json");
        ads->CheckConsent();
        // A failed assertion here leaves only LookUp, not the test that called it. The two steps
        // after it give a popup time to appear before the caller looks for it.
        ASSERT_TRUE(engine::testing::StepUntilAnswered(world, [] { return Answered(); }));
        world.Step(2);
    }
    // True as soon as any sign of an ended lookup shows: the question asked, a web or lookup
    // message in the log, or a country code. The log and the code stay from one lookup to the
    // next, so this fits a test's first lookup; after that it is true at once.
    static bool Answered() {
        return engine::Log::Contains("asking consent") || engine::Log::Contains("Web: ") ||
               engine::Log::Contains("country lookup") || !AdsManager::Instance()->countryCode.empty();
    }
    static engine::GameObject* Popup(const char* name) { return engine::GameObject::Find(name); }
    // Presses a popup's button as a player would.
    static bool Answer(const char* popup, bool yes) {
        // Gives false when the popup, the control or its button is missing and when the click does
        // not land, so a test that asserts the result needs no separate check that the popup is
        // there.
        auto* go = Popup(popup);
        auto* control =
            go ? go->transform.Find(yes ? "Panel/PositiveButton" : "Panel/NegativeButton") : nullptr;
        auto* button = control ? control->gameObject.GetComponent<engine::Button>() : nullptr;
        return button && engine::Ui::Click(*button);
    }
    // Returns the whole trace line of each dialog and not the bare title, which is why callers
    // look for a substring or just count.
    static std::vector<std::string> DialogTitles() {
        std::vector<std::string> titles;
        for (const auto& line : engine::Trace::RecordedEvents("dialog")) titles.push_back(line);
        return titles;
    }

    engine::testing::World world;
    engine::testing::LocalHttpServer server;
    engine::GameObject* canvas = nullptr;
    AdsManager* ads = nullptr;
};

struct LookupCase {
    const char* name;
    // A std::string rather than a literal, because the oversized body is put together at run time.
    std::string body;
    bool asked;
    const char* code;  // countryCode afterwards
};

class CountryLookup : public ConsentTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(CountryLookup, AsksTheAgeQuestionOnlyForAWholeAnswerFromAConsentCountry) {
    const LookupCase& c = GetParam();
    LookUp(c.body);
    EXPECT_EQ(Popup("AgePopUp") != nullptr, c.asked);
    EXPECT_EQ(engine::Log::Contains("asking consent"), c.asked);
    // The code is kept for a country outside the list too: US asks nothing but is still stored. An
    // answer that cannot be used leaves it empty.
    EXPECT_EQ(ads->countryCode, c.code);
    EXPECT_EQ(Prefs::GetString("ConsentReceived", "false"), "false") << "asking records nothing";
}

// The bad answers are close to good ones. NotJson holds the key and DE but lacks its opening brace
// and quote, so a plain text search would accept it. Oversized begins with a valid DE and is
// turned down just for its 20000 bytes of padding. The lambda at the end names each test after its
// case, so the names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, CountryLookup,
    ::testing::Values(
        LookupCase{"Compact", R"({"status":"success","countryCode":"DE","city":"Berlin"})", true, "DE"},
        LookupCase{"Pretty", "{\n  \"country\": \"Germany\",\n  \"countryCode\": \"DE\"\n}\n", true, "DE"},
        LookupCase{"GreeceAsTheListWritesIt", R"({"countryCode":"EL"})", true, "EL"},
        LookupCase{"GreeceAsTheServiceWritesIt", R"({"countryCode":"GR"})", false, "GR"},
        LookupCase{"OutsideTheList", R"({"countryCode":"US"})", false, "US"},
        LookupCase{"Empty", "", false, ""}, LookupCase{"Truncated", R"({"countryCode": "D)", false, ""},
        LookupCase{"NotJson", R"(countryCode":"DE")", false, ""},
        LookupCase{"NoKey", R"({"status":"fail","message":"reserved range"})", false, ""},
        LookupCase{"NotACode", R"({"countryCode":"DEU"})", false, ""},
        LookupCase{"NotText", R"({"countryCode":49})", false, ""},
        LookupCase{"Oversized", R"({"countryCode":"DE","pad":")" + std::string(20000, 'x') + "\"}", false,
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, AnEndlessAnswerIsCutOffAndCountsAsNone) {
    // This body never ends, so the lookup can finish only by its size limit, and the message about
    // that limit is what the wait looks for.
    server.ServeEndless("/json/", "application/json");
    ads->CheckConsent();
    ASSERT_TRUE(
        engine::testing::StepUntilAnswered(world, [] { return engine::Log::Contains("larger than"); }));
    // Two more steps give a popup the chance to appear, so that finding none means something.
    world.Step(2);
    EXPECT_EQ(Popup("AgePopUp"), nullptr);
    EXPECT_THAT(ads->countryCode, IsEmpty());
}

TEST_F(ConsentTest, ASlowAnswerTimesOutAndCountsAsNone) {
    // The held answer names a consent country on purpose: if it still counted when it is let go
    // after the timeout, the age question would appear and the code would be DE.
    server.Hold("/json/", R"({"countryCode":"DE"})");
    ads->geolocationTimeout = 0.3f;
    ads->CheckConsent();
    ASSERT_TRUE(engine::testing::StepUntilAnswered(world, [] { return engine::Log::Contains("no answer"); }));
    EXPECT_TRUE(engine::Log::Contains("timed out"));
    server.Release();
    world.Step(3);
    EXPECT_EQ(Popup("AgePopUp"), nullptr);
    EXPECT_THAT(ads->countryCode, IsEmpty());
}

TEST_F(ConsentTest, NoAnswerKeepsTheCodeFoundBefore) {
    LookUp(R"({"countryCode":"DE"})");
    ASSERT_TRUE(Answer("AgePopUp", false));
    world.Step(2);
    // The first lookup already logged that it was asking for consent. Without the clearing, the
    // wait below would end before the second lookup had done anything.
    engine::Log::Clear();
    // The second lookup fails, so the question can come up again only from the code the first one
    // stored.
    server.Serve("/json/", "oops", "text/plain", 500);
    ads->CheckConsent();
    ASSERT_TRUE(
        engine::testing::StepUntilAnswered(world, [] { return engine::Log::Contains("asking consent"); }));
    EXPECT_EQ(ads->countryCode, "DE") << "a \"No\" to the age question lets it come back";
}

TEST_F(ConsentTest, AnAnsweredAgeQuestionIsNotAskedAgain) {
    Prefs::SetString("ConsentReceived", "true");
    // The lookup still runs and stores the code; the recorded answer holds back just the question.
    LookUp(R"({"countryCode":"DE"})");
    EXPECT_EQ(Popup("AgePopUp"), nullptr);
    EXPECT_EQ(ads->countryCode, "DE");
}

TEST_F(ConsentTest, YesToTheAgeQuestionRecordsNoConsentAndClosesIt) {
    ads->AskConsent();
    world.Step(2);
    auto* box = Popup("AgePopUp");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->transform.Find("Panel/Heading")->gameObject.GetComponent<engine::Text>()->text,
              "Age Verification");
    EXPECT_THAT(DialogTitles(), ElementsAre(::testing::HasSubstr("\"title\":\"Age Verification\"")));
    ASSERT_TRUE(Answer("AgePopUp", true));
    world.Step(2);
    // Both are stored as text with different capitals, "False" here and "true" in the next line,
    // so code that reads them has to compare with the same spelling.
    EXPECT_EQ(Prefs::GetString("UserConsent", ""), "False");
    EXPECT_EQ(Prefs::GetString("ConsentReceived", ""), "true");
    EXPECT_TRUE(engine::Log::Contains("Consent Received"));
    EXPECT_EQ(Popup("AgePopUp"), nullptr);
}

TEST_F(ConsentTest, NoToTheAgeQuestionRecordsNothing) {
    ads->AskConsent();
    world.Step(2);
    ASSERT_TRUE(Answer("AgePopUp", false));
    world.Step(2);
    // HasKey tells a key that was not written from one stored with an empty text. With neither
    // written, the question can be asked again later.
    EXPECT_FALSE(Prefs::HasKey("UserConsent"));
    EXPECT_FALSE(Prefs::HasKey("ConsentReceived"));
    EXPECT_EQ(Popup("AgePopUp"), nullptr);
}

TEST_F(ConsentTest, TheIpQuestionComesBackAfterANoAndEndsWithAYes) {
    ads->ShowIPPermissionPopUp();
    world.Step(2);
    ASSERT_TRUE(Answer("IPPermission", false));
    world.Step(2);
    EXPECT_EQ(Prefs::GetString("IPPermission", ""), "false");
    // PermissionGranted becomes "true" after a No as well, so the player's actual choice has to be
    // read from IPPermission.
    EXPECT_EQ(Prefs::GetString("PermissionGranted", ""), "true");

    ads->ShowIPPermissionPopUp();
    world.Step(2);
    ASSERT_TRUE(Answer("IPPermission", true));
    world.Step(2);
    EXPECT_EQ(Prefs::GetString("IPPermission", ""), "true");

    ads->ShowIPPermissionPopUp();
    world.Step(2);
    EXPECT_EQ(Popup("IPPermission"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("IPPermission has been set, No need to show this pop up any more"));
    // Three requests but two dialogs: the one after the Yes is dropped before anything is put up.
    EXPECT_EQ(DialogTitles().size(), 2u);
}

class PolicyPromptTest : public ConsentTest {
protected:
    void SetUp() override {
        ConsentTest::SetUp();
        // The counter is static and lives on between tests. If it were not set back here and in
        // TearDown, the activations of one test would shift the rhythm of the next.
        PolicyPopUp::PopUpEnablingCounter = 0;
        holder = &engine::GameObject::Create("MenuScreen", &canvas->transform);
        // Switched off before the component is added, so adding it does not count as an activation
        // and PopUp is in place before the first one.
        holder->SetActive(false);
        auto& prompt = holder->AddComponent<PolicyPopUp>();
        prompt.PopUp = korvane::content::prefabs::PopupBox();
    }
    void TearDown() override {
        PolicyPopUp::PopUpEnablingCounter = 0;
        ConsentTest::TearDown();
    }
    // The activations at which the prompt was put up, out of `times`.
    std::vector<int> ShownAt(int times) {
        // Each round switches the holder on, steps, and switches it off again, so the next round
        // is a new activation. A prompt that is up is answered and must be gone within a step;
        // otherwise the next round would find the old one and count it again.
        std::vector<int> shown;
        for (int i = 1; i <= times; ++i) {
            holder->SetActive(true);
            world.Step();
            if (Popup("Privacy Policy Guide")) {
                shown.push_back(i);
                EXPECT_TRUE(Answer("Privacy Policy Guide", i % 2 == 0)) << "either button only closes it";
                world.Step();
                EXPECT_EQ(Popup("Privacy Policy Guide"), nullptr);
            }
            holder->SetActive(false);
            world.Step();
        }
        return shown;
    }
    engine::GameObject* holder = nullptr;
};

TEST_F(PolicyPromptTest, ShowsAtTheFirstActivationAndEveryFourthAfter) {
    // Nine activations are enough to see the rhythm repeat: the prompt is due at 1, then at 1 + 4
    // = 5 and at 5 + 4 = 9.
    EXPECT_THAT(ShownAt(9), ElementsAre(1, 5, 9));
    EXPECT_FALSE(Prefs::HasKey("PolicyAgreed")) << "no answer writes the agreement";
    EXPECT_EQ(DialogTitles().size(), 3u);
}

TEST_F(PolicyPromptTest, AnAgreedPolicyIsNeverPrompted) {
    // Agreement is stored as a float. Five activations cover both rounds, 1 and 5, at which the
    // prompt would have been due without it.
    Prefs::SetFloat("PolicyAgreed", 1);
    EXPECT_THAT(ShownAt(5), IsEmpty());
}

TEST_F(ConsentTest, PrivacyPagesOpenTheirAddresses) {
    auto& policy = world.Spawn<PolicyUI>();
    policy.privacyPolicyAddress = "https://korvane.example/privacy";
    policy.PrivacyPolicyBtn();
    auto& button = ui::Button(canvas->transform, "PrivacyButton", "Privacy", {0, 0});
    auto& consentObject = engine::GameObject::Create("Consent", &canvas->transform);
    // Kept inactive while the button and the address are filled in, so the component finds both
    // when it is switched on.
    consentObject.SetActive(false);
    auto& consent = consentObject.AddComponent<Consent>();
    consent.privayPolicyButton = &button;
    consent.privacyPolicyAddress = "https://korvane.example/studio-privacy";
    consentObject.SetActive(true);
    world.Step();
    ASSERT_TRUE(engine::Ui::Click(button));
    // The list holds the addresses in the order they were opened and must match completely, so a
    // click that opened its page twice would fail.
    EXPECT_THAT(engine::Application::OpenedUrls(),
                ElementsAre("https://korvane.example/privacy", "https://korvane.example/studio-privacy"));
}

TEST(ConsentWithoutAds, ThePrivacyButtonNeedsTheAdsManager) {
    // Uses a bare world instead of the ConsentTest fixture, which would bring an ads manager
    // along.
    engine::testing::World world;
    auto& consent = world.Spawn<Consent>();
    consent.PrivacyPolicy();
    EXPECT_THAT(engine::Application::OpenedUrls(), IsEmpty());
}

struct PermissionCase {
    engine::sdk::PermissionAnswer answer;
    // Text looked for inside the log; it has to match the dialog's own message letter for letter,
    // so the two change together.
    const char* logged;
};

class StoragePermission : public ConsentTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(StoragePermission, TheAnswerIsLoggedAfterTheDialogIsGone) {
    auto& permissions = engine::sdk::Permissions::Instance();
    // The permission service is a singleton, so scripted answers and recorded prompts from an
    // earlier case are dropped before this one is scripted.
    permissions.Reset();
    permissions.Script(PermissionDialog::kStoragePermission, GetParam().answer);
    auto& dialogObject = engine::GameObject::Create("Dialog", &canvas->transform);
    auto& dialog = dialogObject.AddComponent<PermissionDialog>();
    dialog.heading = &ui::Text(dialogObject.transform, "Heading", "", {0, 200});
    dialog.GrantPermission = &ui::Button(dialogObject.transform, "Grant", "Allow", {0, 0});
    // Renames the dialog's object and fills the heading, which therefore has to be assigned
    // beforehand.
    dialog.SetDetails("StorageDialog", "Storage", "We save screenshots.");
    EXPECT_EQ(dialogObject.name, "StorageDialog");
    EXPECT_EQ(dialog.heading->text, "Storage");
    EXPECT_TRUE(dialog.CheckPermissions()) << "off Android every permission counts as granted";
    world.Step();
    // Lets the test ask after the click whether the dialog still exists, without touching the
    // object.
    engine::Ref<engine::GameObject> alive(&dialogObject);
    ASSERT_TRUE(engine::Ui::Click(*dialog.GrantPermission));
    world.Step(3);
    EXPECT_FALSE(alive) << "the dialog closes at once";
    EXPECT_THAT(permissions.Prompts(), ElementsAre(PermissionDialog::kStoragePermission));
    // The dialog is already destroyed at this point, so whatever receives the system's answer must
    // not depend on it being alive.
    EXPECT_TRUE(engine::Log::Contains(GetParam().logged));
    permissions.Reset();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, StoragePermission,
    ::testing::Values(PermissionCase{engine::sdk::PermissionAnswer::Granted, "Permisison Allowed"},
                      PermissionCase{engine::sdk::PermissionAnswer::Denied, "Permisison Denied"},
                      PermissionCase{engine::sdk::PermissionAnswer::DeniedDontAskAgain,
                                     "Permisison Denied Don't ask again"}));

TEST_F(ConsentTest, RemoveAdsFromThePermissionDialogAsksForThePurchase) {
    engine::sdk::AdConfig config;
    // Only the play time is changed; the outcome stays at the configuration's default, which
    // grants the reward. At 0.2 seconds the video is over well within the 1.5 seconds stepped
    // below.
    config.playSeconds = 0.2f;
    engine::sdk::AdNetwork::Instance().SetConfig(config);
    world.Step(2);
    auto& dialog = world.Spawn<PermissionDialog>();
    engine::Ref<engine::GameObject> alive(&dialog.gameObject);
    dialog.OnRemoveAds();
    world.StepSeconds(1.5f);
    EXPECT_FALSE(alive);
    // The dialog is gone, yet the purchase is granted: the request belongs to the ads manager,
    // which sees the video through and keeps the product's name.
    EXPECT_EQ(engine::Trace::RecordedEvents("purchase_granted").size(), 1u);
    EXPECT_EQ(ads->_InAppPurshased, "remove_ads");
}

}  // namespace
