/*
 * Shows one game's title and icon from myData and opens its store address on a click; the owner
 * fills myData before calling SetDetail.
 */
#include "services/more_games_list.h"

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/more_game_data.h"

namespace Korvane {

void MoreGamesList::Start() {
    if (Download) Download->onClick.AddListener(this, &MoreGamesList::OnButtonClick);
}

void MoreGamesList::OnButtonClick() {
    if (!myData.path.empty()) MoreGameData::OpenUrl(myData.path);
}

void MoreGamesList::SetDetail() {
    if (title) title->text = myData.name;
    // Without a sprite the icon keeps the picture it already has.
    if (icon && myData.sprite) icon->sprite = myData.sprite;
}

}  // namespace Korvane
