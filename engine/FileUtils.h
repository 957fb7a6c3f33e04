#pragma once
// Files the game reads: found along search paths, read whole.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A whole file read with a size bound. Only a regular file is read: a FIFO, a
// device or a folder is opened without blocking, found out and refused, never
// waited on.
struct FileRead {
    enum class Outcome { Ok, Missing, NotRegular, TooLarge, Unreadable };
    Outcome status = Outcome::Missing;
    std::string data;    // the bytes, when Ok
    std::string reason;  // what went wrong, for a log line
    bool ok() const { return status == Outcome::Ok; }
};
FileRead readRegularFile(const std::string& path, std::size_t maxBytes);
// True when `path` names a regular file (following links).
bool isRegularFile(const std::string& path);

class FileUtils {
  public:
    static FileUtils* getInstance();

    void addSearchPath(const std::string& dir);
    void setSearchPaths(const std::vector<std::string>& dirs);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The first existing file named `name` along the search paths (an absolute
    // name is taken as it is); the name itself when none exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // The whole file, or empty (and ok false) when it cannot be read. What is
    // not a regular file, or is larger than kMaxFileData, counts as missing and
    // is logged.
    static constexpr std::size_t kMaxFileData = std::size_t{64} << 20;
    std::string getFileData(const std::string& name, bool* ok = nullptr) const;
    // Folder the game may write to (the user-defaults folder).
    std::string getWritablePath() const;

    // Sounds: "Sounds/a.m4v" is looked for as given, then as "Sounds/a.ogg", "Sounds/a.mp3" (the
    // web build's), then "Sounds/a.wav".
    std::string fullPathForSound(const std::string& name) const;
    // Fonts: a font name N is the file "fonts/N.ttf" (a name ending in .ttf is a file name).
    std::string fullPathForFont(const std::string& name) const;
    // Pictures: "GFX/a.png" is looked for as given, then as "GFX/a.webp" (the web build's).
    // Empty when neither is there.
    std::string pictureFile(const std::string& name) const;

    // Whether every file of the game is here. A browser fetches part of them
    // behind the first screen (the page says when they have arrived); a
    // screen that needs them waits for it. Always true without a check set.
    bool allArrived() const { return !arrived_ || arrived_(); }
    void setArrivalCheck(std::function<bool()> arrived) { arrived_ = std::move(arrived); }

  private:
    std::vector<std::string> searchPaths_;
    std::function<bool()> arrived_;
};

}  // namespace engine
