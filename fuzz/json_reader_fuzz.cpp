// The shared JSON reader's checked fields, asked of every member of a parsed object as each kind.
#include <nlohmann/json.hpp>

#include "content/json_reader.h"
#include "fuzz_input.h"

using korvane::content::JsonReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exceptions are turned off, so malformed text comes back as a discarded value and ends the
    // run quietly.
    const nlohmann::json doc = nlohmann::json::parse(korvane::fuzz::Text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    JsonReader reader("fuzz.json");
    (void)JsonReader::Show(doc);
    // Show is tried on any parsed value, but the field calls below look members up by key and need
    // an object.
    if (!doc.is_object()) return 0;
    for (const auto& [key, value] : doc.items()) {
        JsonReader::Scope scope(reader, key);
        // The starting 7 marks an untouched field. Any other value must come with a successful
        // read and lie within -100 to 100.
        int i = 7;
        std::int64_t wide = 7;
        // A narrower type than the others: a member such as 70000 fits wide but not this one.
        std::uint16_t small = 7;
        float f = 0.5f;
        bool b = false;
        std::string s;
        const bool intOk = reader.Int(doc, key, i, -100, 100);
        korvane::fuzz::Require(i == 7 || (intOk && i >= -100 && i <= 100), "an integer stays in its range");
        reader.RequiredInt(doc, key, wide);
        reader.Int(doc, key, small);
        if (reader.Float(doc, key, f, 0.0, 1.0, true))
            korvane::fuzz::Require(f > 0.0f && f <= 1.0f, "a float stays in its range");
        reader.RequiredFloat(doc, key, f);
        reader.Bool(doc, key, b);
        reader.String(doc, key, s);
        reader.RequiredString(doc, key, s);
        reader.Object(doc, key, true);
        // Only the first four entries are visited, which bounds the work on a long array.
        if (const nlohmann::json* list = reader.List(doc, key))
            for (std::size_t n = 0; n < list->size() && n < 4; ++n) {
                JsonReader::Scope entry(reader, JsonReader::Index(n));
                if ((*list)[n].is_object()) reader.RequiredInt((*list)[n], "x", i);
            }
    }
    // The two reports must agree: no faults means Ok and an empty summary, while one fault means
    // not Ok and a summary with text.
    korvane::fuzz::Require(reader.Ok() == reader.Summary().empty(),
                           "a summary exactly when there are faults");
    korvane::fuzz::Require(reader.Ok() || !reader.Refusal().empty(), "a refusal names its fault");
    return 0;
}
