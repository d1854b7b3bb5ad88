/*
 * Builds the widgets of the menu's reward screens in code and wires them to the store, statistics
 * and menu components that drive them. BuildMenuRewards looks up a screen's root by its number and
 * hands it to a builder, and skips a screen that has no root. A builder makes its widgets with a
 * few small helpers, stores pointers to them in its components and connects the buttons to the
 * methods that answer them. Stat rows, achievement rows and store cards are handed over as
 * prefabs, so they come into being when the prefab is used and not while the menu is built.
 */
#include "content/main_menu_rewards.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/prize_assets.h"
#include "content/ui_builder.h"
#include "inventory/inventory_detail.h"
#include "menu/level_btn_animation_controller.h"
#include "menu/level_btn_controller.h"
#include "menu/main_menu_controller.h"
#include "menu/main_menu_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "store/achievement_item.h"
#include "store/check_daily_bonuns.h"
#include "store/daily_bonus_controller.h"
#include "store/daily_bonus_ui_controller.h"
#include "store/daily_spin_manager.h"
#include "store/daily_spin_ui_controller.h"
#include "store/game_achievements.h"
#include "store/game_stats.h"
#include "store/in_app_item.h"
#include "store/in_app_store.h"
#include "store/inventory_store.h"
#include "store/item_group_handler.h"
#include "store/item_models.h"
#include "store/item_stats.h"
#include "store/no_cash_panel.h"
#include "store/store_item.h"

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::Vector2;

namespace korvane::content {
namespace {

using namespace Korvane::Store;
namespace InApp = Korvane::InAppStore;
namespace Stats = Korvane::Statistics;
namespace Ach = Korvane::Achievements;

// The centre is measured from the parent's bottom-left corner, so a child given half its parent's
// size as its centre sits in the middle: {400, 260} in an 800 by 400 panel is centred across and
// 60 above the middle.
GameObject& Box(const std::string& name, Transform& parent, Vector2 centre, Vector2 size) {
    return ui::Placed(parent, name, centre, size);
}

// Raycasts are turned off so that a text laid over a button leaves the press to the button beneath
// it.
Text& Words(std::string name, Transform& parent, Vector2 centre, Vector2 size, std::string text = {},
            int fontSize = 28) {
    Text& t = Box(name, parent, centre, size).AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.raycastTarget = false;
    return t;
}

// The Image gives the button a surface to draw and to be pressed on. The caption is a child of the
// same size, centred by size * 0.5: a 260 by 100 button has it at {130, 50}. The name is used
// twice, for the object and for its caption, so it must not be moved into the first call.
Button& Press(std::string name, Transform& parent, Vector2 centre, Vector2 size, std::string caption) {
    GameObject& go = Box(name, parent, centre, size);
    go.AddComponent<Image>();
    Button& button = go.AddComponent<Button>();
    Words(name + "Caption", go.transform, size * 0.5f, size, std::move(caption));
    return button;
}

// The Filled type lets the bar's length follow the image's fill amount, which is left to the
// component that receives the returned image.
Image& Bar(std::string name, Transform& parent, Vector2 centre, Vector2 size) {
    Image& image = Box(name, parent, centre, size).AddComponent<Image>();
    image.type = Image::Type::Filled;
    image.raycastTarget = false;
    return image;
}

// Gives null both for a number outside the screen list and for a screen whose object was never
// set, so a caller needs a single test before building. The range check comes before the cast
// because a negative index would turn into a huge unsigned one.
GameObject* ScreenRoot(MainMenuController& menu, int index) {
    if (index < 0 || index >= static_cast<int>(menu.screens.size())) return nullptr;
    return menu.screens[static_cast<std::size_t>(index)]._Object.Get();
}

// --- free spin ---

void BuildFreeSpin(MainMenuController& menu, GameObject& screen) {
    // The wheel, its sounds and the prize controller sit on one object, while the UI controller
    // sits on the screen and points to that controller. The prize list is shared content, read
    // here both for the labels and for the controller.
    const auto& prizes = PrizeAssets::Get().wheel;
    GameObject& wheel = Box("Wheel", screen.transform, {960, 600}, {600, 600});
    wheel.AddComponent<Image>().raycastTarget = false;
    auto& tick = wheel.AddComponent<engine::AudioSource>();
    tick.clip = engine::AudioClip::Create("SpinTick", 0.05f);
    auto& end = wheel.AddComponent<engine::AudioSource>();
    end.clip = engine::AudioClip::Create("SpinEnd", 0.8f);
    for (const auto& prize : prizes) {
        // Each prize's label sits where the pointer shows it.
        GameObject& slot = Box("Prize" + std::to_string(prize.ID), wheel.transform, {300, 300}, {10, 10});
        // The slot is a tiny box at the middle of the 600 by 600 wheel, and its label lies about
        // 230 units up the slot's own axis. Turning the slot therefore swings the label round the
        // wheel: an angle of 0 leaves it above the centre, and 90 puts it a quarter turn round.
        // The label turns with its slot.
        slot.transform.SetLocalEulerAngles({0, 0, prize.Angle});
        Words("PrizeLabel", slot.transform, {0, 230}, {220, 50}, prize.name, 22);
    }
    GameObject& arrow = Box("Arrow", wheel.transform, {300, 300}, {40, 260});
    arrow.AddComponent<Image>().raycastTarget = false;
    auto& bonus = wheel.AddComponent<DailyBonusController>();
    // The controller gets the same list the labels were made from, so a prize's Angle refers to
    // the same place on the wheel for both.
    bonus.BonusItems = prizes;
    bonus.Arrow = &arrow;
    bonus.SpineSound = &tick;
    bonus.ChoiceEndedSound = &end;

    auto& ui = screen.AddComponent<DailySpinUIController>();
    ui.refBonus = &bonus;
    ui.mainMenuManager = menu.mainMenuManager;
    Button& play = Press("SpinPlayButton", screen.transform, {1500, 700}, {260, 100}, "Spin");
    // The lambda captures ui by reference, and since ui is itself a reference to the component on
    // the screen, the capture stays good after this function returns. The string chooses the
    // action, so it has to match what ButtonPressed expects.
    play.onClick.AddListener(screen, [&ui] { ui.ButtonPressed("Play"); });
    // The 200 is fixed caption text and does not follow a price kept elsewhere; a change of price
    // has to be made here too.
    Button& buy = Press("BuySpinButton", screen.transform, {1500, 560}, {260, 100}, "Spin for 200");
    buy.onClick.AddListener(screen, [&ui] { ui.ButtonPressed("buySpin"); });
    ui.playBtn = &play;
    ui.buyspinBtn = &buy;

    GameObject& reward = Box("SpinRewardPanel", screen.transform, {960, 540}, {800, 400});
    reward.AddComponent<Image>().color = engine::Color(0, 0, 0, 0.85f);
    ui.rewardText = &Words("SpinRewardText", reward.transform, {400, 260}, {760, 80});
    Press("SpinRewardOkButton", reward.transform, {400, 100}, {220, 90}, "OK")
        .onClick.AddListener(ui, &DailySpinUIController::rewardOK);
    // Hidden once its text and button are in place; the controller gets the panel through
    // rewardPanel so that it can show it.
    reward.SetActive(false);
    ui.rewardPanel = &reward;
}

// --- in-app store ---

void BuildInAppStore(MainMenuController& menu, GameObject& screen) {
    // Cards are laid out from left to right in list order. They are 360 wide and 400 apart, which
    // leaves gaps of 40: the centres run 360, 760, 1160, 1560, so four cards fit across the 1920
    // wide canvas. An empty list leaves just the back button.
    auto& store = screen.AddComponent<InApp::InAppStore>();
    store.items = PrizeAssets::Get().inAppStore;
    float x = 360;
    for (const auto& data : store.items) {
        GameObject& card = Box("InAppCard_" + data.sku, screen.transform, {x, 560}, {360, 520});
        card.AddComponent<Image>().raycastTarget = false;
        auto& item = card.AddComponent<InApp::InAppItem>();
        item.myData = data;
        item.profile = menu.mainMenuManager;
        item.titleText = &Words("Title", card.transform, {180, 470}, {340, 60});
        item.rewardImage = &Box("RewardImage", card.transform, {180, 330}, {160, 160}).AddComponent<Image>();
        item.rewardImage->raycastTarget = false;
        item.rewardText = &Words("Reward", card.transform, {180, 200}, {340, 60});
        item.priceText = &Words("Price", card.transform, {180, 140}, {340, 50});
        Press("BuyButton_" + data.sku, card.transform, {180, 60}, {240, 80}, "Buy")
            .onClick.AddListener(item, &InApp::InAppItem::Buy);
        // Called after the data, the profile and the widgets are assigned, since the item has
        // nothing to show or to write to before that.
        item.SetValue();
        store.uiItems.push_back(&item);
        x += 400;
    }
    Press("InAppBackButton", screen.transform, {1780, 900}, {200, 90}, "Back")
        .onClick.AddListener(store, &InApp::InAppStore::OnBackButtonClick);
}

// --- statistics and achievements ---

// Rows stack downwards from the top of the list, in the order they are made.
engine::Prefab StatRow(Transform& list) {
    // The counter lives in a shared_ptr because the lambda is not mutable and the prefab may be
    // copied: copies go on counting from the same number instead of starting again at the top. Row
    // 0 is centred at height 640, row 1 at 510 and row 4 at 120, so five rows fit in the 760 high
    // list. The count never goes down, so a destroyed row does not give its place back.
    auto next = std::make_shared<int>(0);
    Transform* parent = &list;
    // The list is captured as a plain pointer, so it must outlive the prefab. Rows are parented to
    // it here, at the moment they are made.
    return {"StatRow", [next, parent]() -> GameObject& {
                GameObject& row = Box("StatRow", *parent,
                                      {800, 640.0f - 130.0f * static_cast<float>((*next)++)}, {1500, 120});
                row.AddComponent<Image>().raycastTarget = false;
                auto& item = row.AddComponent<Stats::ItemStats>();
                item.title = &Words("Title", row.transform, {300, 85}, {560, 50});
                item.description = &Words("Description", row.transform, {300, 35}, {560, 40}, {}, 20);
                item.count = &Words("Count", row.transform, {1000, 85}, {600, 50});
                item.filler = &Bar("Filler", row.transform, {1000, 35}, {600, 24});
                return row;
            }};
}

// Works as StatRow does, with its own shared counter. Rows are 66 high and 72 apart, leaving gaps
// of 6: the first is centred at 700, the second at 628 and the tenth at 52, which is the last to
// fit wholly inside the 760 high list.
engine::Prefab AchievementRow(Transform& list) {
    auto next = std::make_shared<int>(0);
    Transform* parent = &list;
    return {"AchievementRow", [next, parent]() -> GameObject& {
                GameObject& row = Box("AchievementRow", *parent,
                                      {800, 700.0f - 72.0f * static_cast<float>((*next)++)}, {1500, 66});
                row.AddComponent<Image>().raycastTarget = false;
                auto& item = row.AddComponent<Ach::AchievementItem>();
                item.icon = &Box("Icon", row.transform, {40, 33}, {56, 56}).AddComponent<Image>();
                item.icon->raycastTarget = false;
                item.title = &Words("Title", row.transform, {250, 45}, {320, 36}, {}, 24);
                item.description = &Words("Description", row.transform, {250, 15}, {320, 26}, {}, 18);
                item.count = &Words("Count", row.transform, {620, 45}, {260, 36});
                item.filler = &Bar("Filler", row.transform, {620, 15}, {260, 16});
                item.reward = &Words("Reward", row.transform, {880, 33}, {160, 50});
                // The collect button, the collected text and the progress text share one place and
                // size. Nothing here hides any of them; the item receives all three so that it can
                // choose between them.
                Button& collect =
                    Press("AchievementRewardButton", row.transform, {1120, 33}, {220, 60}, "Collect");
                collect.onClick.AddListener(item, &Ach::AchievementItem::OnRewardCollectButton);
                item.rewardButton = &collect;
                item.collectedObject =
                    &Words("Collected", row.transform, {1120, 33}, {220, 60}, "Collected").gameObject;
                item.progressObject =
                    &Words("InProgress", row.transform, {1120, 33}, {220, 60}, "In progress").gameObject;
                return row;
            }};
}

// No rows are made here. The component gets the list object and a template bound to that same
// list, and the two must stay paired, because the template places its rows in the list it was
// given.
void BuildStats(GameObject& screen) {
    GameObject& list = Box("StatsList", screen.transform, {960, 560}, {1600, 760});
    auto& stats = screen.AddComponent<Stats::GameStats>();
    stats.uiGroup = &list;
    stats.rowTemplate = StatRow(list.transform);
}

// The same arrangement as for the statistics, with a row template of its own, so the two lists
// count their rows apart.
void BuildAchievements(GameObject& screen) {
    GameObject& list = Box("AchievementsList", screen.transform, {960, 560}, {1600, 760});
    auto& achievements = screen.AddComponent<Ach::GameAchievements>();
    achievements.uiGroup = &list;
    achievements.rowTemplate = AchievementRow(list.transform);
}

// --- levels ---

void BuildLevels(MainMenuController& menu, GameObject& screen) {
    // Levels count from 1 while the grid counts from 0, hence the level - 1. With five columns,
    // level 7 falls in column 1 of row 1 and is centred at {680, 440}; level 5 ends the first row
    // at x 1520. A levelCount of 0 builds no buttons.
    for (int level = 1; level <= menu.levelCount; ++level) {
        const int column = (level - 1) % 5, row = (level - 1) / 5;
        Button& button =
            Press("LevelButton" + std::to_string(level), screen.transform,
                  {400.0f + 280.0f * static_cast<float>(column), 700.0f - 260.0f * static_cast<float>(row)},
                  {220, 200}, std::to_string(level));
        auto& level_btn = button.gameObject.AddComponent<LevelBtnController>();
        level_btn.levelNumber = level;
        // The button is 220 by 200, so {110, 100} is its centre. The circle and the completed mark
        // start hidden, while the lock is left showing.
        level_btn.selectedCircle = &Box("SelectedCircle", button.transform, {110, 100}, {210, 190});
        level_btn.selectedCircle->AddComponent<Image>().raycastTarget = false;
        level_btn.selectedCircle->AddComponent<LevelBtnAnimationController>();
        level_btn.selectedCircle->SetActive(false);
        level_btn.lockImage = &Box("LockImage", button.transform, {110, 100}, {80, 80});
        level_btn.lockImage->AddComponent<Image>().raycastTarget = false;
        level_btn.completed =
            &Words("Completed", button.transform, {110, 30}, {200, 40}, "Completed", 20).gameObject;
        level_btn.completed->SetActive(false);
        // The level is captured by value because the loop variable changes and then ends. The menu
        // is captured by reference and has to live as long as the button does.
        button.onClick.AddListener(screen, [&menu, level] { menu.levelSelected(level); });
        // Appended in level order, so if the list was empty before, level n is found at index n -
        // 1.
        menu.levelBtns.push_back(&level_btn);
    }
}

// --- login gifts ---

void BuildLoginGifts(MainMenuController& menu, Transform& canvas) {
    // The popup carries the calendar and an audio source of its own. It is a child of the canvas
    // and not of a screen, so switching screens does not hide it.
    GameObject& popup = Box("DailyBonus", canvas, {960, 540}, {1000, 520});
    popup.AddComponent<Image>().color = engine::Color(0.1f, 0.1f, 0.1f, 0.95f);
    popup.AddComponent<engine::AudioSource>();
    Words("DailyBonusTitle", popup.transform, {500, 460}, {900, 60}, "Daily Login Gifts", 36);
    auto& calendar = popup.AddComponent<DailyBonusUiController>();
    calendar.CoinSound = engine::AudioClip::Create("CoinCollect", 0.6f);
    // The coin is created without a parent and without a position, so whoever makes one has to
    // place it on the canvas.
    calendar.CoinsEffect = {"CoinsEffect", []() -> GameObject& {
                                GameObject& effect = GameObject::Create("CoinsEffect");
                                RectTransform::Of(effect).sizeDelta = {120, 120};
                                effect.AddComponent<Image>().raycastTarget = false;
                                return effect;
                            }};
    const auto& amounts = PrizeAssets::Get().loginGifts;
    calendar.RewardAmount = amounts;
    using Day = void (DailyBonusUiController::*)();
    // The calendar has one method without arguments for each day, so this table turns a loop index
    // into the right one: index 0 is day 1 and index 6 is day 7. It holds seven entries, and
    // kGiftCount must not be larger or days[i] would read past the end.
    const Day days[] = {
        &DailyBonusUiController::RewardCollected_Day1, &DailyBonusUiController::RewardCollected_Day2,
        &DailyBonusUiController::RewardCollected_Day3, &DailyBonusUiController::RewardCollected_Day4,
        &DailyBonusUiController::RewardCollected_Day5, &DailyBonusUiController::RewardCollected_Day6,
        &DailyBonusUiController::RewardCollected_Day7};
    for (int i = 0; i < CheckDailyBonuns::kGiftCount; ++i) {
        // A day beyond the end of the amounts list gets an empty caption instead of an
        // out-of-range read: five amounts leave days 6 and 7 blank.
        const std::string amount = i < static_cast<int>(amounts.size()) ? std::to_string(amounts[i]) : "";
        // Gifts are 120 wide and 140 apart. The first is centred at 80 and the seventh at 920,
        // where it ends 20 short of the popup's right edge.
        GameObject& giftObject = Box("GiftDay" + std::to_string(i + 1), popup.transform,
                                     {80.0f + 140.0f * static_cast<float>(i), 280}, {120, 180});
        giftObject.AddComponent<Image>();
        Button& gift = giftObject.AddComponent<Button>();
        // The first child is the collected mark, the second the locked cover.
        GameObject& collected = Box("Collected", gift.transform, {60, 90}, {110, 170});
        collected.AddComponent<Image>().raycastTarget = false;
        collected.SetActive(false);
        Box("Locked", gift.transform, {60, 90}, {110, 170}).AddComponent<Image>().raycastTarget = false;
        // The captions are added after the two marks. Made earlier, they would take the first
        // child places and the marks could no longer be found by position.
        Words("GiftDayCaption", gift.transform, {60, 150}, {110, 40}, "Day " + std::to_string(i + 1), 22);
        Words("GiftAmount", gift.transform, {60, 20}, {110, 40}, amount, 22);
        gift.onClick.AddListener(calendar, days[i]);
        // Pushed in day order, so an index here means the same day as in the amounts and in the
        // table of methods.
        calendar.RewardImages.push_back(&gift);
    }
    Press("DailyBonusCloseButton", popup.transform, {500, 70}, {240, 90}, "Close")
        .onClick.AddListener(calendar, &DailyBonusUiController::ClosePress);
    popup.SetActive(false);

    // The clock has its own object beside the popup. On the popup it would be inactive along with
    // it, and could not run to decide when to open it.
    auto& clock = GameObject::Create("LoginGifts", &canvas).AddComponent<CheckDailyBonuns>();
    clock.DailyBonus = &popup;
    clock.calendar = &calendar;
    clock.mainMenuManager = menu.mainMenuManager;
}

// --- the weapon store ---

constexpr Korvane::Generic::InventoryGroup kStoreTabs[] = {
    Korvane::Generic::InventoryGroup::Weapon,      Korvane::Generic::InventoryGroup::Kits,
    Korvane::Generic::InventoryGroup::Equipment,   Korvane::Generic::InventoryGroup::Survival,
    Korvane::Generic::InventoryGroup::MeleeWeapon, Korvane::Generic::InventoryGroup::Explosives};
// Paired with kStoreTabs by position. The loop in BuildWeaponStore runs over kStoreTabs and reads
// both, so a new group needs its name at the same place here.
constexpr const char* kStoreTabNames[] = {"Weapons", "Kits", "Equipment", "Survival", "Melee", "Explosives"};

// A card centred in the tab's card strip; the tab renames it after its item and moves it up
// the strip by its place.
engine::Prefab StoreCard() {
    // The card is as large as the strip's own 1100 by 600 area, so one card fills the view. It
    // captures nothing, so one call to StoreCard per tab gives templates that do not depend on
    // each other.
    return {
        "StoreCard", []() -> GameObject& {
            GameObject& card = GameObject::Create("StoreCard");
            RectTransform::Of(card).sizeDelta = {1100, 600};
            card.AddComponent<Image>().raycastTarget = false;
            auto& item = card.AddComponent<StoreItem>();
            item.weaponNameText = &Words("Name", card.transform, {550, 550}, {1000, 60}, {}, 36);
            item.shortDetailsText = &Words("Details", card.transform, {550, 490}, {1000, 50}, {}, 22);
            item.itemIconImage = &Box("Icon", card.transform, {200, 330}, {240, 240}).AddComponent<Image>();
            item.itemIconImage->raycastTarget = false;
            Words("DamageLabel", card.transform, {500, 400}, {160, 40}, "Damage", 22);
            item.damageBar = &Bar("DamageBar", card.transform, {800, 400}, {400, 24});
            Words("ClipLabel", card.transform, {500, 340}, {160, 40}, "Clip", 22);
            item.ammoPerClipBar = &Bar("ClipBar", card.transform, {800, 340}, {400, 24});
            item.amountTitleText = &Words("AmountTitle", card.transform, {500, 260}, {200, 40}, {}, 22);
            item.amounText = &Words("Amount", card.transform, {650, 260}, {100, 40}, {}, 22);
            item.addAmountText = &Words("AddAmount", card.transform, {760, 260}, {100, 40}, {}, 22);
            item.addItemPriceText = &Words("AddPrice", card.transform, {870, 260}, {100, 40}, {}, 22);
            item.addItemButton = &Press("AddItem", card.transform, {1010, 260}, {140, 60}, "+");
            item.addItemButton->onClick.AddListener(item, &StoreItem::OnAddItemClick);
            // The button and its price share a parent box, so hiding buyViaCash takes both away
            // together. The video offer below is grouped in the same manner.
            GameObject& cash = Box("BuyViaCash", card.transform, {350, 100}, {360, 110});
            Button& buyCash = Press("BuyCash", cash.transform, {180, 55}, {340, 100}, "Buy");
            buyCash.onClick.AddListener(item, &StoreItem::PurchaseViaCash);
            item.cashPrice = &Words("CashPrice", cash.transform, {180, 10}, {340, 30}, {}, 22);
            item.buyViaCash = &cash;
            GameObject& video = Box("BuyViaInApp", card.transform, {750, 100}, {360, 110});
            Button& buyVideo = Press("BuyVideo", video.transform, {180, 55}, {340, 100}, "Watch");
            buyVideo.onClick.AddListener(item, &StoreItem::PurchaseViaInApp);
            item.localizedPrice = &Words("VideoPrice", video.transform, {180, 10}, {340, 30}, {}, 22);
            item.buyViaInApp = &video;
            // The owned text lies across both purchase boxes, from x 350 to 750, so it starts
            // hidden and should not show together with them.
            item.selectedText =
                &Words("Owned", card.transform, {550, 100}, {400, 80}, "Owned", 36).gameObject;
            item.selectedText->SetActive(false);
            return card;
        }};
}

// One pass over the tabs makes the item models, the tab button with its highlight and the page of
// cards for each group. The shared no-cash panel follows, and the store component comes last, when
// everything it points to has been made.
void BuildWeaponStore(MainMenuController& menu, GameObject& screen) {
    auto& models = Box("ItemModels", screen.transform, {1600, 560}, {400, 400}).AddComponent<ItemModels>();
    std::vector<engine::Ref<ItemGroupHandler>> tabs;
    std::vector<engine::Ref<GameObject>> highlights;
    std::vector<Button*> tabButtons;
    for (std::size_t i = 0; i < std::size(kStoreTabs); ++i) {
        const auto group = kStoreTabs[i];
        ItemModels::ModelGroup models_of{kStoreTabNames[i], group, {}};
        // Without an inventory the tabs are still built, but their model groups stay empty.
        if (menu.ivDetail)
            for (const auto& record : menu.ivDetail->ivList) {
                if (record.uiGroup != group) continue;
                GameObject& model = Box("Model_" + std::string(Korvane::Generic::Name(record.type)),
                                        models.transform, {200, 200}, {360, 360});
                model.AddComponent<Image>().raycastTarget = false;
                model.SetActive(false);
                // Each model starts hidden and is recorded with the name and type of its item, so
                // that it can be found for a chosen card.
                models_of.models.push_back({record.name, record.type, &model});
            }
        // The group is moved away here, so it must not be read after this line. Groups are added
        // in the same order as the tabs.
        models.groups.push_back(std::move(models_of));

        Button& tabButton =
            Press(std::string("StoreTab_") + kStoreTabNames[i], screen.transform,
                  {260.0f + 230.0f * static_cast<float>(i), 900}, {210, 80}, kStoreTabNames[i]);
        // A stripe 10 units high along the bottom of the 210 by 80 button, centred at half its
        // width.
        GameObject& highlight = Box("Highlight", tabButton.transform, {105, 5}, {210, 10});
        highlight.AddComponent<Image>().raycastTarget = false;
        highlight.SetActive(false);
        highlights.push_back(&highlight);
        tabButtons.push_back(&tabButton);

        GameObject& tabObject =
            Box(std::string("Tab_") + kStoreTabNames[i], screen.transform, {960, 500}, {1920, 760});
        auto& tab = tabObject.AddComponent<ItemGroupHandler>();
        tab.ivGroup = group;
        // The in-app offer is switched on for the weapon tab and off for the other five.
        tab.hasInApp = group == Korvane::Generic::InventoryGroup::Weapon;
        tab.cardTemplate = StoreCard();
        // Centred on the tab, so that the strip rests at height 0 with its first card in view.
        tab.buttonsParent =
            &RectTransform::Of(ui::Rect(tabObject.transform, "Cards", {-260, 0}, {1100, 600}));
        tab.navigatePreviousButton = &Press(std::string("PreviousItem_") + kStoreTabNames[i],
                                            tabObject.transform, {1450, 560}, {160, 90}, "Up");
        tab.navigateNextButton = &Press(std::string("NextItem_") + kStoreTabNames[i], tabObject.transform,
                                        {1450, 200}, {160, 90}, "Down");
        // Every page starts hidden; one comes into view when the store opens a tab.
        tabObject.SetActive(false);
        tabs.push_back(&tab);
    }

    GameObject& panelObject = Box("NoCashPanel", screen.transform, {960, 540}, {1000, 500});
    panelObject.AddComponent<Image>().color = engine::Color(0, 0, 0, 0.9f);
    auto& panel = panelObject.AddComponent<NoCashPanel>();
    panel.details = &Words("NoCashDetails", panelObject.transform, {500, 380}, {900, 80});
    panel.backBtn = &Press("NoCashBackButton", panelObject.transform, {300, 120}, {260, 100}, "Back");
    panel.backBtn->onClick.AddListener(panel, &NoCashPanel::BackButtonPress);
    panel.watchVideoBtn =
        &Press("NoCashWatchVideoButton", panelObject.transform, {700, 120}, {260, 100}, "+100");
    panel.watchVideoBtn->onClick.AddListener(panel, &NoCashPanel::WatchVideoPress);
    panelObject.SetActive(false);

    // Handlers, highlights and tab buttons were filled in the same loop, so one index names the
    // same tab in all three. Anything that reorders one of them must reorder the others.
    auto& store = screen.AddComponent<InventoryStore>();
    store.inventory = menu.ivDetail;
    store.itemModels = &models;
    store.noCashPanel = &panelObject;
    store.itemGroupHandlers = tabs;
    store.listOfGroupButtons = highlights;
    // The listeners are added only now because they refer to the store, which did not exist while
    // the buttons were made. The index is captured by value, so each button keeps its own tab
    // number.
    for (std::size_t i = 0; i < tabButtons.size(); ++i)
        tabButtons[i]->onClick.AddListener(screen,
                                           [&store, i] { store.OpenWeaponPanel(static_cast<int>(i)); });
}

}  // namespace

// The screens may be built in any order, since each builder works inside its own root. The login
// gifts come after them because their popup is a direct child of the canvas and is to be drawn
// over the screens.
void BuildMenuRewards(MainMenuController& menu, Transform& canvas) {
    const ScreenIndex& at = menu.screenIndex;
    // The daily clock decides once, with the menu, whether a free spin is due.
    GameObject::Create("DailySpin", &canvas).AddComponent<DailySpinManager>();
    if (GameObject* screen = ScreenRoot(menu, at.inventory)) BuildWeaponStore(menu, *screen);
    if (GameObject* screen = ScreenRoot(menu, at.freeSpin)) BuildFreeSpin(menu, *screen);
    if (GameObject* screen = ScreenRoot(menu, at.store)) BuildInAppStore(menu, *screen);
    if (GameObject* screen = ScreenRoot(menu, at.stats)) BuildStats(*screen);
    if (GameObject* screen = ScreenRoot(menu, at.achievements)) BuildAchievements(*screen);
    if (GameObject* screen = ScreenRoot(menu, at.mission)) BuildLevels(menu, *screen);
    BuildLoginGifts(menu, canvas);
}

}  // namespace korvane::content
