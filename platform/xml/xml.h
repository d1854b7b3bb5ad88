#pragma once
// Reads XML text into a document whose elements are selected by path. Bad XML gives a
// document that is not Ok(); nothing here throws.

#include <string_view>

#include "platform/xml/xml_document.h"

namespace engine {

class Xml {
public:
    static XmlDocument Parse(std::string_view text);
};

}  // namespace engine
