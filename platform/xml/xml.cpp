#include "platform/xml/xml.h"

#include <pugixml.hpp>

#include <exception>

#include "platform/runtime/log.h"

namespace engine {

XmlDocument Xml::Parse(std::string_view text) {
    XmlDocument out;
    // pugixml would stop at a NUL and keep what came before it; XML never holds one.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        out.error_ = "NUL byte at offset " + std::to_string(nul);
    } else {
        try {
            auto document = std::make_shared<pugi::xml_document>();
            pugi::xml_parse_result result = document->load_buffer(text.data(), text.size());
            if (result) {
                out.document_ = std::move(document);
                return out;
            }
            out.error_ = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        } catch (const std::exception& e) {
            out.error_ = e.what();  // only running out of memory throws here
        }
    }
    Log::Warning("XML: not a document: " + out.error_);
    return out;
}

}  // namespace engine
