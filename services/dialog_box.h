#pragma once
// The service layer's popup box (rate us, remove ads, consent, notices): its actions depend
// on the name it is given, and it destroys itself once answered.

#include <memory>
#include <string>

#include "platform/runtime/game_object.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

class DialogBox : public engine::Behaviour {
public:
    engine::Ref<engine::Text> headingText;
    engine::Ref<engine::Text> instructionText;
    engine::Ref<engine::Image> displayImage;
    engine::Ref<engine::Button> positiveButton;
    engine::Ref<engine::Button> negativeButton;
    engine::Ref<engine::Text> bottomLineText;
    bool autoDestroy = false;
    bool hasBottomLine = false;

    void Start() override;

    void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                         const std::string& positiveButtonText, const std::string& negativeButtonText,
                         const std::string& instruction, std::shared_ptr<engine::Sprite> image,
                         const std::string& bottomLine);
    void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                         const std::string& positiveButtonText, const std::string& instruction,
                         std::shared_ptr<engine::Sprite> image);
    void SetPopUpDetails(const std::string& popUpName, const std::string& heading,
                         const std::string& positiveButtonText, std::shared_ptr<engine::Sprite> image);

    // Fills the box as a "Yes"/"No" question with no picture and puts it in the trace.
    void ShowQuestion(const std::string& popUpName, const std::string& heading, const std::string& question);

    void PositiveAction();
    void NegativeAction();

private:
    void NameAndHeading(const std::string& popUpName, const std::string& heading,
                        const std::shared_ptr<engine::Sprite>& image);
    // Outlives the box, which is gone by the time the purchase is granted.
    static void OnPurchase(bool result, std::string product);
    void DestroySelf();
};
