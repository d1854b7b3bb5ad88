/*
 * Builds two UI object templates in code, a loading screen and a popup box. Each function returns
 * a prefab that pairs a name with a lambda, so objects come into being when the lambda runs, not
 * when the function is called. The lambda creates the root, adds the controlling component to it,
 * then builds the child widgets and stores their addresses in that component.
 */
#include "content/prefabs.h"

#include "platform/ui/rect_transform.h"

#include "content/assets.h"
#include "content/ui_builder.h"
#include "core/loading.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/dialog_box.h"

namespace korvane::content::prefabs {

engine::Prefab LoadingScreen() {
    return {"Loading", []() -> engine::GameObject& {
                auto& root = engine::GameObject::Create("Loading");
                ui::Stretch(root.transform, "Background").AddComponent<engine::Image>().color =
                    engine::Color::Black();
                auto& loader = root.AddComponent<Loading>();
                loader.LoadingPercentage = &ui::Text(root.transform, "LoadingPercentage", "0 %", {0, -200});
                auto& filler = ui::Image(root.transform, "LoadingFiller", {0, -300}, {1200, 30},
                                         Assets::Sprite("loading_bar"));
                // Filled mode makes the fill amount decide how much of the 1200-wide bar shows; 0
                // matches the "0 %" text set above.
                filler.type = engine::Image::Type::Filled;
                filler.SetFillAmount(0);
                loader.LoadingFiller = &filler;
                return root;
            }};
}

engine::Prefab PopupBox() {
    return {"DialogBox", []() -> engine::GameObject& {
                // The box covers the canvas it is put under, its panel in the middle.
                auto& root = engine::GameObject::Create("DialogBox");
                auto& rect = engine::RectTransform::Of(root);
                // Anchors at opposite corners with a zero sizeDelta make the rect exactly as large
                // as its parent, whatever the parent's size.
                rect.anchorMin = {0, 0};
                rect.anchorMax = {1, 1};
                rect.sizeDelta = {0, 0};
                ui::Stretch(root.transform, "Shade").AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};
                auto& panel =
                    ui::Image(root.transform, "Panel", {0, 0}, {900, 600}, Assets::Sprite("popup_panel"));
                auto& box = root.AddComponent<::DialogBox>();
                box.headingText = &ui::Text(panel.transform, "Heading", "", {0, 230}, {800, 80});
                // Offsets count from the panel's middle: this text spans x -100 to 400 and the
                // picture below spans -350 to -150, so they stay 50 apart.
                box.instructionText = &ui::Text(panel.transform, "Instruction", "", {150, 40}, {500, 240});
                box.displayImage = &ui::Image(panel.transform, "Image", {-250, 40}, {200, 200});
                box.positiveButton = &ui::Button(panel.transform, "PositiveButton", "Yes", {150, -220});
                box.negativeButton = &ui::Button(panel.transform, "NegativeButton", "No", {-150, -220});
                box.bottomLineText = &ui::Text(panel.transform, "BottomLine", "", {0, -280}, {800, 40});
                return root;
            }};
}

}  // namespace korvane::content::prefabs
