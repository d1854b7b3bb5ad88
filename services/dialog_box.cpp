/*
 * Fills in a popup's texts, picture and buttons, then carries out the player's answer. A
 * SetPopUpDetails overload lays the popup out and stores its kind as the game object's name. A
 * later click reaches PositiveAction or NegativeAction, which compares that name to choose a call
 * on AdsManager or, for the rating popup, the store page and a saved preference. The name strings
 * are therefore a contract with the code that opens the popup.
 */
#include "services/dialog_box.h"

#include "platform/runtime/log.h"
#include "platform/runtime/trace.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/web/application.h"
#include "platform/web/url.h"
#include "services/ads_manager.h"

namespace {

// A null button, or one with no text beneath it, is skipped, so a template may leave either out.
void SetCaption(engine::Button* button, const std::string& caption) {
    if (!button) return;
    if (auto* text = button->GetComponentInChildren<engine::Text>(true)) text->text = caption;
}

void MoveX(engine::Component* c, float x) {
    if (!c) return;
    engine::RectTransform::Of(c->gameObject).SetAnchoredPositionX(x);
}

}  // namespace

void DialogBox::Start() {
    if (positiveButton) positiveButton->onClick.AddListener(this, &DialogBox::PositiveAction);
    if (negativeButton) negativeButton->onClick.AddListener(this, &DialogBox::NegativeAction);
    // The timed close goes straight to DestroySelf, so neither button's action runs and no answer
    // is reported.
    if (autoDestroy) Invoke("DestroySelf", &DialogBox::DestroySelf, 2.0f);
}

void DialogBox::DestroySelf() {
    engine::Destroy(gameObject);
}

// Shared first step of the SetPopUpDetails overloads. It must run before they place the buttons:
// without a picture it puts the positive button at 150, and the one-button overloads then bring it
// back to 0.
void DialogBox::NameAndHeading(const std::string& popUpName, const std::string& heading,
                               const std::shared_ptr<engine::Sprite>& image) {
    gameObject.name = popUpName;
    if (headingText) headingText->text = heading;
    if (displayImage) {
        if (image) {
            // An earlier call without a picture may have switched the image off, so it is switched
            // on again here.
            displayImage->gameObject.SetActive(true);
            displayImage->overrideSprite = image;
            displayImage->SetNativeSize();
        } else {
            displayImage->gameObject.SetActive(false);
            // Without a picture the text and buttons move to the middle.
            MoveX(headingText.Get(), 0);
            MoveX(instructionText.Get(), 0);
            // The two buttons sit symmetrically around the middle, 300 units apart.
            MoveX(positiveButton.Get(), 150);
            MoveX(negativeButton.Get(), -150);
        }
    }
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText, const std::string& negativeButtonText,
                                const std::string& instruction, std::shared_ptr<engine::Sprite> image,
                                const std::string& bottomLine) {
    NameAndHeading(popUpName, heading, image);
    if (instructionText) instructionText->text = instruction;
    if (bottomLineText) {
        // The flag decides whether the line shows, not the text: with the flag set, an empty
        // bottomLine still leaves the object active.
        bottomLineText->gameObject.SetActive(hasBottomLine);
        if (hasBottomLine) bottomLineText->text = bottomLine;
    }
    SetCaption(positiveButton.Get(), positiveButtonText);
    SetCaption(negativeButton.Get(), negativeButtonText);
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText, const std::string& instruction,
                                std::shared_ptr<engine::Sprite> image) {
    NameAndHeading(popUpName, heading, image);
    if (instructionText) instructionText->text = instruction;
    // With one answer left, the negative button is hidden and the positive one takes the middle.
    if (negativeButton) negativeButton->gameObject.SetActive(false);
    MoveX(positiveButton.Get(), 0);
    SetCaption(positiveButton.Get(), positiveButtonText);
}

void DialogBox::SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                                const std::string& positiveButtonText,
                                std::shared_ptr<engine::Sprite> image) {
    NameAndHeading(popUpName, heading, image);
    if (instructionText) instructionText->gameObject.SetActive(false);
    if (negativeButton) negativeButton->gameObject.SetActive(false);
    MoveX(positiveButton.Get(), 0);
    SetCaption(positiveButton.Get(), positiveButtonText);
}

// A name that matches no branch just closes the popup, and so does a missing manager in the
// branches that need one.
void DialogBox::PositiveAction() {
    AdsManager* ads = AdsManager::Instance();
    const std::string& name = gameObject.name;
    if (name == "RateUsPopUp") {
        std::string address =
            (ads ? ads->storeAddress : std::string("https://play.google.com")) +
            "/store/apps/details?id=" + engine::Url::Encode(engine::Application::Identifier());
        engine::Application::OpenURL(address);
        engine::Prefs::SetString("RateUsClicked", "true");
    } else if (name == "RemoveAdsPopUp") {
        if (ads) {
            // Subscribed before the purchase starts, so a result raised during the call is not
            // missed. The handler is added without an object because this popup is destroyed at
            // the end of the method.
            ads->OnItemPurchased.Add(&DialogBox::OnPurchase);
            ads->PurchaseProduct("remove_ads");
        }
    } else if (name == "AgePopUp") {
        if (ads) ads->SetConsent(false);
    } else if (name == "Consent") {
        if (ads) ads->SetConsent(true);
    } else if (name == "IPPermission") {
        if (ads) ads->IPPermissionResult(true);
    }
    DestroySelf();
}

void DialogBox::NegativeAction() {
    AdsManager* ads = AdsManager::Instance();
    const std::string& name = gameObject.name;
    if (name == "AgePopUp") {
        if (ads) ads->ShowConsentPopup();
    } else if (name == "Consent") {
        if (ads) ads->SetConsent(false);
    } else if (name == "IPPermission") {
        if (ads) ads->IPPermissionResult(false);
    }
    DestroySelf();
}

// Unsubscribes after the first report, whatever the product, so repeated popups do not pile up
// handlers.
void DialogBox::OnPurchase(bool, std::string product) {
    if (product == "remove_ads") engine::Prefs::SetString("RemoveAds", "true");
    if (auto* ads = AdsManager::Instance()) ads->OnItemPurchased.Remove(&DialogBox::OnPurchase);
}

void DialogBox::ShowQuestion(const std::string& popUpName, const std::string& heading,
                             const std::string& question) {
    // The empty last argument selects the two-button overload, and the null picture gives the
    // centred layout when the template has an image.
    SetPopUpDetails(popUpName, heading, "Yes", "No", question, nullptr, "");
    engine::Trace::Emit("dialog", {{"title", heading}, {"full_screen", false}});
}
