/*
 * Runs the menu's visual effects in a simulated world and checks the text, colour, position and
 * scale they produce at chosen moments. Tests take an inactive object from the MenuEffects
 * fixture, add the effect component and set its fields, and only then activate it, because
 * activation starts the effect or its waits. They then step the world's time, placing checks on
 * both sides of the moment when a delay or tween should end. The gradient test also calls the mesh
 * code directly with hand-made vertices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu/fade_in_controller.h"
#include "menu/fade_out_controller.h"
#include "menu/gradient.h"
#include "menu/level_btn_animation_controller.h"
#include "menu/news_feed.h"
#include "menu/tweener_ui.h"
#include "menu/type_writing_effect.h"
#include "menu/ui_element_animation_controller.h"
#include "menu/warning_animation_controller.h"
#include "platform/runtime/scene.h"
#include "platform/testing/test_world.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

class MenuEffects : public ::testing::Test {
protected:
    // An inactive UI object under a canvas, so that its effect starts when a test shows it.
    GameObject& Element(const std::string& name) {
        // The canvas is made on the first call and shared by later elements of the same test.
        if (!canvas) {
            canvas = &GameObject::Create("Canvas");
            canvas->AddComponent<engine::Canvas>();
        }
        GameObject& go = GameObject::Create(name, &canvas->transform);
        engine::RectTransform::Of(go);
        go.SetActive(false);
        return go;
    }
    Vector2 Anchored(GameObject& go) { return engine::RectTransform::Of(go).AnchoredPosition(); }

    engine::testing::World world;
    GameObject* canvas = nullptr;
};

TEST_F(MenuEffects, TheTypewriterShowsOneCodePointMoreEveryStep) {
    struct Case {
        std::string text;
        std::vector<std::string> shown;
    };
    // The second text has four code points in seven bytes (1, 2, 3 and 1), so cutting by bytes
    // would split a character and miss the expected prefixes.
    for (const Case& c : {Case{"abc", {"a", "ab", "abc"}},
                          Case{"h\xC3\xA9\xE2\x82\xAC!",
                               {"h", "h\xC3\xA9", "h\xC3\xA9\xE2\x82\xAC", "h\xC3\xA9\xE2\x82\xAC!"}}}) {
        SCOPED_TRACE(c.text);
        GameObject& go = Element("Typed");
        auto& text = go.AddComponent<engine::Text>();
        text.text = c.text;
        auto& typer = go.AddComponent<TypeWritingEffect>();
        typer.speed = 0.1f;
        typer.startDelay = 0.5f;
        go.SetActive(true);
        world.Step();  // its first frame
        // Stops short of the 0.5 s delay; the 0.05 s step below reaches it, and the text drops
        // from whole to its first character.
        world.StepSeconds(0.45f);
        EXPECT_EQ(text.text, c.text) << "the whole text shows during the delay";
        world.StepSeconds(0.05f);
        for (const auto& expected : c.shown) {
            EXPECT_EQ(text.text, expected);
            world.StepSeconds(0.1f);
        }
        EXPECT_EQ(text.text, c.text);
        engine::Destroy(go);
    }
}

TEST_F(MenuEffects, TheNewsCarouselCyclesItsImagesAndCaptions) {
    GameObject& go = Element("News");
    auto& feed = go.AddComponent<NewsFeed>();
    for (int i = 0; i < 3; ++i) {
        feed.newsImages.push_back(
            &GameObject::Create("Image" + std::to_string(i), &go.transform).AddComponent<engine::Image>());
        feed.newsText.push_back(
            &GameObject::Create("Caption" + std::to_string(i), &go.transform).AddComponent<engine::Text>());
    }
    go.SetActive(true);
    // State after each ten-second round. With three images the indices wrap: round 1 ends with
    // current 2 and next 0, round 2 with current 0 and next 1. The caption shown in mid-round
    // belongs to the incoming image, so its numbers match the current index that the round ends
    // with.
    const int current[] = {1, 2, 0, 1}, next[] = {2, 0, 1, 2}, caption[] = {1, 2, 0, 1};
    EXPECT_EQ(feed.currentIndex, 0);
    EXPECT_EQ(feed.nextIndex, 1);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        world.StepSeconds(6.5f);
        EXPECT_TRUE(feed.startfading);
        EXPECT_TRUE(feed.newsText[static_cast<std::size_t>(caption[round])]->gameObject.ActiveSelf());
        // The indices advance only later in the round, so currentIndex still names the outgoing
        // image here: in round 0, image 0 is at alpha 0 and image 1 at 1.
        EXPECT_EQ(feed.newsImages[static_cast<std::size_t>(feed.currentIndex)]->CrossFadeAlphaValue(), 0.0f);
        EXPECT_EQ(feed.newsImages[static_cast<std::size_t>(feed.nextIndex)]->CrossFadeAlphaValue(), 1.0f);
        world.StepSeconds(3.5f);
        EXPECT_FALSE(feed.startfading);
        EXPECT_EQ(feed.currentIndex, current[round]);
        EXPECT_EQ(feed.nextIndex, next[round]);
    }
}

TEST_F(MenuEffects, ACustomMoveWaitsForMoveIntoScreen) {
    GameObject& go = Element("Panel");
    auto& element = go.AddComponent<UIElementAnimationController>();
    element.initialPosition = {0, -600, 0};
    element.finalPosition = {0, 0, 0};
    element.speed = 0.2f;
    element.isMoveCustom = true;
    go.SetActive(true);
    // A full second is ample for this move, which takes under 0.3 s below, so staying at y -600
    // shows that activation alone does not start it.
    world.StepSeconds(1.0f);
    EXPECT_EQ(Anchored(go), Vector2(0, -600));
    element.MoveIntoScreen();
    world.StepSeconds(0.3f);
    EXPECT_EQ(Anchored(go), Vector2(0, 0));
    element.MoveOutFromScreen();
    world.StepSeconds(0.3f);
    EXPECT_EQ(Anchored(go), Vector2(0, -600));
}

TEST_F(MenuEffects, AnElementSlidesInAndPopsAfterItsWaits) {
    GameObject& go = Element("Badge");
    auto& element = go.AddComponent<UIElementAnimationController>();
    element.initialPosition = {-300, 0, 0};
    element.finalPosition = {100, 50, 0};
    element.speed = 0.25f;
    element.positionStartWait = 0.5f;
    element.isAnimateScale = true;
    element.initialScale = {0, 0, 0};
    element.finalScale = {1, 1, 1};
    element.scalingStartWait = 1.0f;
    go.SetActive(true);
    EXPECT_EQ(go.transform.LocalScale(), Vector3(0, 0, 0));
    // Both waits count from activation. The slide runs from 0.5 s to 0.75 s and is checked at 0.45
    // s and 0.85 s; scaling waits until 1.0 s and is checked at 0.85 s and 1.35 s.
    world.StepSeconds(0.45f);
    EXPECT_EQ(Anchored(go), Vector2(-300, 0));
    world.StepSeconds(0.4f);
    EXPECT_EQ(Anchored(go), Vector2(100, 50));
    EXPECT_EQ(go.transform.LocalScale(), Vector3(0, 0, 0));
    world.StepSeconds(0.5f);
    EXPECT_EQ(go.transform.LocalScale(), Vector3(1, 1, 1));
}

TEST_F(MenuEffects, TweenerUiPlaysEachKindAndADelayedOneUsesTheLatestEntry) {
    GameObject& go = Element("Tweened");
    auto& tweener = go.AddComponent<TweenerUI>();
    // The two numbers after the start and end vectors are duration and wait. Both position entries
    // share one target, but the first waits 0.5 s, so the second plays before it.
    tweener.tweens = {
        {{0, 0, 0}, {100, 0, 0}, 0.2f, 0.5f, TweenType::position, 1},
        {{0, 0, 0}, {0, 300, 0}, 0.2f, 0.0f, TweenType::position, 1},
        {{0, 0, 0}, {0, 0, 90}, 0.2f, 0.0f, TweenType::rotation, 1},
        {{0.5f, 0.5f, 0.5f}, {2, 2, 2}, 0.0f, 0.0f, TweenType::scale, 1},
    };
    go.SetActive(true);
    EXPECT_EQ(go.transform.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    world.StepSeconds(0.3f);
    EXPECT_EQ(Anchored(go), Vector2(0, 300));
    EXPECT_NEAR(go.transform.LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(go.transform.LocalScale(), Vector3(2, 2, 2)) << "a zero duration snaps to its end";
    // Brings the time to 0.8 s, past the first entry's 0.5 s wait and 0.2 s run; its own values
    // would have left x at 100.
    world.StepSeconds(0.5f);
    EXPECT_EQ(Anchored(go), Vector2(0, 300)) << "the first entry's wait plays the latest position entry";
}

TEST_F(MenuEffects, FadesTakeTheirTimeAndEndExactly) {
    GameObject& in = Element("FadeIn");
    in.AddComponent<engine::Image>().color = {0.2f, 0.4f, 0.6f, 1};
    in.AddComponent<FadeInController>();
    GameObject& out = Element("FadeOut");
    out.AddComponent<engine::Image>();
    out.AddComponent<FadeOutController>();
    in.SetActive(true);
    out.SetActive(true);
    auto* inImage = in.GetComponent<engine::Image>();
    auto* outImage = out.GetComponent<engine::Image>();
    // Activation already sets the starting colours: the fade in keeps red, green and blue and
    // drops alpha to 0, while the fade out turns black.
    EXPECT_EQ(inImage->color, engine::Color(0.2f, 0.4f, 0.6f, 0));
    EXPECT_EQ(outImage->color, engine::Color::Black());
    world.StepSeconds(1.0f);
    EXPECT_LT(inImage->color.a, 1.0f);
    // At 1.2 s the fade in has finished and the fade out is still under way; the latter must end
    // by 2.2 s.
    world.StepSeconds(0.2f);
    EXPECT_EQ(inImage->color.a, 1.0f);
    EXPECT_GT(outImage->color.a, 0.0f);
    world.StepSeconds(1.0f);
    EXPECT_EQ(outImage->color.a, 0.0f);
    EXPECT_TRUE(out.ActiveSelf());
}

TEST_F(MenuEffects, ALevelButtonPulseStartsDimmingAgainFromWhereItStopped) {
    GameObject& go = Element("Pulse");
    auto& image = go.AddComponent<engine::Image>();
    go.AddComponent<LevelBtnAnimationController>();
    go.SetActive(true);
    float lowest = 1;
    // The minimum is taken frame by frame because alpha may already be rising again when the loop
    // ends.
    for (int i = 0; i < 36; ++i) {
        world.Step();
        lowest = std::min(lowest, image.color.a);
    }
    EXPECT_EQ(lowest, 0.3f) << "down to 0.3 in about half a second";
    world.StepSeconds(0.2f);
    const float mid = image.color.a;
    EXPECT_GT(mid, 0.3f) << "brightening";
    // Hidden while brightening, so a pulse that merely resumed would rise; a drop below mid within
    // two frames shows a fresh start.
    go.SetActive(false);
    world.StepSeconds(1.0f);
    EXPECT_EQ(image.color.a, mid) << "stopped while hidden";
    go.SetActive(true);
    world.Step(2);
    EXPECT_LT(image.color.a, mid) << "a new dimming from the alpha it had";
}

TEST_F(MenuEffects, TheWarningPopsEveryEightTenthsUntilHidden) {
    GameObject& go = Element("Warning");
    go.AddComponent<WarningAnimationController>();
    go.SetActive(true);
    world.StepSeconds(0.85f);
    EXPECT_LT(go.transform.LocalScale().x, 1.0f) << "the first pop";
    world.StepSeconds(0.4f);
    EXPECT_EQ(go.transform.LocalScale(), Vector3::One());
    go.SetActive(false);
    // Runs from 1.25 s to 3.25 s. A pulse still repeating would pop at 3.2 s and, as at 0.85 s, be
    // caught below full scale 0.05 s later.
    world.StepSeconds(2.0f);
    EXPECT_EQ(go.transform.LocalScale(), Vector3::One());
}

TEST_F(MenuEffects, AGradientRunsFromTheBottomColourToTheTop) {
    GameObject& go = Element("Shaded");
    auto& image = go.AddComponent<engine::Image>();
    auto& gradient = go.AddComponent<Gradient>();
    gradient.bottomColor = engine::Color::FromBytes(255, 0, 0);
    gradient.topColor = engine::Color::FromBytes(0, 0, 255);
    go.SetActive(true);
    for (const auto& v : image.Mesh()) {
        // Relies on the image's mesh straddling y 0, with its upper vertices above that line and
        // its lower ones not.
        const bool top = v.position.y > 0;
        EXPECT_EQ(v.color, top ? gradient.topColor : gradient.bottomColor);
    }
    std::vector<engine::UiVertex> flat(3);
    // With every vertex at y 4 the mesh has no height, so there is no span to divide by when
    // placing a vertex between the colours.
    for (auto& v : flat) v.position = {0, 4, 0};
    flat[1].position.y = 4;
    gradient.ModifyMesh(flat);
    for (const auto& v : flat)
        EXPECT_EQ(v.color, gradient.bottomColor) << "a flat graphic takes the bottom colour";
    // The blend follows height within the mesh: y 5 in a range of 0 to 10 gives 0.5, halfway from
    // red to blue.
    std::vector<engine::UiVertex> three(3);
    three[0].position.y = 0;
    three[1].position.y = 5;
    three[2].position.y = 10;
    gradient.ModifyMesh(three);
    EXPECT_EQ(three[1].color, engine::Color(0.5f, 0, 0.5f, 1));
}

}  // namespace
