#pragma once
// The user-defaults store: typed values by key, persisted by flush().
// A key never written reads as 0, false, 0.0 or the empty string.
#include <string>
#include <vector>

namespace engine {

class UserDefault {
public:
    // The shared store of the running game. Its folder is chosen with
    // setStorageDirectory before the first call (default: the XDG data folder,
    // $XDG_DATA_HOME/zorm or ~/.local/share/zorm).
    static UserDefault* getInstance();
    static void destroyInstance();
    static void setStorageDirectory(const std::string& dir);
    static std::string storageDirectory();

    // A store of its own in `dir` (tests, tools). Loads what is there.
    explicit UserDefault(const std::string& dir);
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    // Every key held, in the order each was first written.
    std::vector<std::string> keys() const;
    // Forgets every key (in memory; flush to persist).
    void clear();

    // Writes the store durably and atomically. Returns false (and logs) on failure.
    bool flush();

    const std::string& filePath() const;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
