// The user-defaults store.
//
// File format: "UserDefault.xml" in the storage folder, an XML document written
// and read through the engine's XML door (engine/Xml.h):
//
//   <?xml version="1.0"?>
//   <UserDefault version="1" entries="3" checksum="5f1c0a8e93d2b7a4">
//       <int key="currentPlayer" value="1"/>
//       <bool key="SoundOn" value="true"/>
//       <string key="userName_p1" value="Joueur\n2"/>
//   </UserDefault>
//
// One element per key, in the order the keys were first written; the element
// name is the value's type (bool, int, float, string). Keys and string values
// go through a backslash escape before the XML escape, so that any byte string
// survives: a backslash is "\\", newline, tab and carriage return are "\n",
// "\t", "\r", and every other control byte, DEL or byte that is not part of a
// valid UTF-8 sequence is "\xHH". Floats are written in their shortest form
// that reads back to the same float. The checksum is a 64-bit FNV-1a over
// every entry (type, escaped key, value text), so a file that still parses but
// was damaged is caught too.
//
// Flush writes "UserDefault.xml.tmp", syncs it, moves the current store (when
// it was read or written good) to "UserDefault.xml.bak", renames the temporary
// file over the store and syncs the folder. At any moment the folder therefore
// holds a complete store, or, in the instant between the two renames, a
// complete last good copy. At load the store is read; if it is missing,
// unreadable or damaged, the last good copy is used and a log line says so.
#include "engine/UserDefault.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Xml.h"

namespace engine {
namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kBackupSuffix = ".bak";
constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kRootName = "UserDefault";
constexpr int kVersion = 1;
// A store file larger than this is taken as damaged (and never written).
constexpr size_t kMaxFileSize = size_t{256} << 20;

// The order of the alternatives is the order of kTypeNames.
using Value = std::variant<bool, int, float, std::string>;
constexpr const char* kTypeNames[] = {"bool", "int", "float", "string"};

struct Entry {
    std::string key;
    Value value;
};

// ---- text forms -----------------------------------------------------------

// Length of the valid UTF-8 sequence starting at s[i] (a byte >= 0x80), or 0.
size_t utf8SequenceLength(const std::string& s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < len; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return len;
}

std::string escapeText(const std::string& s) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c >= 0x80) {
            if (size_t len = utf8SequenceLength(s, i)) {
                out.append(s, i, len);
                i += len;
                continue;
            }
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool unescapeText(const char* text, std::string& out) {
    out.clear();
    for (const char* p = text; *p; ++p) {
        if (*p != '\\') {
            out += *p;
            continue;
        }
        ++p;
        switch (*p) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                int hi = p[1] ? hexDigit(p[1]) : -1;
                int lo = hi >= 0 && p[2] ? hexDigit(p[2]) : -1;
                if (lo < 0) return false;
                out += static_cast<char>(hi * 16 + lo);
                p += 2;
                break;
            }
            default:
                return false;  // also a backslash at the very end
        }
    }
    return true;
}

std::string floatText(float f) {
    return floatToText(f);
}

template <typename T>
bool parseWhole(const std::string& s, T& out) {
    if constexpr (std::is_same_v<T, float>) {
        return parseFloatText(s, &out);
    } else {
        if (s.empty()) return false;
        auto res = std::from_chars(s.data(), s.data() + s.size(), out);
        return res.ec == std::errc() && res.ptr == s.data() + s.size();
    }
}

// The text of a value as written in the file ("value" attribute).
std::string valueText(const Value& v) {
    switch (v.index()) {
        case 0:
            return std::get<bool>(v) ? "true" : "false";
        case 1:
            return std::to_string(std::get<int>(v));
        case 2:
            return floatText(std::get<float>(v));
        default:
            return escapeText(std::get<std::string>(v));
    }
}

bool parseValue(size_t type, const char* text, Value& out) {
    std::string s = text;
    switch (type) {
        case 0:
            if (s == "true")
                out = true;
            else if (s == "false")
                out = false;
            else
                return false;
            return true;
        case 1: {
            int i;
            if (!parseWhole(s, i)) return false;
            out = i;
            return true;
        }
        case 2: {
            float f;
            if (!parseWhole(s, f)) return false;
            out = f;
            return true;
        }
        default: {
            std::string str;
            if (!unescapeText(text, str)) return false;
            out = std::move(str);
            return true;
        }
    }
}

// 64-bit FNV-1a.
struct Checksum {
    uint64_t h = 14695981039346656037ull;
    void add(const std::string& s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
        h *= 1099511628211ull;  // a 0 byte closes each field
    }
    std::string hex() const {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
        return buf;
    }
};

// ---- files ----------------------------------------------------------------

std::string errnoText(int err) {
    return std::strerror(err);
}

enum class ReadStatus { Ok, Missing, Unreadable, Damaged };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string reason;
    std::vector<Entry> entries;
};

ReadResult readStoreFile(const std::string& path) {
    ReadResult result;
    FileRead file = readRegularFile(path, kMaxFileSize);
    switch (file.status) {
        case FileRead::Outcome::Ok:
            break;
        case FileRead::Outcome::Missing:
            result.status = ReadStatus::Missing;
            result.reason = file.reason;
            return result;
        case FileRead::Outcome::TooLarge:
            result.status = ReadStatus::Damaged;
            result.reason = "file too large";
            return result;
        case FileRead::Outcome::NotRegular:
        case FileRead::Outcome::Unreadable:
            result.status = ReadStatus::Unreadable;
            result.reason = file.reason;
            return result;
    }
    const std::string& data = file.data;

    auto damaged = [&](std::string reason) {
        result.status = ReadStatus::Damaged;
        result.reason = std::move(reason);
        result.entries.clear();
        return result;
    };
    if (data.empty()) return damaged("empty file");
    if (std::memchr(data.data(), 0, data.size())) return damaged("NUL byte in the file");

    XmlElement root;
    std::string why;
    if (!parseXml(data, &root, &why)) return damaged("not well-formed: " + why);
    if (root.name != kRootName) return damaged("no UserDefault element");
    auto intAttribute = [&root](const char* name) {
        const std::string* text = root.attribute(name);
        int n = -1;
        return text && parseWhole(*text, n) ? n : -1;
    };
    if (intAttribute("version") != kVersion) return damaged("unknown version");
    const std::string* expectedSum = root.attribute("checksum");
    int expectedCount = intAttribute("entries");
    if (!expectedSum || expectedCount < 0) return damaged("no checksum");

    Checksum sum;
    std::unordered_map<std::string, size_t> seen;
    for (const XmlElement& e : root.children) {
        size_t type = 0;
        while (type < 4 && e.name != kTypeNames[type]) ++type;
        const std::string* key = e.attribute("key");
        const std::string* value = e.attribute("value");
        if (type == 4 || !key || !value) return damaged("bad entry <" + e.name + ">");
        Entry entry;
        if (!unescapeText(key->c_str(), entry.key)) return damaged("bad key");
        if (!parseValue(type, value->c_str(), entry.value)) return damaged("bad value for key " + entry.key);
        if (!seen.emplace(entry.key, 0).second) return damaged("key twice: " + entry.key);
        sum.add(kTypeNames[type]);
        sum.add(*key);
        sum.add(*value);
        result.entries.push_back(std::move(entry));
    }
    if (static_cast<int>(result.entries.size()) != expectedCount) return damaged("entry count mismatch");
    if (sum.hex() != *expectedSum) return damaged("checksum mismatch");
    result.status = ReadStatus::Ok;
    return result;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool syncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// The user's home: $HOME when it is an absolute path, else the passwd entry's.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return {};
}

bool ensureDirectory(const std::string& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    // A folder under a home that does not exist is not made: the home is not
    // the game's to create (as root, it would be made under any name).
    const std::string home = homeFolder();
    if (!home.empty() && dir.rfind(home + "/", 0) == 0 && !std::filesystem::is_directory(home, ec)) {
        log("UserDefault: cannot create the folder %s: the home folder %s does not exist", dir.c_str(),
            home.c_str());
        return false;
    }
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        log("UserDefault: cannot create the folder %s: %s", dir.c_str(),
            ec ? ec.message().c_str() : "not a folder");
        return false;
    }
    return true;
}

// The folder the program gave for a store when none is chosen.
std::string& defaultStorageFolder() {
    static std::string folder;
    return folder;
}

std::string defaultStorageDirectory() {
    return defaultStorageFolder();
}

std::function<void(const std::string&)>& flushFailureHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

UserDefault* gInstance = nullptr;
std::string gStorageDirectory;  // empty: the default folder

}  // namespace

struct UserDefault::Impl {
    std::string dir, path, backupPath, tempPath;
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> index;
    // The file at `path` is a good store (read or written good), so the next
    // flush keeps it as the last good copy.
    bool storeIsGood = false;
    int openGroups = 0;         // FlushGroups open on the store
    bool flushWaiting = false;  // a flush asked for inside them
    bool unsaved = false;       // a value changed since the last write

    const Value* find(const std::string& key) const {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second].value;
    }

    void set(const std::string& key, Value value) {
        unsaved = true;
        auto it = index.find(key);
        if (it != index.end()) {
            entries[it->second].value = std::move(value);
            return;
        }
        index.emplace(key, entries.size());
        entries.push_back(Entry{key, std::move(value)});
    }

    void adopt(std::vector<Entry> loaded) {
        entries = std::move(loaded);
        index.clear();
        for (size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].key, i);
    }

    void load() {
        ReadResult store = readStoreFile(path);
        if (store.status == ReadStatus::Ok) {
            adopt(std::move(store.entries));
            storeIsGood = true;
            return;
        }
        ReadResult backup = readStoreFile(backupPath);
        if (backup.status == ReadStatus::Ok) {
            if (store.status == ReadStatus::Missing)
                log("UserDefault: %s is missing; using the last good copy %s", path.c_str(),
                    backupPath.c_str());
            else
                log("UserDefault: %s is damaged or unreadable (%s); using the last good copy %s",
                    path.c_str(), store.reason.c_str(), backupPath.c_str());
            adopt(std::move(backup.entries));
            return;
        }
        if (store.status == ReadStatus::Missing && backup.status == ReadStatus::Missing) return;
        log("UserDefault: no readable store in %s (store: %s; last good copy: %s); starting empty",
            dir.c_str(), store.reason.c_str(), backup.reason.c_str());
    }

    std::string serialize() const {
        std::vector<std::string> keys, values;
        keys.reserve(entries.size());
        values.reserve(entries.size());
        Checksum sum;
        for (const Entry& e : entries) {
            keys.push_back(escapeText(e.key));
            values.push_back(valueText(e.value));
            sum.add(kTypeNames[e.value.index()]);
            sum.add(keys.back());
            sum.add(values.back());
        }
        XmlElement root;
        root.name = kRootName;
        root.attributes = {{"version", std::to_string(kVersion)},
                           {"entries", std::to_string(entries.size())},
                           {"checksum", sum.hex()}};
        root.children.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            root.children[i].name = kTypeNames[entries[i].value.index()];
            root.children[i].attributes = {{"key", keys[i]}, {"value", values[i]}};
        }
        return writeXml(root);
    }

    bool flush() {
        std::string data = serialize();
        if (data.size() > kMaxFileSize) {
            log("UserDefault: the store is too large to write (%zu bytes)", data.size());
            return false;
        }
        if (dir.empty() || !ensureDirectory(dir)) return false;

        // Whatever stands at the temporary name (a file left by a kill, a FIFO
        // that would block the open, a folder) is replaced by a new file.
        if (::unlink(tempPath.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) {
            std::error_code ec;
            if (std::filesystem::is_directory(std::filesystem::symlink_status(tempPath, ec)))
                std::filesystem::remove_all(tempPath, ec);
        }
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            log("UserDefault: cannot write %s: %s", tempPath.c_str(), errnoText(errno).c_str());
            return false;
        }
        bool ok = writeAll(fd, data.data(), data.size()) && syncFd(fd);
        int err = errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            err = errno;
        }
        if (!ok) {
            log("UserDefault: cannot write %s: %s", tempPath.c_str(), errnoText(err).c_str());
            ::unlink(tempPath.c_str());
            return false;
        }

        // Keep the store as the last good copy, unless it was found damaged:
        // then the last good copy already in place is the one to keep.
        if (storeIsGood && ::rename(path.c_str(), backupPath.c_str()) != 0 && errno != ENOENT)
            log("UserDefault: cannot keep the last good copy %s: %s", backupPath.c_str(),
                errnoText(errno).c_str());
        if (::rename(tempPath.c_str(), path.c_str()) != 0) {
            log("UserDefault: cannot replace %s: %s", path.c_str(), errnoText(errno).c_str());
            ::unlink(tempPath.c_str());
            storeIsGood = false;
            return false;
        }
        storeIsGood = true;

        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0 || !syncFd(dfd)) {
            log("UserDefault: cannot sync the folder %s: %s", dir.c_str(), errnoText(errno).c_str());
            if (dfd >= 0) ::close(dfd);
            return false;
        }
        ::close(dfd);
        return true;
    }
};

UserDefault* UserDefault::getInstance() {
    if (!gInstance) gInstance = new UserDefault(storageDirectory());
    return gInstance;
}

void UserDefault::closeInstance() {
    if (gInstance && gInstance->hasUnsavedChanges()) gInstance->flush();
    destroyInstance();
}

bool UserDefault::hasUnsavedChanges() const {
    return impl_->unsaved;
}

void UserDefault::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void UserDefault::setStorageDirectory(const std::string& dir) {
    gStorageDirectory = dir;
    if (gInstance && gInstance->impl_->dir != storageDirectory())
        log("UserDefault: the storage folder %s takes effect when the store is next created", dir.c_str());
}

std::string UserDefault::storageDirectory() {
    return gStorageDirectory.empty() ? defaultStorageDirectory() : gStorageDirectory;
}

UserDefault::UserDefault(const std::string& dir) : impl_(new Impl) {
    impl_->dir = dir;
    if (dir.empty()) {
        // No folder at all (no home): the game plays, and nothing is kept.
        log("UserDefault: no folder to keep the store in");
        return;
    }
    impl_->path = impl_->dir + "/" + kFileName;
    impl_->backupPath = impl_->path + kBackupSuffix;
    impl_->tempPath = impl_->path + kTempSuffix;
    ensureDirectory(impl_->dir);
    impl_->load();
}

UserDefault::~UserDefault() {
    delete impl_;
}

// Reading a key stored with another type:
//  - as bool: an int or float is true when not 0; a string "true"/"1" or "false"/"0";
//  - as int: a bool is 0 or 1; a float is truncated toward zero when it fits;
//    a string holding exactly a decimal integer;
//  - as float: a bool is 0 or 1; an int is converted; a string holding exactly a number;
//  - as string: the text the file holds ("true"/"false", decimal, shortest float).
// Anything else (a NaN, an out-of-range float, a string that is not a number)
// gives the default value.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* v = impl_->find(key);
    if (!v) return defaultValue;
    switch (v->index()) {
        case 0:
            return std::get<bool>(*v);
        case 1:
            return std::get<int>(*v) != 0;
        case 2: {
            float f = std::get<float>(*v);
            return std::isnan(f) ? defaultValue : f != 0.0f;
        }
        default: {
            const std::string& s = std::get<std::string>(*v);
            if (s == "true" || s == "1") return true;
            if (s == "false" || s == "0") return false;
            return defaultValue;
        }
    }
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* v = impl_->find(key);
    if (!v) return defaultValue;
    switch (v->index()) {
        case 0:
            return std::get<bool>(*v) ? 1 : 0;
        case 1:
            return std::get<int>(*v);
        case 2: {
            double f = std::trunc(static_cast<double>(std::get<float>(*v)));
            if (!(f >= std::numeric_limits<int>::min() && f <= std::numeric_limits<int>::max()))
                return defaultValue;
            return static_cast<int>(f);
        }
        default: {
            int i;
            return parseWhole(std::get<std::string>(*v), i) ? i : defaultValue;
        }
    }
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const Value* v = impl_->find(key);
    if (!v) return defaultValue;
    switch (v->index()) {
        case 0:
            return std::get<bool>(*v) ? 1.0f : 0.0f;
        case 1:
            return static_cast<float>(std::get<int>(*v));
        case 2:
            return std::get<float>(*v);
        default: {
            float f;
            return parseWhole(std::get<std::string>(*v), f) ? f : defaultValue;
        }
    }
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Value* v = impl_->find(key);
    if (!v) return defaultValue;
    if (v->index() == 3) return std::get<std::string>(*v);
    return valueText(*v);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    impl_->set(key, value);
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    impl_->set(key, value);
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    impl_->set(key, value);
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    impl_->set(key, value);
}

bool UserDefault::hasKey(const std::string& key) const {
    return impl_->find(key) != nullptr;
}

std::vector<std::string> UserDefault::keys() const {
    std::vector<std::string> out;
    out.reserve(impl_->entries.size());
    for (const Entry& e : impl_->entries) out.push_back(e.key);
    return out;
}

void UserDefault::clear() {
    impl_->unsaved = true;
    impl_->entries.clear();
    impl_->index.clear();
}

namespace {
std::function<void(const std::string&)>& flushHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
std::function<void(const UserDefault&)>& flushObserver() {
    static std::function<void(const UserDefault&)> observer;
    return observer;
}
}  // namespace

void UserDefault::setFlushHook(std::function<void(const std::string& dir)> hook) {
    flushHook() = std::move(hook);
}

bool UserDefault::flush() {
    if (impl_->openGroups > 0) {
        impl_->flushWaiting = true;
        return true;
    }
    if (!impl_->flush()) {
        if (flushFailureHook()) flushFailureHook()(impl_->dir);
        return false;
    }
    impl_->unsaved = false;
    if (flushHook()) flushHook()(std::filesystem::path(impl_->path).parent_path().string());
    if (flushObserver()) flushObserver()(*this);
    return true;
}

void UserDefault::setFlushFailureHook(std::function<void(const std::string& dir)> hook) {
    flushFailureHook() = std::move(hook);
}

std::string UserDefault::defaultDirectory() {
    return defaultStorageDirectory();
}

void UserDefault::setDefaultDirectory(const std::string& dir) {
    defaultStorageFolder() = dir;
}

std::string UserDefault::homeDirectory() {
    return homeFolder();
}

bool UserDefault::makeDirectory(const std::string& dir) {
    return !dir.empty() && ensureDirectory(dir);
}

void UserDefault::setFlushObserver(std::function<void(const UserDefault&)> observer) {
    flushObserver() = std::move(observer);
}

UserDefault::FlushGroup::FlushGroup(UserDefault& store) : store_(store) {
    ++store_.impl_->openGroups;
}

UserDefault::FlushGroup::~FlushGroup() {
    Impl& impl = *store_.impl_;
    if (--impl.openGroups > 0 || !impl.flushWaiting) return;
    impl.flushWaiting = false;
    store_.flush();
}

const std::string& UserDefault::filePath() const {
    return impl_->path;
}

}  // namespace engine
