// build/zorm from the outside: its command line, scripted offscreen runs, the
// exit status and messages of what it refuses.
#include <arpa/inet.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include "SdlFixture.h"
#include "Subprocess.h"
#include "app/common/AppPaths.h"
#include "app/desktop/Options.h"
#include "engine/Director.h"
#include "engine/Driver.h"

namespace {

const std::string kProgram = ZORM_PROGRAM;

// ---- The command line, read in-process ----

desktop::Options parsed(std::vector<const char*> args, bool* ok, std::string* error) {
    // Takes the place of argv[0], so the options a test lists start at index 1, as on a real
    // command line.
    args.insert(args.begin(), "zorm");
    desktop::Options o;
    *ok = desktop::parseOptions(static_cast<int>(args.size()), args.data(), &o, error);
    // Returned even when parsing fails; the refusal test drops it and looks only at ok and error.
    return o;
}

TEST(ProgramOptions, DefaultsAreAWindowOfTheDesignSize) {
    bool ok = false;
    std::string error;
    desktop::Options o = parsed({}, &ok, &error);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(o.offscreen);
    EXPECT_EQ(o.width, 1136);
    EXPECT_EQ(o.height, 720);
    // The parser leaves folders that were not given empty instead of filling in a default path.
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_TRUE(o.assetsDir.empty());
    EXPECT_FALSE(o.fixedTime);
}

TEST(ProgramOptions, ReadsEveryOption) {
    bool ok = false;
    std::string error;
    // Mixes the two spellings, "--name value" and "--name=value", so that both are covered.
    desktop::Options o = parsed({"--data-dir", "/tmp/d", "--assets=/tmp/a", "--frame-size", "2340x1080",
                                 "--offscreen", "--script", "s.txt", "--fixed-time", "1700000000"},
                                &ok, &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    EXPECT_EQ(o.width, 2340);
    EXPECT_EQ(o.height, 1080);
    EXPECT_TRUE(o.offscreen);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_TRUE(o.fixedTime);
    EXPECT_EQ(o.epoch, 1700000000);
    // Each call starts from fresh Options, so nothing set by the previous command line carries
    // over. That is why the broadcast address checked below is still the default.
    o = parsed({"--duo-port", "47610", "--duo-peer=192.168.1.20:47600"}, &ok, &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(o.duoPort, 47610);
    EXPECT_EQ(o.duoPeerHost, "192.168.1.20");
    EXPECT_EQ(o.duoPeerPort, 47600);
    EXPECT_EQ(o.duoBroadcast, 0xFFFFFFFFu);  // the local network, unless told
    o = parsed({"--duo-broadcast", "127.255.255.255"}, &ok, &error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(o.duoBroadcast, htonl(0x7FFFFFFFu));
    o = parsed({"--help"}, &ok, &error);
    EXPECT_TRUE(ok && o.help);
}

// Each row is one bad command line with a piece of the message it must produce. The rows cover
// unknown names, missing and empty values, a value given to a flag, and numbers that are zero,
// negative, too large or followed by more text.
TEST(ProgramOptions, RefusesWhatItCannotUse) {
    struct Case {
        std::vector<const char*> args;
        const char* message;  // part of it
    } cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"game.txt"}, "unknown option 'game.txt'"},
        {{"--frame-size"}, "--frame-size needs a size"},
        {{"--frame-size", "1024"}, "WIDTHxHEIGHT"},
        {{"--frame-size", "0x600"}, "WIDTHxHEIGHT"},
        {{"--frame-size", "800x-6"}, "WIDTHxHEIGHT"},
        {{"--frame-size", "9000x600"}, "WIDTHxHEIGHT"},
        {{"--frame-size", "800x600x2"}, "WIDTHxHEIGHT"},
        {{"--fixed-time", "soon"}, "whole number of seconds"},
        {{"--fixed-time", "-5"}, "whole number of seconds"},
        {{"--fixed-time"}, "--fixed-time needs"},
        {{"--script"}, "--script needs a file"},
        {{"--script="}, "--script needs a file"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--offscreen=yes"}, "--offscreen takes no value"},
        {{"--duo-port", "0"}, "a port from 1 to 65535"},
        {{"--duo-port", "70000"}, "a port from 1 to 65535"},
        {{"--duo-port"}, "--duo-port needs"},
        {{"--duo-peer", "192.168.1.20"}, "HOST:PORT"},
        {{"--duo-peer", ":47600"}, "HOST:PORT"},
        {{"--duo-peer", "host:0"}, "HOST:PORT"},
        {{"--duo-peer", "a b:47600"}, "HOST:PORT"},
        {{"--duo-broadcast", "127.255.255"}, "an IPv4 address"},
        {{"--duo-broadcast", "lan"}, "an IPv4 address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        bool ok = true;
        std::string error;
        parsed(c.args, &ok, &error);
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Checks the order of choice: an absolute XDG_DATA_HOME, then an absolute HOME, then the home in
// the passwd entry. The environment belongs to the whole process, so the old values are put back
// at the end for the tests that follow.
TEST(ProgramOptions, DataFolderFollowsXdg) {
    // Copied into strings because the setenv calls below may invalidate the pointers getenv
    // returns. An unset variable is kept as an empty string.
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", "/home/joueur", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(desktop::defaultDataDir(), "/data/xdg/zorm");
    setenv("XDG_DATA_HOME", "relative/xdg", 1);  // not absolute: ignored
    EXPECT_EQ(desktop::defaultDataDir(), "/home/joueur/.local/share/zorm");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(desktop::defaultDataDir(), "/home/joueur/.local/share/zorm");
    // Without a usable HOME, the passwd entry's home; never the folder the game started in.
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    const std::string passwdData = std::string(pw->pw_dir) + "/.local/share/zorm";
    // The null entry stands for an unset HOME, which setenv cannot express, so the loop calls
    // unsetenv for it. Empty and relative values must give the same result as no HOME.
    for (const char* home : std::initializer_list<const char*>{"", "relative/home", nullptr}) {
        SCOPED_TRACE(home ? home : "HOME unset");
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(desktop::defaultDataDir(), passwdData);
    }
    setenv("HOME", oldHome.c_str(), 1);
    // Already unset above, so an empty saved value needs nothing more.
    if (!oldXdg.empty()) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

TEST(ProgramOptions, DataFolderIsBesideTheProgramOrWhereItIsInstalled) {
    // A program in PREFIX/bin: "assets" beside it (the build folder) comes
    // first, then PREFIX/share/zorm (an installation); a file is not a folder.
    struct Case {
        const char* name;
        std::vector<std::string> made;  // under the prefix; "+" ends a file
        const char* found;              // under the prefix, "" for none
    } cases[] = {
        {"build folder", {"bin/assets/"}, "bin/assets"},
        {"installed", {"share/zorm/"}, "share/zorm"},
        {"both", {"bin/assets/", "share/zorm/"}, "bin/assets"},
        {"none", {"share/other/"}, ""},
        {"files, not folders", {"bin/assets+", "share/zorm+"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so folders laid out for one case cannot be found in the next.
        sdltest::ScratchDir prefix;
        // The program's folder exists in every case, even where the row puts nothing in it.
        std::filesystem::create_directories(prefix.file("bin"));
        for (std::string path : c.made) {
            if (path.back() == '+') {
                path.pop_back();
                // Opening a file for writing does not create its folders, so the parent comes
                // first: "share/zorm+" makes the folder share, then a plain file named zorm in it.
                std::filesystem::create_directories(std::filesystem::path(prefix.file(path)).parent_path());
                std::ofstream(prefix.file(path)) << "x";
            } else {
                std::filesystem::create_directories(prefix.file(path));
            }
        }
        const std::string found = app::findAssetsDir(prefix.file("bin"));
        // An empty expectation must stay an empty string, meaning nothing was found; joined to the
        // prefix it would become a path.
        EXPECT_EQ(found, *c.found ? prefix.file(c.found) : "");
    }
    // The list is in search order. The second entry goes up from the program's folder to its
    // prefix: /usr/bin gives /usr, then /usr/share/zorm.
    EXPECT_EQ(app::assetsCandidates("/usr/bin"),
              (std::vector<std::string>{"/usr/bin/assets", "/usr/share/zorm"}));
}

TEST(ProgramOptions, FixedClockFollowsTheGameTime) {
    // The clock is a callable that works out the time at each call, so the same object gives a
    // later time after the wait. Only whole seconds count: 2.5 seconds of game time add 2 to the
    // starting epoch.
    auto clock = desktop::fixedClock(1700000000);
    EXPECT_EQ(clock(), 1700000000);
    engine::Driver::wait(2.5f);  // no backend, no scene: the clock still runs
    EXPECT_EQ(clock(), 1700000002);
    engine::Director::purge();
}

// ---- The program itself ----

class ProgramTest : public ::testing::Test {
  protected:
    // Writes the steps and returns the path to pass to --script. The temporary stream closes at
    // the end of its statement, so the text is on disk before the program starts. The name is
    // fixed: a second call in the same test replaces the first script.
    std::string script(const std::string& text) {
        std::string path = dir_.file("steps.txt");
        std::ofstream(path) << text;
        return path;
    }
    // Keeps saved data inside the scratch folder, away from the player's own. The parts are joined
    // with plain spaces, so extra may hold several options.
    std::string offscreen(const std::string& extra) {
        return kProgram + " --offscreen --data-dir " + dir_.file("data") + " " + extra;
    }
    // googletest builds a new fixture object for each test, so each one starts with its own
    // folder.
    sdltest::ScratchDir dir_;
};

TEST_F(ProgramTest, HelpListsEveryOption) {
    sdltest::RunResult r = sdltest::run(kProgram + " --help");
    EXPECT_EQ(r.status, 0);
    for (const char* option :
         {"--data-dir DIR", "--assets DIR", "--frame-size WxH", "--offscreen", "--script FILE",
          "--fixed-time EPOCH", "--help", "--version", "screenshot FILE.png", "key KEY", "Ctrl+ Shift+ Alt+"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
    r = sdltest::run(kProgram + " --version");
    EXPECT_EQ(r.status, 0);
    // Compared whole, so any extra line in the output fails the test.
    EXPECT_EQ(r.output, std::string("zorm (ZORM) ") + app::version() + "\n");
}

// The frame size differs from the default 1136x720, so the picture's dimensions show that the
// option took effect. The tap after quit is a valid step, and the run must still end with status
// 0.
TEST_F(ProgramTest, ScriptedRunSavesItsScreenshotAndExitsZero) {
    std::string shot = dir_.file("shot.png");
    sdltest::RunResult r =
        sdltest::run(offscreen("--frame-size 800x500 --fixed-time 1700000000 --script " +
                               script("wait 0.5\nscreenshot " + shot + "\nquit\ntap 1 1\n")));
    ASSERT_EQ(r.status, 0) << r.output;
    engine::Image img;
    ASSERT_TRUE(sdltest::loadPng(shot, &img));
    EXPECT_EQ(img.width, 800);
    EXPECT_EQ(img.height, 500);
    EXPECT_GT(sdltest::colours(img), 1) << "the screenshot is blank";
    // The test only names this folder, so its presence shows that the program made it.
    EXPECT_TRUE(std::filesystem::is_directory(dir_.file("data")));
}

TEST_F(ProgramTest, MalformedScriptIsRefusedBeforeAnythingRuns) {
    std::string shot = dir_.file("shot.png");
    sdltest::RunResult r =
        sdltest::run(offscreen("--script " + script("screenshot " + shot + "\n# fine so far\ntap 10 ten\n")));
    // Status 2 marks a script that was refused; a step that fails while running gives 1, as in the
    // last test.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("steps.txt: line 3: 'ten' is not a number"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// Runs the real program to see that refusals reach its output after the "zorm: " prefix. A folder
// given as the script gets the same message as a file that does not exist.
TEST_F(ProgramTest, RefusalsSayWhyAndExitNonZero) {
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--frame-size 0x0", "--frame-size takes WIDTHxHEIGHT"},
        {"--script " + dir_.file("none.txt"), dir_.file("none.txt") + ": cannot read the script"},
        {"--script " + dir_.path(), dir_.path() + ": cannot read the script"},
        {"--assets " + dir_.file("no-assets"), "no assets folder at " + dir_.file("no-assets")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        sdltest::RunResult r = sdltest::run(offscreen(c.args));
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find("zorm: " + c.message), std::string::npos) << r.output;
    }
}

// A home that does not exist is not made (as root it would be, at any name):
// the game plays without saving and says so.
TEST_F(ProgramTest, AMissingHomeIsNeverCreated) {
    const std::string home = dir_.file("no-such-home");
    // Does not go through offscreen(), whose --data-dir would bypass the choice of a default
    // folder. XDG_DATA_HOME is removed because it would win over HOME.
    sdltest::RunResult r =
        sdltest::run("env -u XDG_DATA_HOME HOME=" + home + " " + kProgram +
                     " --offscreen --fixed-time 1700000000 --script " + script("wait 1\nquit\n"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(home));
    EXPECT_NE(r.output.find("the home folder " + home + " does not exist"), std::string::npos) << r.output;
}

TEST_F(ProgramTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    sdltest::RunResult r = sdltest::run(
        offscreen("--script " + script("wait 0.1\nscreenshot " + dir_.file("none/shot.png") + "\n")));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("line 2: cannot write the screenshot"), std::string::npos) << r.output;
}

}  // namespace
