/*
 * Reads names, children and text through pugixml from a raw node pointer; a child shares ownership
 * of the document, so it stays valid on its own.
 */
#include "platform/xml/xml_node.h"

#include <pugixml.hpp>

namespace engine {

std::string XmlNode::Name() const {
    return Missing() ? std::string() : pugi::xml_node(node_).name();
}

XmlNode XmlNode::Child(std::string_view name) const {
    if (Missing()) return {};
    pugi::xml_node child = pugi::xml_node(node_).child(std::string(name).c_str());
    if (!child) return {};
    return XmlNode(document_, child.internal_object());
}

std::string XmlNode::InnerText() const {
    std::string text;
    if (Missing()) return text;
    // Comments and other node types add nothing: <a>x<b>y</b>z</a> gives "xyz". Returning true
    // keeps the walk going.
    struct Collector : pugi::xml_tree_walker {
        std::string* out;
        bool for_each(pugi::xml_node& n) override {
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) *out += n.value();
            return true;
        }
    } collector;
    collector.out = &text;
    pugi::xml_node(node_).traverse(collector);
    return text;
}

}  // namespace engine
