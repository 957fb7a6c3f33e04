/*
 * Finds game files by name and reads them whole, up to a size limit. A relative name is tried in
 * each search path in order, and an absolute one is used as it is. Reading resolves the name
 * first, then opens the path and refuses whatever is not a regular file. The sound, picture and
 * font lookups try other names on top of the same search and return an empty string when none
 * exists.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace engine {
namespace fs = std::filesystem;

// Data is filled only when the status is Ok; a failure part way drops what was read. The
// descriptor must be closed on each way out.
FileRead readRegularFile(const std::string& path, std::size_t maxBytes) {
    FileRead result;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        // ENOTDIR means that a parent in the path is a file, as in "a.txt/b", so nothing can exist
        // there.
        result.status =
            err == ENOENT || err == ENOTDIR ? FileRead::Outcome::Missing : FileRead::Outcome::Unreadable;
        result.reason = std::strerror(err);
        return result;
    }
    struct stat st {};
    // Asked of the open descriptor and not of the path, so the file checked is the file read even
    // if the path is replaced meanwhile. A directory can be opened for reading and is turned away
    // here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.status = FileRead::Outcome::NotRegular;
        result.reason = "not a regular file";
        return result;
    }
    // A file of exactly maxBytes is accepted.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        result.status = FileRead::Outcome::TooLarge;
        result.reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    result.data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before it gave data; this is no failure, so it is
            // tried again.
            if (errno == EINTR) continue;
            result.status = FileRead::Outcome::Unreadable;
            result.reason = std::strerror(errno);
            result.data.clear();
            ::close(fd);
            return result;
        }
        // Zero bytes is the end of the file. An empty file is therefore Ok with empty data.
        if (n == 0) break;
        // The file may grow while it is read: the bound holds all the same.
        if (result.data.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            result.status = FileRead::Outcome::TooLarge;
            result.reason = "larger than " + std::to_string(maxBytes) + " bytes";
            result.data.clear();
            return result;
        }
        result.data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = FileRead::Outcome::Ok;
    return result;
}

bool isRegularFile(const std::string& path) {
    // With an error code the check returns false on failure instead of throwing.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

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

// With the paths "a" and "b" and x.png only in b, the result is "b/x.png". A name found nowhere
// comes back unchanged, so a returned path does not prove that the file exists.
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
    std::string path = fullPathForFilename(name);
    FileRead read = readRegularFile(path, kMaxFileData);
    if (read.status == FileRead::Outcome::Missing && !name.empty() && name[0] != '/') {
        // The search skipped what is not a regular file: say so for the first one met.
        std::error_code ec;
        // The search looked for regular files only; this one accepts anything by that name, such
        // as a directory, so that it gets logged below.
        for (const std::string& dir : searchPaths_) {
            fs::path p = fs::path(dir) / name;
            if (fs::exists(p, ec)) {
                path = p.string();
                read.status = FileRead::Outcome::NotRegular;
                read.reason = "not a regular file";
                break;
            }
        }
    }
    if (read.status == FileRead::Outcome::NotRegular || read.status == FileRead::Outcome::TooLarge)
        log("%s: %s; taken as missing", path.c_str(), read.reason.c_str());
    if (ok) *ok = read.ok();
    // The data is a member of a local, which a plain return would copy; the move avoids that.
    return std::move(read.data);
}

std::string FileUtils::getWritablePath() const {
    return UserDefault::storageDirectory() + "/";
}

std::string FileUtils::fullPathForSound(const std::string& name) const {
    if (isFileExist(name)) return fullPathForFilename(name);
    fs::path p(name);
    for (const char* ext : {".ogg", ".mp3", ".wav"}) {
        // Each round replaces the extension left by the one before: "hit.caf" becomes "hit.ogg",
        // then "hit.mp3", then "hit.wav".
        std::string other = p.replace_extension(ext).string();
        if (isFileExist(other)) return fullPathForFilename(other);
    }
    return {};
}

// Returns a name still to be resolved, not a full path: "bg.png" may give "bg.webp".
std::string FileUtils::pictureFile(const std::string& name) const {
    if (isFileExist(name)) return name;
    std::string other = fs::path(name).replace_extension(".webp").string();
    return isFileExist(other) ? other : std::string();
}

std::string FileUtils::fullPathForFont(const std::string& name) const {
    std::string file = name;
    // "title" becomes "fonts/title.ttf", while "title.ttf" is searched as given. The length test
    // comes first because substr would throw on a shorter name.
    if (file.size() < 4 || file.substr(file.size() - 4) != ".ttf") file = "fonts/" + name + ".ttf";
    return isFileExist(file) ? fullPathForFilename(file) : std::string();
}

}  // namespace engine
