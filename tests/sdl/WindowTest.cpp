// The window under Xvfb: it shows what the offscreen frame shows for the same
// screen, and build/zorm runs a script in it. Skipped only when xvfb-run is absent.
#include "SdlFixture.h"
#include "Subprocess.h"

namespace {

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        xvfb_ = sdltest::findProgram("xvfb-run");
        if (xvfb_.empty()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    }
    // Under the sanitizers the window's programs run without the leak check: the X11 and
    // OpenGL libraries SDL loads keep some memory when SDL unloads them, and by the time
    // the check runs they are gone, so no suppression can name them. The same backend is
    // checked for leaks in-process, offscreen, by the other tests.
    std::string inXvfb(const std::string& command) {
        return "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " + xvfb_ + " -a -s '-screen 0 1280x1024x24' " +
               command;
    }
    std::string xvfb_;
    sdltest::ScratchDir dir_;
};

TEST_F(WindowTest, WindowShowsWhatTheOffscreenFrameShows) {
    std::string probe = ZORM_WINDOW_PROBE;
    sdltest::RunResult w = sdltest::run(inXvfb(probe + " --window " + dir_.file("window.png")));
    ASSERT_EQ(w.status, 0) << w.output;
    sdltest::RunResult o = sdltest::run(probe + " --offscreen " + dir_.file("offscreen.png"));
    ASSERT_EQ(o.status, 0) << o.output;
    engine::Image a, b;
    ASSERT_TRUE(sdltest::loadPng(dir_.file("window.png"), &a));
    ASSERT_TRUE(sdltest::loadPng(dir_.file("offscreen.png"), &b));
    ASSERT_EQ(a.width, 1136);
    ASSERT_EQ(a.height, 720);
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    EXPECT_GT(sdltest::colours(a), 4) << "the window's frame is blank";
    // The same picture, up to the smoothing of edges and text.
    int differ = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!sdltest::near(sdltest::pixel(a, x, y), sdltest::pixel(b, x, y), 24)) ++differ;
    EXPECT_LT(differ, a.width * a.height / 100) << w.output;
}

TEST_F(WindowTest, GameRunsAScriptInItsWindow) {
    std::string shot = dir_.file("window.png");
    std::string steps = dir_.file("steps.txt");
    std::ofstream(steps) << "wait 0.5\nscreenshot " << shot << "\nquit\n";
    sdltest::RunResult r =
        sdltest::run(inXvfb(std::string(ZORM_PROGRAM) + " --data-dir " + dir_.file("data") +
                            " --frame-size 1024x768 --script " + steps));
    ASSERT_EQ(r.status, 0) << r.output;
    engine::Image img;
    ASSERT_TRUE(sdltest::loadPng(shot, &img));
    EXPECT_EQ(img.width, 1024);
    EXPECT_EQ(img.height, 768);
    EXPECT_GT(sdltest::colours(img), 1) << "the window's frame is blank";
}

TEST_F(WindowTest, ClosingTheWindowEndsTheGame) {
    // SDL turns a termination request into the same quit event as the window's close
    // button. The window is waited for by its title, then asked to close.
    std::string closer = dir_.file("close.sh");
    std::ofstream(closer) << "\"$@\" & game=$!\n"
                             "for i in $(seq 1 300); do\n"
                             "  if xwininfo -root -tree 2>/dev/null | grep '\"ZORM\"'; then break; fi\n"
                             "  sleep 0.1\n"
                             "done\n"
                             "kill -TERM $game\n"
                             "wait $game\n";
    sdltest::RunResult r = sdltest::run(inXvfb("sh " + closer + " " + ZORM_PROGRAM + " --data-dir " +
                                               dir_.file("data") + " --frame-size 1024x768"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\"ZORM\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1024x768"), std::string::npos) << r.output;
}

TEST_F(WindowTest, FullscreenWithoutAWindowManagerKeepsTheDrawingOnTheWindow) {
    // xvfb-run starts a bare X server: nobody carries out a fullscreen request there.
    sdltest::RunResult r = sdltest::run(inXvfb(ZORM_FULLSCREEN_PROBE));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("fullscreen: X window 1280x1024"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("windowed again: X window 1136x720"), std::string::npos) << r.output;
}

}  // namespace
