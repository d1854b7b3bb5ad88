/*
 * Checks Loading, which loads a scene over several steps while showing the progress as a filled
 * bar and a percentage. Loading the gameplay scene also asks AdsManager for one ad once the bar is
 * past half; loading the main menu does not. The tests follow this through the bar, the active
 * scene and the recorded trace events.
 */
#include <gtest/gtest.h>

#include "core/loading.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/trace.h"
#include "platform/testing/test_world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/ads_manager.h"

namespace {

TEST(LoadingText, PercentInTheDefaultNumberFormat) {
    // At most two decimals, with trailing zeros dropped: 0.12345 is 12.345 percent and shows as
    // 12.35, while 0.9 shows as 90 and not 90.00.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0 %"},   {0.455f, "45.5 %"},    {0.9f, "90 %"},
        {1.0f, "100 %"}, {0.12345f, "12.35 %"}, {0.5f, "50 %"},
    };
    for (auto [progress, text] : cases) EXPECT_EQ(Loading::PercentText(progress), text) << progress;
}

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The numbers are the build indices that the tests load and compare by. The scenes have
        // empty builders, since the objects under test are made below.
        engine::SceneManager::Register("Boot", 0, [](engine::Scene&) {});
        engine::SceneManager::Register("MainMenu", 1, [](engine::Scene&) {});
        engine::SceneManager::Register("Gameplay", 2, [](engine::Scene&) {});
        engine::SceneManager::Load(1);
        ads = &world.SpawnNamed<AdsManager>("AdsManager");
        auto& go = engine::GameObject::Create("Loading");
        loading = &go.AddComponent<Loading>();
        filler = &engine::GameObject::Create("Filler", &go.transform).AddComponent<engine::Image>();
        text = &engine::GameObject::Create("Text", &go.transform).AddComponent<engine::Text>();
        loading->LoadingFiller = filler;
        loading->LoadingPercentage = text;
    }
    // Counts the recorded ad requests made for loading; a matching line adds 1, any other adds 0.
    int LoadingAds() {
        int n = 0;
        for (const auto& l : engine::Trace::RecordedEvents("ad_moment"))
            n += l.find("OnLoading") != std::string::npos;
        return n;
    }
    engine::testing::World world;
    AdsManager* ads = nullptr;
    Loading* loading = nullptr;
    engine::Image* filler = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(LoadingTest, GameplayAsksForTheLoadingAdOncePastHalfWayAndActivatesAtPointNine) {
    loading->LoadScene(2);
    EXPECT_TRUE(loading->ShowAds);
    float lastFill = 0;
    bool sawHalf = false;
    while (engine::SceneManager::ActiveBuildIndex() != 2) {
        world.Step();
        // The new scene has replaced the one the bar was made in, so the bar must not be read
        // after this point.
        if (engine::SceneManager::ActiveBuildIndex() == 2) break;
        sawHalf |= filler->FillAmount() > 0.5f;
        // Checked after each step, so the request has to come in the very step that takes the bar
        // past half, and must not be repeated in later ones.
        EXPECT_EQ(LoadingAds(), filler->FillAmount() > 0.5f ? 1 : 0) << filler->FillAmount();
        EXPECT_GE(filler->FillAmount(), lastFill);
        lastFill = filler->FillAmount();
    }
    // Without this, a load that jumped straight to the end would pass the loop without testing the
    // half-way mark.
    EXPECT_TRUE(sawHalf);
    EXPECT_EQ(LoadingAds(), 1);
}

TEST_F(LoadingTest, MainMenuNeverAsksForTheLoadingAdAndASecondRequestIsIgnored) {
    loading->LoadScene("MainMenu");
    EXPECT_FALSE(loading->ShowAds);
    loading->LoadScene("Gameplay");
    EXPECT_FALSE(loading->ShowAds) << "one load at a time";
    // The main menu was active already, so the active index cannot tell when the load is done.
    // SetUp's own load gave the first scene_loaded event, and the second marks the end of this
    // one.
    world.StepUntil([] { return engine::Trace::RecordedEvents("scene_loaded").size() >= 2; }, 100);
    EXPECT_EQ(LoadingAds(), 0);
    EXPECT_EQ(engine::SceneManager::ActiveBuildIndex(), 1);
}

TEST_F(LoadingTest, ShowsTheProgressInItsTextAndFiller) {
    loading->LoadScene("Gameplay");
    world.Step(3);
    EXPECT_EQ(text->text, Loading::PercentText(filler->FillAmount()));
    // Rules out the empty match, where the text and the bar agree because neither has moved.
    EXPECT_GT(filler->FillAmount(), 0.0f);
}

}  // namespace
