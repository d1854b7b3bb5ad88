/*
 * Saves the text component's content, empties it and appends it again piece by piece from a
 * coroutine.
 */
#include "menu/type_writing_effect.h"

#include "platform/runtime/log.h"
#include "platform/ui/text.h"

std::size_t TypeWritingEffect::CodePointLength(std::string_view utf8, std::size_t at) {
    // Continuation bytes have the bit pattern 10xxxxxx, so the two bytes C3 A9 of an accented e
    // give a length of 2.
    std::size_t end = at + 1;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
    return end - at;
}

void TypeWritingEffect::Start() {
    if (!text) text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error("TypeWritingEffect on '" + gameObject.name + "' has no text to type");
        return;
    }
    fullText = text->text;
    StartCoroutine(TypeText());
}

engine::Routine TypeWritingEffect::TypeText() {
    if (startDelay > 0) co_await engine::Seconds(startDelay);
    if (!text) co_return;
    text->text.clear();
    for (std::size_t at = 0; at < fullText.size();) {
        const std::size_t length = CodePointLength(fullText, at);
        // Tested again after each wait, as the text may have gone in the meantime.
        if (!text) co_return;
        text->text.append(fullText, at, length);
        at += length;
        co_await engine::Seconds(speed);
    }
}
