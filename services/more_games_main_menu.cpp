/*
 * Builds the panel's entries from the icons present at one moment, then shows them one at a time.
 * Start runs Build, which waits until the chosen game's icon is there, makes an inactive copy of
 * the template for each icon present, and hands over to Rotate, which runs until no entry is left.
 */
#include "services/more_games_main_menu.h"

#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/trace.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "services/more_game_data.h"
#include "services/more_games_list.h"

namespace Korvane {

void MoreGames_MainMenu::Start() {
    StartCoroutine(Build());
}

engine::Routine MoreGames_MainMenu::Build() {
    if (!MoreGameData::Instance()) co_return;
    co_await engine::Until([] {
        auto* data = MoreGameData::Instance();
        return !data || data->IsReady();
    });
    auto* data = MoreGameData::Instance();
    if (!data) co_return;
    engine::Transform* parent = itemsParent ? &itemsParent->transform : &transform;
    // The wait covers just the chosen game's icon; a slot still null here is passed over and gets
    // no entry later.
    for (std::size_t i = 0; i < data->Icons.size(); ++i) {
        const auto& texture = data->Icons[i];
        if (!texture || !item) continue;
        engine::GameObject& go = engine::Instantiate(item, parent);
        go.transform.SetLocalScale(engine::Vector3::One());
        auto* entry = go.GetComponent<MoreGamesList>();
        if (!entry) {
            // Each copy comes from the same template, so the build ends here instead of trying the
            // next game.
            engine::Log::Error("MoreGames_MainMenu: the item template has no MoreGamesList");
            engine::Destroy(go);
            co_return;
        }
        entry->myData = {data->GameName[i], MoreGameData::SpriteOf(texture), data->PlayStoreLink[i]};
        entry->SetDetail();
        go.name = data->GameName[i];
        go.SetActive(false);
        gamesList.push_back(entry);
    }
    if (gamesList.empty()) {
        engine::Log::Info("Games Not Available");
        co_return;
    }
    engine::Trace::Emit("screen", {{"name", "MoreGamesPanel"}});
    co_await Rotate();
}

engine::Routine MoreGames_MainMenu::Rotate() {
    for (;;) {
        if (currentGame) currentGame->gameObject.SetActive(false);
        // Entries destroyed since the last turn must go before the draw, or one of them could be
        // picked and dereferenced.
        std::erase_if(gamesList, [](const engine::Ref<MoreGamesList>& g) { return !g; });
        if (gamesList.empty()) co_return;
        currentGame =
            gamesList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(gamesList.size())))];
        engine::GameObject& shown = currentGame->gameObject;
        shown.SetActive(true);
        shown.transform.SetLocalPosition({-500, 0, 0});
        engine::RectTransform::Of(shown).SetAnchoredPosition({-500, 0});
        engine::Tween::Value(shown, engine::Vector3(-500, 0, 0), engine::Vector3(0, 0, 0), 0.5f,
                             [&shown](engine::Vector3 v) {
                                 engine::RectTransform::Of(shown).SetAnchoredPosition({v.x, v.y});
                             })
            .SetEase(engine::Ease::EaseOutBack);
        // The slide runs within this wait: with swipeTime 10 the entry moves for 0.5 s and rests
        // for 9.5.
        co_await engine::Seconds(swipeTime);
    }
}

}  // namespace Korvane
