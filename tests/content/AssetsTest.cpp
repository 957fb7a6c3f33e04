// The built assets folder holds every picture, sheet frame, sound and font the
// game names (the lists in assets/manifest), each in a form the engine reads.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both folders come from macros that must be defined as path strings when this test is compiled:
// the built assets, and the source tree that holds the lists.
const fs::path kAssets = ZORM_TEST_ASSETS;
const fs::path kLists = fs::path(ZORM_TEST_SOURCE_DIR) / "assets" / "manifest";

// The lines of a list, without blank lines and "#" comments.
std::vector<std::string> readList(const fs::path& path) {
    // A file that cannot be opened gives an empty list, not an error; ListsAreNotEmpty is what
    // catches that for the three required lists.
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The carriage return counts as blank, so a list saved with Windows line ends gives the
        // same names.
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const auto last = line.find_last_not_of(" \t\r");
        out.push_back(line.substr(first, last - first + 1));
    }
    return out;
}

std::string readFile(const fs::path& path) {
    // Binary mode keeps the bytes as they are on disk. A missing file reads as an empty string, so
    // callers check the size before they index into it.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

uint32_t bigEndian32(const std::string& b, size_t at) {
    // Each byte goes through uint8_t first: where char is signed, a byte such as 0x89 would
    // otherwise spread its sign over the upper bits. The caller must make sure that four bytes are
    // there.
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

uint32_t littleEndian(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    // Starts at the last byte, which is the most significant: 22 56 00 00 (hex) becomes 0x5622, or
    // 22050. At most four bytes fit the result.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

// Width and height from a PNG's signature and IHDR chunk; nothing when the
// file is missing or is not a PNG.
std::optional<std::pair<uint32_t, uint32_t>> pngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // width at 16 and height at 20. A shorter file fails the read and gives nothing.
    std::string head(24, '\0');
    if (!in.read(head.data(), 24)) return std::nullopt;
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    if (head.compare(0, 8, signature) != 0 || head.compare(12, 4, "IHDR") != 0) return std::nullopt;
    return std::make_pair(bigEndian32(head, 16), bigEndian32(head, 20));
}

// The file the engine plays for a sound name: the name as given, else its
// stem with ".ogg", else its stem with ".wav".
std::optional<fs::path> soundFile(const std::string& name) {
    const fs::path given = kAssets / name;
    // The order decides when several files exist: for "a.mp3" it tries a.mp3, a.ogg, then a.wav.
    // replace_extension changes the path it is called on, hence the copies of given.
    for (const fs::path& p :
         {given, fs::path(given).replace_extension(".ogg"), fs::path(given).replace_extension(".wav")}) {
        if (fs::is_regular_file(p)) return p;
    }
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "\n  " + x;
    return s;
}

// The other tests loop over these lists and would pass without checking anything if a list were
// empty or not found.
TEST(BuiltAssets, ListsAreNotEmpty) {
    EXPECT_FALSE(readList(kLists / "pictures.txt").empty());
    EXPECT_FALSE(readList(kLists / "frames.txt").empty());
    EXPECT_FALSE(readList(kLists / "sounds.txt").empty());
}

TEST(BuiltAssets, EveryListedPictureIsAPngWithASize) {
    // Failures are gathered and reported together at the end, so one run names every bad picture.
    std::vector<std::string> bad;
    for (const auto& name : readList(kLists / "pictures.txt")) {
        const auto size = pngSize(kAssets / name);
        if (!size) {
            bad.push_back(name + (fs::exists(kAssets / name) ? " (not a PNG)" : " (missing)"));
        } else if (size->first == 0 || size->second == 0) {
            bad.push_back(name + " (empty)");
        }
    }
    EXPECT_TRUE(bad.empty()) << "in " << kAssets << ":" << joined(bad);
}

TEST(BuiltAssets, EveryButtonHasItsNormalAndPressedPictures) {
    // A button listed with its normal or its pressed picture must have both.
    // ("ct_dot_lk.png" and the like are plain pictures, not buttons.)
    std::map<std::string, std::set<std::string>> states;
    for (const auto& name : readList(kLists / "pictures.txt")) {
        for (const char* state : {"up", "dw", "lk"}) {
            const std::string suffix = std::string("_") + state + ".png";
            // The strict comparison asks for a name before the suffix, and it keeps the
            // subtraction on the next line from going below zero. "bt_menu_up.png" is filed as
            // state "up" of "bt_menu".
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                states[name.substr(0, name.size() - suffix.size())].insert(state);
            }
        }
    }
    std::vector<std::string> bad;
    for (const auto& [base, st] : states) {
        // True when exactly one of the two is present. A base that only has "lk" is passed over.
        if ((st.count("up") || st.count("dw")) && !(st.count("up") && st.count("dw"))) bad.push_back(base);
    }
    // Without this, a list in which no name had a state suffix would pass with nothing compared.
    EXPECT_FALSE(states.empty());
    EXPECT_TRUE(bad.empty()) << "buttons without _up or _dw:" << joined(bad);
}

// The size kept here is what the property list claims; the frame test compares it with the real
// texture.
struct Sheet {
    std::map<std::string, std::array<int, 4>> frames;  // name -> x, y, w, h
    std::string texture;
    int width = 0, height = 0;
};

std::array<int, 4> numbersOf(const char* text) {
    // -1 marks a number that was not found. "{{10,20},{30,40}}" gives 10, 20, 30, 40, while
    // "{512,256}" fills the first two and leaves the others at -1.
    std::array<int, 4> v{-1, -1, -1, -1};
    if (!text) return v;
    std::string t(text);
    for (char& ch : t) {
        if (ch == '{' || ch == '}' || ch == ',') ch = ' ';
    }
    std::istringstream s(t);
    for (int& x : v) s >> x;
    return v;
}

// The value element that follows <key>name</key> in a plist dictionary.
const tinyxml2::XMLElement* valueOf(const tinyxml2::XMLElement* dict, const char* name) {
    // Keys and values are siblings in turn, so the value is the element after the key. A null
    // dictionary gives null, which lets readSheet chain lookups and check once at the end.
    for (auto* k = dict ? dict->FirstChildElement("key") : nullptr; k; k = k->NextSiblingElement("key")) {
        if (k->GetText() && std::string(k->GetText()) == name) return k->NextSiblingElement();
    }
    return nullptr;
}

std::optional<Sheet> readSheet(const fs::path& plist) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(plist.c_str()) != tinyxml2::XML_SUCCESS) return std::nullopt;
    const auto* root = doc.FirstChildElement("plist");
    const auto* top = root ? root->FirstChildElement("dict") : nullptr;
    const auto* frames = valueOf(top, "frames");
    const auto* meta = valueOf(top, "metadata");
    if (!frames || !meta) return std::nullopt;
    Sheet sheet;
    for (auto* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const auto* entry = k->NextSiblingElement();
        // An entry without a readable rectangle keeps its name with four times -1, so it is
        // reported as outside the texture, not as missing.
        const auto* rect = entry && std::string(entry->Name()) == "dict" ? valueOf(entry, "frame") : nullptr;
        sheet.frames[k->GetText() ? k->GetText() : ""] = numbersOf(rect ? rect->GetText() : nullptr);
    }
    const auto* tex = valueOf(meta, "textureFileName");
    const auto* size = valueOf(meta, "size");
    if (tex && tex->GetText()) sheet.texture = tex->GetText();
    // Without a size both numbers are -1, which no real texture matches in the comparison of
    // sizes.
    const auto wh = numbersOf(size ? size->GetText() : nullptr);
    sheet.width = wh[0];
    sheet.height = wh[1];
    return sheet;
}

TEST(BuiltAssets, EveryListedFrameIsInItsSheetAndInsideItsTexture) {
    std::map<std::string, std::vector<std::string>> wanted;
    // Each line is a property list and a frame name separated by blanks, so neither may contain
    // one. Grouping by list means each sheet is parsed once.
    for (const auto& line : readList(kLists / "frames.txt")) {
        std::istringstream s(line);
        std::string plist, frame;
        s >> plist >> frame;
        wanted[plist].push_back(frame);
    }
    ASSERT_FALSE(wanted.empty());
    for (const auto& [plist, frames] : wanted) {
        SCOPED_TRACE(plist);
        const auto sheet = readSheet(kAssets / plist);
        // ASSERT, not EXPECT, because the sheet is dereferenced right after; it ends the whole
        // test, so later sheets are not looked at in that run.
        ASSERT_TRUE(sheet) << "unreadable property list " << kAssets / plist;
        // The texture name is taken relative to the folder of its property list, not to the assets
        // root.
        const auto texSize = pngSize((kAssets / plist).parent_path() / sheet->texture);
        ASSERT_TRUE(texSize) << "texture " << sheet->texture << " is missing or not a PNG";
        EXPECT_EQ(int(texSize->first), sheet->width);
        EXPECT_EQ(int(texSize->second), sheet->height);
        std::vector<std::string> bad;
        for (const auto& f : frames) {
            const auto it = sheet->frames.find(f);
            if (it == sheet->frames.end()) {
                bad.push_back(f + " (missing)");
                continue;
            }
            const auto [x, y, w, h] = it->second;
            // Touching the edge is allowed: in a texture 512 wide, x = 500 with w = 12 ends at 512
            // and passes, w = 13 does not.
            if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > sheet->width || y + h > sheet->height) {
                bad.push_back(f + " (outside the texture)");
            }
        }
        EXPECT_TRUE(bad.empty()) << joined(bad);
    }
}

TEST(BuiltAssets, EveryListedSoundHasAFileTheEngineFinds) {
    std::vector<std::string> bad;
    for (const auto& name : readList(kLists / "sounds.txt")) {
        const auto file = soundFile(name);
        if (!file) {
            bad.push_back(name + " (no file)");
            continue;
        }
        // Other formats only have to exist; the header is checked for .wav files alone.
        if (file->extension() != ".wav") continue;
        // 16-bit mono PCM at 22050 Hz, with samples in it
        const std::string b = readFile(*file);
        // The size test comes first so that the reads below stay inside the string. The fixed
        // offsets expect the plain 44-byte header, with "data" at 36 right after a 16-byte format
        // chunk; a file with another chunk in between is refused even if its sound is right.
        const bool ok = b.size() > 44 && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 4, "WAVE") == 0 &&
                        b.compare(12, 4, "fmt ") == 0 && littleEndian(b, 20, 2) == 1 &&
                        littleEndian(b, 22, 2) == 1 && littleEndian(b, 24, 4) == 22050 &&
                        littleEndian(b, 34, 2) == 16 && b.compare(36, 4, "data") == 0 &&
                        littleEndian(b, 40, 4) > 0 && littleEndian(b, 40, 4) + 44 <= b.size();
        if (!ok) bad.push_back(name + " (" + file->filename().string() + " is not 16-bit mono 22050 Hz PCM)");
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

TEST(BuiltAssets, TheTwoFontsTheTextsUseAreTrueTypeFiles) {
    for (const char* name : {"fonts/Thonburi.ttf", "fonts/Thonburi-Bold.ttf"}) {
        const std::string b = readFile(kAssets / name);
        // Stops before bigEndian32 reads four bytes; a missing font arrives here as an empty
        // string.
        ASSERT_GE(b.size(), 4u) << name;
        EXPECT_EQ(bigEndian32(b, 0), 0x00010000u) << name << " does not start like a TrueType font";
    }
}

// A key of the texts file: the text between the first pair of double quotes
// on a line that holds "=".
std::set<std::string> textKeys(const fs::path& strings) {
    std::set<std::string> keys;
    std::ifstream in(strings);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find('=') == std::string::npos) continue;
        const auto open = line.find('"');
        // With no opening quote, close takes the same "not found" value, so the one test below
        // covers both quotes. In a line starting with "StatsName", open is 0, close is 10 and the
        // nine characters between are the key.
        const auto close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos) keys.insert(line.substr(open + 1, close - open - 1));
    }
    return keys;
}

TEST(BuiltAssets, EveryRecordedKeyIsInTheTextsFile) {
    const fs::path list = kLists / "texts.txt";
    // This list is optional, so its absence skips the test; once it exists, a missing texts file
    // is a failure. Only the French texts are compared.
    if (!fs::exists(list)) GTEST_SKIP() << "no texts.txt yet";
    const fs::path strings = kAssets / "locale" / "fr" / "localizable.strings";
    ASSERT_TRUE(fs::exists(strings)) << strings;
    const auto keys = textKeys(strings);
    std::vector<std::string> bad;
    for (const auto& k : readList(list)) {
        if (!keys.count(k)) bad.push_back(k);
    }
    EXPECT_TRUE(bad.empty()) << "keys missing from localizable.strings:" << joined(bad);
}

}  // namespace
