#include "platform/xml/xml_document.h"

#include <pugixml.hpp>

#include <exception>

#include "platform/runtime/log.h"

namespace engine {

std::vector<XmlNode> XmlDocument::SelectNodes(std::string_view path) const {
    std::vector<XmlNode> nodes;
    if (!Ok()) return nodes;
    try {
        // pugixml throws on a malformed path or one that is not a node set.
        pugi::xpath_node_set found = document_->select_nodes(std::string(path).c_str());
        found.sort();
        for (const pugi::xpath_node& n : found)
            if (n.node() && n.node().type() == pugi::node_element)
                nodes.push_back(XmlNode(document_, n.node().internal_object()));
    } catch (const std::exception& e) {  // pugi::xpath_exception, or out of memory
        Log::Error("XML: cannot select \"" + std::string(path) + "\": " + e.what());
        nodes.clear();
    }
    return nodes;
}

XmlNode XmlDocument::SelectSingle(std::string_view path) const {
    std::vector<XmlNode> nodes = SelectNodes(path);
    return nodes.empty() ? XmlNode() : nodes.front();
}

}  // namespace engine
