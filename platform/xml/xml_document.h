#pragma once
// A parsed XML document (made by Xml::Parse). A document that failed to parse is not
// Ok(), says why in Error(), and selects nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/xml_node.h"

namespace engine {

class XmlDocument {
public:
    bool Ok() const { return document_ != nullptr; }
    const std::string& Error() const { return error_; }

    // XPath relative to the document node, e.g. "MoreGames/Android/Game". Elements only,
    // in document order; a malformed path is logged and selects nothing.
    std::vector<XmlNode> SelectNodes(std::string_view path) const;
    // The first element SelectNodes would give; missing when there is none.
    XmlNode SelectSingle(std::string_view path) const;

private:
    friend class Xml;
    std::shared_ptr<const pugi::xml_document> document_;
    std::string error_;
};

}  // namespace engine
