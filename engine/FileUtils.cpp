#include "engine/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/UserDefault.h"

namespace engine {
namespace fs = std::filesystem;

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::addSearchPath(const std::string& dir) {
    searchPaths_.push_back(dir);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    searchPaths_ = dirs;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return name;
    std::error_code ec;
    if (name[0] == '/') return name;
    for (const std::string& dir : searchPaths_) {
        fs::path p = fs::path(dir) / name;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    if (fs::is_regular_file(name, ec)) return name;
    return name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::error_code ec;
    return !name.empty() && fs::is_regular_file(fullPathForFilename(name), ec);
}

std::string FileUtils::getFileData(const std::string& name, bool* ok) const {
    std::ifstream in(fullPathForFilename(name), std::ios::binary);
    if (!in) {
        if (ok) *ok = false;
        return {};
    }
    std::ostringstream out;
    out << in.rdbuf();
    if (ok) *ok = true;
    return out.str();
}

std::string FileUtils::getWritablePath() const {
    return UserDefault::storageDirectory() + "/";
}

std::string FileUtils::fullPathForSound(const std::string& name) const {
    if (isFileExist(name)) return fullPathForFilename(name);
    fs::path p(name);
    for (const char* ext : {".ogg", ".mp3", ".wav"}) {
        std::string other = p.replace_extension(ext).string();
        if (isFileExist(other)) return fullPathForFilename(other);
    }
    return {};
}

std::string FileUtils::fullPathForFont(const std::string& name) const {
    std::string file = name;
    if (file.size() < 4 || file.substr(file.size() - 4) != ".ttf") file = "fonts/" + name + ".ttf";
    return isFileExist(file) ? fullPathForFilename(file) : std::string();
}

}  // namespace engine
