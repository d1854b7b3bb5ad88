#pragma once
// A UI text: what it says, in which colour and at which font size. Headless it draws one quad
// over its rectangle while it has something to say.

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::MiddleCenter;

protected:
    void PopulateMesh(std::vector<UiVertex>& vertices) override;
};

}  // namespace engine
