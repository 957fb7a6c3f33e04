#pragma once
// The engine's one door to an XML parser: a document read into a small tree of
// elements, and a tree written back as a document. The desktop reads and
// writes with tinyxml2 (engine/Xml.cpp); the browser with its own DOMParser and
// XMLSerializer (engine/web/WebXml.cpp).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order
    std::string text;                                             // the text directly inside it
    std::vector<XmlElement> children;

    // The value of an attribute, or nullptr.
    const std::string* attribute(std::string_view key) const {
        for (const auto& [k, v] : attributes)
            if (k == key) return &v;
        return nullptr;
    }
};

// Reads a whole document into its root element. Returns false with the
// parser's reason in *error (may be null) when it is not well-formed.
bool parseXml(std::string_view document, XmlElement* root, std::string* error);

// Writes a document: the XML declaration, then the root element with its
// attributes, texts and children, every character escaped as XML needs it.
std::string writeXml(const XmlElement& root);

}  // namespace engine
