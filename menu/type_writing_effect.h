#pragma once
// Types its text out one character at a time on its first frame. Characters are whole code
// points, so accented letters and symbols never show half-written.

#include <string>
#include <string_view>

#include "platform/runtime/game_object.h"

namespace engine {
class Text;
}

class TypeWritingEffect : public engine::Behaviour {
public:
    float speed = 0.1f;  // seconds per character
    float startDelay = 0;
    engine::Ref<engine::Text> text;  // the text on this object when unset
    std::string fullText;

    void Start() override;

    // Bytes of the code point that starts at `at` in UTF-8 text (1 for a stray byte).
    static std::size_t CodePointLength(std::string_view utf8, std::size_t at);

private:
    engine::Routine TypeText();
};
