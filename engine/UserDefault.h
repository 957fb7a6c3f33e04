#pragma once
// The user-defaults store: typed values by key, persisted by flush().
// A key never written reads as 0, false, 0.0 or the empty string.
//
// The store lives in "UserDefault.xml" in its folder, with the last good copy
// beside it ("UserDefault.xml.bak"). A store found damaged or unreadable at
// load is replaced by the last good copy (and logged); with neither readable
// the store starts empty. Never fatal.
//
// Each key keeps the type it was last set with. Reading it as another type:
// as bool, a number is true when not 0 and a string "true"/"1" or "false"/"0";
// as int, a bool is 0 or 1, a float is truncated when it fits, a string must be
// exactly a decimal integer; as float, a bool is 0 or 1, an int is converted, a
// string must be exactly a number; as string, the value's text ("true",
// "42", "0.1"). Anything else gives the default value.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class UserDefault {
  public:
    // The shared store of the running game. Its folder is chosen with
    // setStorageDirectory before the first call (default: defaultDirectory()). A folder set while the
    // instance exists takes effect once it is destroyed; "" restores the default.
    static UserDefault* getInstance();
    static void destroyInstance();
    // The end of a run: writes what the shared store holds that is not on disk
    // yet (a value set without a flush), then destroys it.
    static void closeInstance();
    static void setStorageDirectory(const std::string& dir);
    static std::string storageDirectory();
    // The folder a store takes when none is chosen, as the program sets it
    // (its data folder; the engine knows no program's name): "" until set.
    static std::string defaultDirectory();
    static void setDefaultDirectory(const std::string& dir);
    // The user's home: $HOME when it is an absolute path, else the passwd
    // entry's; "" when there is none.
    static std::string homeDirectory();
    // Makes the folder and its parents, but never a missing home folder (nor
    // anything under it); false, and logged, when it cannot be made.
    static bool makeDirectory(const std::string& dir);

    // A store of its own in `dir` (tests, tools). Creates the folder (with its
    // parents) when missing and loads what is there.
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
    // Inside a FlushGroup it only asks for the group's write (and returns true).
    bool flush();
    // A value was set or the store cleared since the last write that succeeded.
    bool hasUnsavedChanges() const;
    // Runs after every flush that succeeded, with the folder written (the
    // browser copies that folder to its IndexedDB). Empty to remove it.
    static void setFlushHook(std::function<void(const std::string& dir)> hook);

    // One step that changes several keys belonging together (a game's result, the
    // move to the next adversary, a set's end) reaches the disk in one write: while
    // a group is open on the store, flushes wait, and the end of the outermost group
    // writes once if any was asked for. A kill can then never leave half of the step.
    class FlushGroup {
      public:
        explicit FlushGroup(UserDefault& store);
        ~FlushGroup();
        FlushGroup(const FlushGroup&) = delete;
        FlushGroup& operator=(const FlushGroup&) = delete;

      private:
        UserDefault& store_;
    };

    // Runs after every flush that failed, with the folder it could not write.
    static void setFlushFailureHook(std::function<void(const std::string& dir)> hook);

    // Tests: called after each write that reached the disk, with the store written.
    static void setFlushObserver(std::function<void(const UserDefault&)> observer);

    const std::string& filePath() const;

  private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
