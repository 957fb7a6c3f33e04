// The store loader past its checksum: the input is a list of entries (an
// element name, a key and a value, any bytes), written as the store's file
// with the entry count and checksum that make it pass, so that the escapes,
// the typed values and the duplicate keys are what gets exercised. What loads
// must survive a flush and a reload unchanged.
#include <tinyxml2.h>

#include <cstring>
#include <fstream>

#include "FuzzSupport.h"
#include "StoreSnapshot.h"

namespace {

// The store's own checksum: 64-bit FNV-1a, each field closed by a 0 byte.
struct Checksum {
    uint64_t h = 14695981039346656037ull;
    void add(const char* s) {
        for (; *s; ++s) {
            h ^= static_cast<unsigned char>(*s);
            h *= 1099511628211ull;
        }
        h *= 1099511628211ull;
    }
};

std::string attribute(const std::string& raw) {
    std::string out;
    for (char c : raw) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const kNames[] = {"bool", "int", "float", "string", "other"};
    fuzz::Input in(data, size);
    std::string body;
    while (!in.empty()) {
        const char* name = kNames[in.byte() % 5];
        const std::string key = in.text(64);
        const std::string value = in.text();
        body += std::string("<") + name + " key=\"" + attribute(key) + "\" value=\"" + attribute(value) +
                "\"/>\n";
    }

    // The entries as the XML reader gives them back, for the count and the checksum.
    const std::string placeholder(16, '0');
    std::string file = "<?xml version=\"1.0\"?>\n<UserDefault version=\"1\" entries=\"COUNT\" checksum=\"" +
                       placeholder + "\">\n" + body + "</UserDefault>\n";
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(file.data(), file.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return 0;
    Checksum sum;
    int count = 0;
    for (const tinyxml2::XMLElement* e = doc.RootElement()->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        const char* value = e->Attribute("value");
        sum.add(e->Name());
        sum.add(key ? key : "");
        sum.add(value ? value : "");
        ++count;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum.h));
    file.replace(file.find(placeholder), placeholder.size(), hex);
    file.replace(file.find("COUNT"), 5, std::to_string(count));

    const std::filesystem::path dir = fuzz::scratchDir() / "entries";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "UserDefault.xml", std::ios::binary) << file;
    fuzz::expectReloadsEqual(dir);
    return 0;
}
