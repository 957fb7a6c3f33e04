// The XML door on the desktop: tinyxml2 from Debian.
#include "engine/Xml.h"

#include <tinyxml2.h>

namespace engine {
namespace {

// Works depth first and only appends, so `to` must start out empty; parseXml resets the root for
// that.
void copyElement(const tinyxml2::XMLElement* from, XmlElement* to) {
    to->name = from->Name();
    for (const tinyxml2::XMLAttribute* a = from->FirstAttribute(); a; a = a->Next())
        to->attributes.emplace_back(a->Name(), a->Value());
    // GetText gives only text that comes before any child element: <a>x<b/>y</a> yields "x".
    if (const char* text = from->GetText()) to->text = text;
    for (const tinyxml2::XMLElement* c = from->FirstChildElement(); c; c = c->NextSiblingElement()) {
        to->children.emplace_back();
        // The pointer into children holds during the recursion, which grows only the child's own
        // vector; the next emplace_back may move it.
        copyElement(c, &to->children.back());
    }
}

void printElement(const XmlElement& e, tinyxml2::XMLPrinter& printer) {
    printer.OpenElement(e.name.c_str());
    for (const auto& [k, v] : e.attributes) printer.PushAttribute(k.c_str(), v.c_str());
    // Skipping empty text lets a childless element close as <a/>.
    if (!e.text.empty()) printer.PushText(e.text.c_str());
    for (const XmlElement& c : e.children) printElement(c, printer);
    printer.CloseElement();
}

}  // namespace

bool parseXml(std::string_view document, XmlElement* root, std::string* error) {
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // A document holding only a comment parses without error, hence the separate root check.
    if (doc.Parse(document.data(), document.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        if (error) *error = doc.Error() ? doc.ErrorStr() : "no root element";
        return false;
    }
    *root = XmlElement();
    copyElement(doc.RootElement(), root);
    return true;
}

std::string writeXml(const XmlElement& root) {
    tinyxml2::XMLPrinter printer;
    printer.PushHeader(false, true);
    printElement(root, printer);
    // CStrSize counts the terminating null, which the string must not include.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

}  // namespace engine
