#pragma once
// An element of a parsed XML document. A node that was not found reads as a missing
// node: its children are missing too and its text is empty, so lookups can be chained
// and the caller tests Missing() once.

#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace engine {

class XmlNode {
public:
    XmlNode() = default;

    bool Missing() const { return node_ == nullptr; }
    std::string Name() const;
    // The first child element with this name.
    XmlNode Child(std::string_view name) const;
    // All text inside the element, its descendants' included, in document order.
    std::string InnerText() const;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node)
        : document_(std::move(document)), node_(node) {}

    std::shared_ptr<const pugi::xml_document> document_;  // keeps the node's memory alive
    pugi::xml_node_struct* node_ = nullptr;
};

}  // namespace engine
