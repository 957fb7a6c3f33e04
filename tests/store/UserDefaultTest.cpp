/*
 * Checks the key-value store against real files in a scratch folder. Most tests write through one
 * store object, flush, and open a second one on the same folder, so that what is compared has been
 * through the disk and not just memory. The later groups damage the store file or its folder by
 * hand and check which copy is read, what is logged and whether a flush reports failure. The last
 * group covers what the whole process shares: the storage folders, the single instance and the
 * environment variables they depend on. Flush hooks and those settings are static, so a test that
 * sets one must put it back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "ScratchDir.h"
#include "app/common/AppPaths.h"
#include "engine/UserDefault.h"

using engine::UserDefault;
namespace fs = std::filesystem;

namespace {

// Reads raw bytes: istreambuf_iterator skips no white space and the binary mode changes no line
// ends, so the copy can be cut and altered byte by byte. A file that can't be opened gives an
// empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before a
// store opens it.
void writeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

// The tests place and damage files under this name directly, so it must stay the one the store
// uses.
std::string storePath(const ScratchDir& dir) {
    return dir / "UserDefault.xml";
}
// Where a flush keeps the previous good store, the copy read when the main file is missing or
// damaged.
std::string backupPath(const ScratchDir& dir) {
    return dir / "UserDefault.xml.bak";
}

}  // namespace

TEST(UserDefault, KeysNeverWrittenReadAsZeroFalseOrEmpty) {
    ScratchDir dir;
    UserDefault store(dir.path());
    EXPECT_EQ(store.getIntegerForKey("absent"), 0);
    EXPECT_FALSE(store.getBoolForKey("absent"));
    EXPECT_EQ(store.getFloatForKey("absent"), 0.0f);
    EXPECT_EQ(store.getStringForKey("absent"), "");
    // A default given by the caller takes the place of zero, false or empty for a key that is
    // absent.
    EXPECT_EQ(store.getIntegerForKey("absent", 7), 7);
    EXPECT_TRUE(store.getBoolForKey("absent", true));
    EXPECT_EQ(store.getStringForKey("absent", "x"), "x");
    EXPECT_FALSE(store.hasKey("absent"));
    // Reading must not create the key, even when a default was given.
    EXPECT_TRUE(store.keys().empty());
}

TEST(UserDefault, EveryTypeSurvivesAFlushAndAReload) {
    ScratchDir dir;
    {
        // The inner scope ends the first store before the second opens, so the values checked
        // below can only come from the file.
        UserDefault store(dir.path());
        store.setIntegerForKey("min", INT_MIN);
        store.setIntegerForKey("max", INT_MAX);
        store.setIntegerForKey("minusOne", -1);
        store.setBoolForKey("yes", true);
        store.setBoolForKey("no", false);
        store.setStringForKey("name", "Joueur");
        ASSERT_TRUE(store.flush());
    }
    UserDefault store(dir.path());
    EXPECT_EQ(store.getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(store.getIntegerForKey("minusOne"), -1);
    EXPECT_TRUE(store.getBoolForKey("yes"));
    EXPECT_FALSE(store.getBoolForKey("no"));
    // A stored false is not the same as a key never written, although both read as false.
    EXPECT_TRUE(store.hasKey("no"));
    EXPECT_EQ(store.getStringForKey("name"), "Joueur");
}

TEST(UserDefault, FloatsComeBackBitForBit) {
    // Values that a short decimal form would lose: thirds, negative zero, the largest and smallest
    // numbers, subnormals and the infinities. 16777217 is one past 2^24 and has no exact float, so
    // the literal itself is already 16777216.
    const float values[] = {0.1f,         1.0f / 3.0f, 3.14159265f, -0.0f,    FLT_MIN,  FLT_MAX,
                            FLT_TRUE_MIN, -1e-38f,     16777217.0f, INFINITY, -INFINITY};
    ScratchDir dir;
    {
        UserDefault store(dir.path());
        for (size_t i = 0; i < std::size(values); ++i)
            store.setFloatForKey("f" + std::to_string(i), values[i]);
        // Kept out of the array because only its being a NaN is required, not its exact bits.
        store.setFloatForKey("nan", NAN);
        ASSERT_TRUE(store.flush());
    }
    UserDefault store(dir.path());
    for (size_t i = 0; i < std::size(values); ++i) {
        float got = store.getFloatForKey("f" + std::to_string(i));
        // Compares the bytes, since == would take -0.0 and 0.0 for equal.
        EXPECT_EQ(std::memcmp(&got, &values[i], sizeof got), 0) << values[i] << " came back as " << got;
    }
    EXPECT_TRUE(std::isnan(store.getFloatForKey("nan")));
}

TEST(UserDefault, AwkwardStringsAndKeysRoundTrip) {
    // Text that an XML file can't hold as it is: markup, quotes, carriage returns that a parser
    // would turn into line feeds, control characters XML 1.0 forbids, and bytes that are not
    // UTF-8. The string with a NUL gives its length, 3 + 1 + 6 = 10, or it would stop at "nul".
    // The last one is 100003 bytes long, to go past any small fixed buffer.
    const std::string strings[] = {
        "",
        "é à ç œ 日本語 🎲",
        "line 1\nline 2\r\nline 3\r",
        "double \" and single ' quotes",
        "100 % %s %d %n %%",
        "<tag attr=\"x\">&amp; &lt;</tag> ]]>",
        "back\\slash, \\n and \\x41 written out",
        "\t tabs and  double  spaces ",
        "   ",
        std::string("nul\0inside", 10),
        "\x01\x02\x1f\x7f controls",
        "\xff\xfe bytes that are not UTF-8 \xc3 \xe2\x82 \xed\xa0\x80",
        std::string(100000, 'z') + "end",
    };
    ScratchDir dir;
    {
        UserDefault store(dir.path());
        for (size_t i = 0; i < std::size(strings); ++i) {
            store.setStringForKey("s" + std::to_string(i), strings[i]);
            // The suffix makes a usable key even out of the empty string, and keeps these keys
            // apart from s0, s1 and so on.
            store.setIntegerForKey(strings[i] + "#key", static_cast<int>(i));  // the same text as a key
        }
        ASSERT_TRUE(store.flush());
    }
    UserDefault store(dir.path());
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(store.getStringForKey("s" + std::to_string(i)), strings[i]) << "string " << i;
        // The default of -1 tells a lost key from the first one, whose value is 0.
        EXPECT_EQ(store.getIntegerForKey(strings[i] + "#key", -1), static_cast<int>(i)) << "key " << i;
    }
}

TEST(UserDefault, KeysKeepTheOrderOfTheirFirstWriteAndChangingTypeKeepsThePlace) {
    ScratchDir dir;
    {
        UserDefault store(dir.path());
        store.setIntegerForKey("b", 1);
        store.setBoolForKey("a", true);
        store.setStringForKey("c", "x");
        // The third write to a new type must replace the integer in place: one entry for "b",
        // still first, and not a second one at the end.
        store.setStringForKey("b", "now a string");
        ASSERT_TRUE(store.flush());
    }
    UserDefault store(dir.path());
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(store.getStringForKey("b"), "now a string");
    store.clear();
    EXPECT_TRUE(store.keys().empty());
    EXPECT_FALSE(store.hasKey("a"));
    // After a clear the old order is forgotten as well; a new key starts a list of its own.
    store.setIntegerForKey("z", 1);
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"z"}));
}

TEST(UserDefault, ReadingAKeyAsAnotherTypeConvertsOrGivesTheDefault) {
    ScratchDir dir;
    UserDefault store(dir.path());
    // Each key is written as one type and read below as others. The two rules are: convert when
    // the value has a clear meaning in the type asked for, otherwise give the caller's default.
    store.setIntegerForKey("int", 42);
    store.setIntegerForKey("zero", 0);
    store.setBoolForKey("true", true);
    store.setFloatForKey("float", -2.75f);
    store.setFloatForKey("huge", 1e30f);
    store.setFloatForKey("nan", NAN);
    store.setStringForKey("digits", "-17");
    store.setStringForKey("decimal", "0.5");
    store.setStringForKey("word", "maybe");
    store.setStringForKey("one", "1");
    store.setStringForKey("falseText", "false");
    store.setStringForKey("digitsAndMore", "12abc");

    EXPECT_EQ(store.getStringForKey("int"), "42");
    EXPECT_EQ(store.getStringForKey("true"), "true");
    EXPECT_EQ(store.getStringForKey("float"), "-2.75");
    EXPECT_EQ(store.getFloatForKey("int"), 42.0f);
    EXPECT_EQ(store.getFloatForKey("true"), 1.0f);
    EXPECT_EQ(store.getIntegerForKey("true"), 1);
    // Cut towards zero: -2.75 gives -2, not -3.
    EXPECT_EQ(store.getIntegerForKey("float"), -2);
    // 1e30 is far beyond an int and a NaN has no integer value. Converting either in C++ is
    // undefined, so the default comes back instead.
    EXPECT_EQ(store.getIntegerForKey("huge", 9), 9);
    EXPECT_EQ(store.getIntegerForKey("nan", 9), 9);
    EXPECT_TRUE(store.getBoolForKey("int"));
    // The default is true on purpose: the false must come from the stored 0 and not from a missing
    // conversion.
    EXPECT_FALSE(store.getBoolForKey("zero", true));
    EXPECT_TRUE(store.getBoolForKey("float"));

    EXPECT_EQ(store.getIntegerForKey("digits"), -17);
    // A text is a number only as a whole. "0.5" is not cut to 0 and "12abc" is not read as 12;
    // both give the default.
    EXPECT_EQ(store.getIntegerForKey("decimal", 9), 9);
    EXPECT_EQ(store.getIntegerForKey("digitsAndMore", 9), 9);
    EXPECT_EQ(store.getFloatForKey("decimal"), 0.5f);
    EXPECT_EQ(store.getFloatForKey("word", 9.0f), 9.0f);
    EXPECT_TRUE(store.getBoolForKey("one"));
    EXPECT_FALSE(store.getBoolForKey("falseText", true));
    // "maybe" is neither true nor false, so the answer follows the default both ways.
    EXPECT_TRUE(store.getBoolForKey("word", true));
    EXPECT_FALSE(store.getBoolForKey("word", false));
}

TEST(UserDefault, WritesReachTheDiskOnlyWithAFlush) {
    ScratchDir dir;
    UserDefault store(dir.path());
    store.setIntegerForKey("a", 1);
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("a", 2);
    // A second store on the same folder sees only what is on the disk: still 1, while the first
    // store already holds 2 in memory.
    EXPECT_EQ(UserDefault(dir.path()).getIntegerForKey("a"), 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(UserDefault(dir.path()).getIntegerForKey("a"), 2);
    // The new content is written under a temporary name first; after a successful flush nothing
    // must remain there.
    EXPECT_FALSE(fs::exists(dir / "UserDefault.xml.tmp"));
}

TEST(UserDefault, AFlushReplacesWhateverStandsAtItsTemporaryName) {
    // A FIFO there would block the write; a file left by a kill is stale; a
    // folder there would make every flush fail.
    ScratchDir dir;
    enum class Left { Fifo, File, Folder };
    int n = 0;
    // All three rounds use the same folder, and n grows each time, so a flush that did nothing
    // would leave the previous round's number and be noticed.
    for (Left left : {Left::Fifo, Left::File, Left::Folder}) {
        SCOPED_TRACE(left == Left::Fifo ? "fifo" : left == Left::File ? "file" : "folder");
        const std::string temp = dir.path() + "/UserDefault.xml.tmp";
        if (left == Left::Fifo) ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);
        if (left == Left::File) writeFile(temp, "stale");
        if (left == Left::Folder) {
            // The folder is given a file inside, since an empty one could be removed with a plain
            // rmdir and would prove less.
            fs::create_directories(temp + "/inside");
            writeFile(temp + "/inside/file", "x");
        }
        ++n;
        {
            UserDefault store(dir.path());
            store.setIntegerForKey("n", n);
            EXPECT_TRUE(store.flush());
        }
        EXPECT_EQ(UserDefault(dir.path()).getIntegerForKey("n"), n);
        EXPECT_FALSE(fs::exists(temp));
    }
}

TEST(UserDefault, AFlushGroupWritesItsStepOnceAtItsEnd) {
    ScratchDir dir;
    UserDefault store(dir.path());
    int writes = 0;
    // The observer is static and holds a reference to the local counter, so it has to be taken off
    // before this test returns.
    UserDefault::setFlushObserver([&writes](const UserDefault&) { ++writes; });
    {
        UserDefault::FlushGroup step(store);
        store.setIntegerForKey("points", 10);
        // Inside a group a flush only notes the request. It answers true although nothing has
        // reached the disk yet, so that true is no proof of a write.
        EXPECT_TRUE(store.flush());
        {
            // Groups nest: the end of the inner one must not write, only the end of the outermost.
            UserDefault::FlushGroup inner(store);  // a part of the step that flushes on its own
            store.setIntegerForKey("games", 1);
            store.flush();
        }
        EXPECT_EQ(writes, 0);
        EXPECT_FALSE(UserDefault(dir.path()).hasKey("points"));  // a kill here loses the whole step
    }
    // Two flushes were asked for and a single write was made, holding both keys.
    EXPECT_EQ(writes, 1);
    UserDefault reread(dir.path());
    EXPECT_EQ(reread.getIntegerForKey("points"), 10);
    EXPECT_EQ(reread.getIntegerForKey("games"), 1);
    {
        // The change to "games" stays in memory only: leaving a group does not flush by itself,
        // one must have been asked for inside it.
        UserDefault::FlushGroup nothingAsked(store);
        store.setIntegerForKey("games", 2);
    }
    EXPECT_EQ(writes, 1);  // a group that asked for no flush writes nothing
    UserDefault::setFlushObserver(nullptr);
}

TEST(UserDefault, CreatesAMissingFolderWithItsParents) {
    ScratchDir dir;
    std::string nested = dir / "a/b/zorm";
    UserDefault store(nested);
    // The folder is made when the store is opened, before any flush.
    EXPECT_TRUE(fs::is_directory(nested));
    store.setIntegerForKey("a", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.filePath(), nested + "/UserDefault.xml");
    EXPECT_TRUE(fs::is_regular_file(store.filePath()));

    // Removed while the game runs: the next flush makes it again.
    fs::remove_all(dir / "a");
    // Nothing was changed since the last flush, yet this one must write the whole store again from
    // memory.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(UserDefault(nested).getIntegerForKey("a"), 1);
}

// ---- damaged stores ---------------------------------------------------------

// Two flushes: the store holds generation 2, the last good copy generation 1.
class DamagedStore : public ::testing::Test {
  protected:
    // Two flushes are needed because the first has no earlier store to keep: the second one sets
    // generation 1 aside before generation 2 takes its place. The three keys change together, so a
    // mix of generations can be seen.
    void SetUp() override {
        UserDefault store(dir_.path());
        for (int generation = 1; generation <= 2; ++generation) {
            store.setIntegerForKey("generation", generation);
            store.setStringForKey("text", "texte n° " + std::to_string(generation) + "\nfin");
            store.setFloatForKey("ratio", 0.1f * generation);
            ASSERT_TRUE(store.flush());
        }
        ASSERT_TRUE(fs::exists(backupPath(dir_)));
        // The intact bytes of generation 2, from which the damaged versions are cut.
        good_ = readFile(storePath(dir_));
    }

    // Opens the store, returning the generation read and what was logged.
    int open(std::string* logged = nullptr) {
        // Complaints about a damaged file go to stderr while the store opens, so the capture has
        // to start before the constructor.
        testing::internal::CaptureStderr();
        int generation;
        {
            UserDefault store(dir_.path());
            generation = store.getIntegerForKey("generation");
            // A fallback must bring back the whole of generation 1 and not just its number. An
            // empty store gives 0, since the key is then missing.
            if (generation == 1) {
                EXPECT_EQ(store.getStringForKey("text"), "texte n° 1\nfin");
                EXPECT_EQ(store.getFloatForKey("ratio"), 0.1f);
            }
        }
        std::string log = testing::internal::GetCapturedStderr();
        if (logged) *logged = log;
        return generation;
    }

    ScratchDir dir_;
    std::string good_;
};

TEST_F(DamagedStore, AGoodStoreIsReadWithoutComplaint) {
    std::string logged;
    EXPECT_EQ(open(&logged), 2);
    EXPECT_EQ(logged, "");
}

TEST_F(DamagedStore, ADamagedStoreFallsBackToTheLastGoodCopyAndSaysSo) {
    std::string flipped = good_;
    // The first match is the entry of "generation"; the text holds its 2 among other words and
    // does not match.
    size_t digit = flipped.find("value=\"2\"");
    ASSERT_NE(digit, std::string::npos);
    // Seven characters lie before the digit, from the v of value to the opening quote. The result
    // parses well, so only a check of the content itself can find the change.
    flipped[digit + 7] = '3';  // still well-formed XML, but not what was written
    std::string withNul = good_;
    withNul[withNul.size() / 2] = '\0';

    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"truncated to half", good_.substr(0, good_.size() / 2)},
        {"cut short by two bytes", good_.substr(0, good_.size() - 2)},
        {"garbage", "\x89PNG\r\n\x1a\n garbage \xff\xfe"},
        {"another XML document", "<?xml version=\"1.0\"?><plist><dict/></plist>"},
        {"a value changed", flipped},
        {"a NUL byte", withNul},
        {"an entry dropped",
         [&] {
             // Cuts out the whole float entry, from its opening bracket to just past its closing
             // one; the + 2 takes in the two characters of the closing mark. The rest is still
             // well-formed, one value short.
             std::string s = good_;
             size_t at = s.find("<float");
             return s.erase(at, s.find("/>", at) + 2 - at);
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the main file is overwritten. The last good copy stays as SetUp left it, and
        // opening a damaged store must not alter it, or the later cases would fail.
        writeFile(storePath(dir_), c.content);
        std::string logged;
        EXPECT_EQ(open(&logged), 1);
        // Falling back loses the latest flush, so it must leave a trace in the log.
        EXPECT_NE(logged.find("last good copy"), std::string::npos) << logged;
    }
}

TEST_F(DamagedStore, AMissingStoreFallsBackToTheLastGoodCopy) {
    // What a kill between the two renames of a flush leaves.
    fs::remove(storePath(dir_));
    EXPECT_EQ(open(), 1);
}

TEST_F(DamagedStore, AStoreThatCannotBeReadFallsBackToTheLastGoodCopy) {
    fs::remove(storePath(dir_));
    // A folder under the store's name exists but can't be read as a file, which is a different
    // failure from a missing one.
    fs::create_directory(storePath(dir_));
    EXPECT_EQ(open(), 1);
    // A FIFO in its place is found out at once, never waited on.
    fs::remove(storePath(dir_));
    // Opening a FIFO for reading normally blocks until somebody writes to it, so a store that just
    // opened the path would hang the game at its start.
    ASSERT_EQ(::mkfifo(storePath(dir_).c_str(), 0600), 0);
    std::string logged;
    EXPECT_EQ(open(&logged), 1);
    EXPECT_NE(logged.find("not a regular file"), std::string::npos) << logged;
}

TEST_F(DamagedStore, BothCopiesDamagedGiveAnEmptyStoreThatStillWorks) {
    // The first 40 bytes of a good store are not a complete document, so both candidates fail.
    writeFile(storePath(dir_), good_.substr(0, 40));
    writeFile(backupPath(dir_), "garbage");
    std::string logged;
    // Zero is the default of a key that is not there: neither damaged file gave a value.
    EXPECT_EQ(open(&logged), 0);
    EXPECT_NE(logged.find("starting empty"), std::string::npos) << logged;
    {
        UserDefault store(dir_.path());
        EXPECT_TRUE(store.keys().empty());
        store.setIntegerForKey("generation", 5);
        // Damaged files in both places must not stand in the way of the next flush, which is read
        // back below as generation 5.
        EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(open(), 5);
}

TEST_F(DamagedStore, ADamagedStoreNeverBecomesTheLastGoodCopy) {
    writeFile(storePath(dir_), "garbage");
    {
        UserDefault store(dir_.path());  // reads generation 1 from the last good copy
        store.setIntegerForKey("generation", 3);
        // This flush must not do what a normal one does and set the current file aside: that file
        // is garbage and would overwrite the only good copy.
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(open(), 3);
    // The copy kept is still generation 1, not the garbage that was replaced.
    writeFile(storePath(dir_), "garbage again");
    // With the main file spoilt again, what is read shows what the copy holds. Generation 1 means
    // the flush of generation 3 left it alone.
    EXPECT_EQ(open(), 1);
}

// ---- folders that cannot be used ------------------------------------------

TEST(UserDefault, AFolderThatCannotBeMadeGivesAnEmptyStoreAndAFailedFlush) {
    ScratchDir dir;
    writeFile(dir / "file", "a plain file where a folder should be");
    testing::internal::CaptureStderr();
    {
        // A path that goes through a plain file can't be created whatever the user's rights, so
        // this also holds for the super-user.
        UserDefault store(dir / "file/zorm");
        EXPECT_TRUE(store.keys().empty());
        store.setIntegerForKey("a", 1);
        // The game can go on without a working folder: opening does not throw, values are kept in
        // memory, and only the flush reports the failure.
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.getIntegerForKey("a"), 1);  // still held in memory
    }
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("cannot create the folder"), std::string::npos) << logged;
}

TEST(UserDefault, AFolderWithoutPermissionsGivesAnEmptyStoreAndAFailedFlush) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the super-user";
    ScratchDir dir;
    {
        UserDefault store(dir.path());
        store.setIntegerForKey("a", 1);
        ASSERT_TRUE(store.flush());
    }
    // Mode 0 takes away reading, writing and entering the folder, so the store can neither see the
    // file already there nor make a new one.
    ASSERT_EQ(chmod(dir.path().c_str(), 0), 0);
    testing::internal::CaptureStderr();
    {
        UserDefault store(dir.path());
        // The 1 on the disk is out of reach, so the store starts empty and the key reads as 0.
        EXPECT_EQ(store.getIntegerForKey("a"), 0);
        store.setIntegerForKey("a", 2);
        EXPECT_FALSE(store.flush());
    }
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("starting empty"), std::string::npos) << logged;
    // Rights are given back so that the folder can be read again. The value is still 1: the failed
    // flush left the earlier store untouched.
    chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(UserDefault(dir.path()).getIntegerForKey("a"), 1);
}

// ---- the shared store -------------------------------------------------------

class SharedStoreFolder : public ::testing::Test {
  protected:
    // Remembers the two variables the tests change. A variable that was not set is kept as
    // nullopt, apart from one set to an empty text, because the two must be restored differently.
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // The instance and both folders are shared by the whole process. They are reset after each
        // test, or the next user of the shared store would open the folder of this one.
        UserDefault::destroyInstance();
        UserDefault::setStorageDirectory("");
        UserDefault::setDefaultDirectory("");
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The game's data folder (app/common) follows XDG; the store takes the folder the program gives.
TEST_F(SharedStoreFolder, DefaultsToTheXdgDataFolder) {
    // These paths need not exist: the checks compare the names worked out and open no store.
    setenv("HOME", "/home/joueur", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(app::defaultDataDir(), "/data/xdg/zorm");
    // An empty variable counts as not set, and the folder under HOME is taken instead.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(app::defaultDataDir(), "/home/joueur/.local/share/zorm");
    setenv("XDG_DATA_HOME", "relative/path", 1);  // only absolute paths count
    EXPECT_EQ(app::defaultDataDir(), "/home/joueur/.local/share/zorm");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(app::defaultDataDir(), "/home/joueur/.local/share/zorm");
    // The default folder applies as long as none has been chosen; the choice made below then goes
    // before it.
    UserDefault::setDefaultDirectory(app::defaultDataDir());
    EXPECT_EQ(UserDefault::storageDirectory(), "/home/joueur/.local/share/zorm");
    UserDefault::setStorageDirectory("/data/chosen");
    EXPECT_EQ(UserDefault::storageDirectory(), "/data/chosen") << "the folder chosen wins";
}

// A home that does not exist is never made (as root it would be, under any
// name); the flush fails, and says why, and tells whoever listens.
TEST_F(SharedStoreFolder, AStoreUnderAMissingHomeIsNotMadeAndItsFlushFails) {
    ScratchDir dir;
    // Only the name is formed here. The folder is left missing, which is the case under test.
    const std::string home = dir / "gone";
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(app::defaultDataDir(), home + "/.local/share/zorm");
    std::vector<std::string> failed;
    // The hook is static and refers to the local vector, so it is removed again before the vector
    // goes away.
    UserDefault::setFlushFailureHook([&failed](const std::string& folder) { failed.push_back(folder); });
    testing::internal::CaptureStderr();
    {
        UserDefault store(app::defaultDataDir());
        store.setIntegerForKey("n", 1);
        EXPECT_FALSE(store.flush());
        // A direct request to make the folder is refused too, so the rule does not depend on going
        // through a store.
        EXPECT_FALSE(UserDefault::makeDirectory(app::defaultDataDir()));
    }
    const std::string logged = testing::internal::GetCapturedStderr();
    UserDefault::setFlushFailureHook(nullptr);
    EXPECT_FALSE(fs::exists(home));
    // Exactly one entry: the failed flush reports its folder, while opening the store and the
    // direct makeDirectory call do not.
    EXPECT_EQ(failed, std::vector<std::string>{home + "/.local/share/zorm"});
    EXPECT_NE(logged.find("the home folder " + home + " does not exist"), std::string::npos) << logged;
}

TEST_F(SharedStoreFolder, TheInstanceLivesInTheChosenFolder) {
    ScratchDir dir;
    // The folder must be chosen before the first getInstance, which builds the store on it.
    UserDefault::setStorageDirectory(dir / "data");
    UserDefault* store = UserDefault::getInstance();
    EXPECT_EQ(store, UserDefault::getInstance());
    EXPECT_EQ(store->filePath(), dir / "data/UserDefault.xml");
    store->setIntegerForKey("currentPlayer", 2);
    ASSERT_TRUE(store->flush());
    // Dropping the instance makes the next getInstance build a new one from the file, so the 2
    // read below has been on the disk. The pointer held in store is no longer valid from here on.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("currentPlayer"), 2);
}
