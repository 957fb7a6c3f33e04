// The XML door in the browser: its own DOMParser reads, XMLSerializer writes.
// The tree crosses between the page and the module as a flat list of tokens,
// each a kind character, its text and a NUL (XML has no NUL character):
// "<name", "@key" NUL "value", "#text", ">" (end of the element).
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

#include "engine/Xml.h"

// Returns a buffer from _malloc in both outcomes, which the caller must free. On success outSize
// receives the byte length of the token list without its last NUL; on failure it receives -1 and
// the buffer holds the error message.
EM_JS(char*, zorm_js_parse_xml, (const char* data, int size, int* outSize), {
    const Z = String.fromCharCode(0);
    const text = new TextDecoder().decode(HEAPU8.subarray(data, data + size));
    const doc = new DOMParser().parseFromString(text, "application/xml");
    const errors = doc.getElementsByTagNameNS("http://www.w3.org/1999/xhtml", "parsererror");
    if (errors.length > 0 || !doc.documentElement) {
        // Line breaks in the parser's message become spaces, so the error stays on one line.
        const why = errors.length > 0 ? errors[0].textContent.split(String.fromCharCode(10)).join(" ").trim()
                                      : "no root element";
        // lengthBytesUTF8 leaves out the terminator, hence the + 1: "é" takes 2 bytes, so n is 3.
        const n = lengthBytesUTF8(why) + 1;
        const p = _malloc(n);
        stringToUTF8(why, p, n);
        // HEAP32 is indexed in 4-byte steps, so the byte address is divided by 4. A real length is
        // never negative, which lets parseXml tell failure by the sign.
        HEAP32[outSize >> 2] = -1;
        return p;
    }
    const parts = [];
    const walk = (e) = > {
        parts.push("<" + e.nodeName + Z);
        for (const a of e.attributes) parts.push("@" + a.name + Z + a.value + Z);
        const first = e.firstChild;
        if (first && (first.nodeType == = 3 || first.nodeType == = 4)) parts.push("#" + first.nodeValue + Z);
        for (let c = e.firstElementChild; c; c = c.nextElementSibling) walk(c);
        parts.push(">" + Z);
    };
    walk(doc.documentElement);
    const flat = parts.join("");
    const n = lengthBytesUTF8(flat) + 1;
    const p = _malloc(n);
    stringToUTF8(flat, p, n);
    HEAP32[outSize >> 2] = n - 1;
    return p;
});

EM_JS(char*, zorm_js_write_xml, (const char* tokens, int size), {
    const flat = new TextDecoder().decode(HEAPU8.subarray(tokens, tokens + size));
    const parts = flat.split(String.fromCharCode(0));
    let doc = null;
    const stack = [];
    for (let i = 0; i < parts.length; ++i) {
        const t = parts[i];
        if (t == = "") continue;
        const kind = t[0], rest = t.slice(1);
        if (kind == = "<") {
            let e;
            if (!doc) {
                // createDocument makes the root element along with the document, so the root is
                // fetched here and not appended as later elements are.
                doc = document.implementation.createDocument(null, rest, null);
                e = doc.documentElement;
            } else {
                e = doc.createElementNS(null, rest);
                stack[stack.length - 1].appendChild(e);
            }
            stack.push(e);
        } else if (kind == = "@") {
            // The value follows its key as a part without a kind character. Stepping i past it
            // keeps an empty value from being skipped as a blank part, and a value such as "<b"
            // from being read as an element.
            stack[stack.length - 1].setAttribute(rest, parts[++i]);
        } else if (kind == = "#") {
            stack[stack.length - 1].appendChild(doc.createTextNode(rest));
        } else if (kind == = ">") {
            stack.pop();
        }
    }
    const newline = String.fromCharCode(10);
    const out =
        '<?xml version="1.0"?>' + newline + (doc ? new XMLSerializer().serializeToString(doc) : "") + newline;
    const n = lengthBytesUTF8(out) + 1;
    const p = _malloc(n);
    stringToUTF8(out, p, n);
    return p;
});

namespace engine {
namespace {

// Writes depth first: name, attributes, text, children, end. Readers apply attributes and text to
// the innermost open element, so both must come before the children. An element a with k="v" and
// text "hi" gives "<a", "@k", "v", "#hi", ">".
void flatten(const XmlElement& e, std::string* out) {
    auto token = [out](char kind, const std::string& text) {
        out->push_back(kind);
        out->append(text);
        out->push_back('\0');
    };
    token('<', e.name);
    for (const auto& [k, v] : e.attributes) {
        token('@', k);
        out->append(v);
        out->push_back('\0');
    }
    if (!e.text.empty()) token('#', e.text);
    for (const XmlElement& c : e.children) flatten(c, out);
    token('>', "");
}

}  // namespace

bool parseXml(std::string_view document, XmlElement* root, std::string* error) {
    // NUL ends each token, so a document holding one is refused before it reaches the page.
    if (document.find('\0') != std::string_view::npos) {
        if (error) *error = "NUL character";
        return false;
    }
    int size = 0;
    std::string doc(document);
    char* flat = zorm_js_parse_xml(doc.data(), static_cast<int>(doc.size()), &size);
    if (size < 0) {
        if (error) *error = flat;
        std::free(flat);
        return false;
    }
    *root = XmlElement();
    // The open elements, outermost first. Adding a child may move its siblings in memory, but
    // those are already closed and off the stack, so the pointers held here stay valid.
    std::vector<XmlElement*> stack;
    const char* p = flat;
    const char* end = flat + size;
    while (p < end) {
        char kind = *p++;
        // Copies up to the token's NUL, then steps over it. For "<a" NUL ">" NUL, size is 5: p
        // goes from 0 to 3, then to 5, and the loop ends.
        std::string text = p;
        p += text.size() + 1;
        if (kind == '<') {
            XmlElement* e = root;
            if (!stack.empty()) {
                stack.back()->children.emplace_back();
                e = &stack.back()->children.back();
            }
            e->name = std::move(text);
            stack.push_back(e);
        } else if (kind == '@' && !stack.empty()) {
            // The value must be consumed here, or the loop would take its first character for a
            // kind.
            std::string value = p;
            p += value.size() + 1;
            stack.back()->attributes.emplace_back(std::move(text), std::move(value));
        } else if (kind == '#' && !stack.empty()) {
            stack.back()->text = std::move(text);
        } else if (kind == '>' && !stack.empty()) {
            stack.pop_back();
        }
    }
    std::free(flat);
    return true;
}

std::string writeXml(const XmlElement& root) {
    std::string flat;
    flatten(root, &flat);
    char* out = zorm_js_write_xml(flat.data(), static_cast<int>(flat.size()));
    std::string document = out;
    std::free(out);
    return document;
}

}  // namespace engine
