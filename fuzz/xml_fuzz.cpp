// The XML reader: the first line is a path to select, the rest the document.
#include "fuzz_input.h"
#include "platform/xml/xml.h"

// Parses the document part, then checks one of two outcomes: a refused document has an error text
// and selects nothing, while an accepted one gives only present nodes. A one-line input is both
// path and document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = korvane::fuzz::Pieces(korvane::fuzz::Text(data, size), '\n', 2);
    const std::string& document = parts.size() > 1 ? parts[1] : parts[0];
    const engine::XmlDocument doc = engine::Xml::Parse(document);
    if (!doc.Ok()) {
        korvane::fuzz::Require(!doc.Error().empty(), "a refused document says why");
        korvane::fuzz::Require(doc.SelectNodes("MoreGames").empty(), "a refused document selects nothing");
        return 0;
    }
    for (const std::string& path : {parts[0], std::string("MoreGames/Android/Game"), std::string("//*")}) {
        for (const engine::XmlNode& node : doc.SelectNodes(path)) {
            korvane::fuzz::Require(!node.Missing(), "a selected node is there");
            (void)node.Name();
            (void)node.InnerText();
            (void)node.Child("GameName").Child("x").InnerText();
        }
        (void)doc.SelectSingle(path).InnerText();
    }
    engine::Log::Clear();
    return 0;
}
