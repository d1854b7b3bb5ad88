#include "content/looks.h"
#include "content/prefabs.h"
#include "content/scenes.h"
#include "content/service_content.h"
#include "content/ui_builder.h"
#include "platform/ui/canvas.h"
#include "services/ads_manager.h"

namespace korvane::content {

// The ads manager, the cross-promotion feed and a loading screen that starts the one load of the main menu
// itself.
void BuildStartupScene(engine::Scene&) {
    AddMainCamera(engine::GameObject::Create("MainCamera"), Look::LoadingSky);
    auto& canvas = ui::Canvas("Canvas");
    auto& ads = engine::GameObject::Create("AdsManager").AddComponent<AdsManager>();
    ads.DialogBox = prefabs::PopupBox();
    ads.Loading = prefabs::LoadingScreen();
    ads.SetCanvas(&canvas.gameObject);
    StartConsentCheck(ads);
    BuildMoreGameData();
    engine::Instantiate(ads.Loading, &canvas.transform);
}

}  // namespace korvane::content
