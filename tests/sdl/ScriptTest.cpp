// Scripts of player steps: what is read, what is refused (with its line), and
// the steps played through the driver on a scene of the test's own.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SceneFixture.h"
#include "engine/Menu.h"
#include "engine/Script.h"
#include "engine/Sprite.h"
#include "engine/TextField.h"

using engine::Script;
using engine::ScriptStep;
using engine::Vec2;
using Kind = engine::ScriptStep::Kind;

namespace {

// Checks scripts of player steps in two parts. The ScriptParse tests feed text or files to a
// Script and look at the resulting steps or at the error, which has to name the line at fault. The
// ScriptPlay tests parse and play a text against a Board, whose button counts presses and whose
// layer records the touches the menu did not take, so a tap can be followed to where it landed.
// Script coordinates are reference points, which the Driver maps to design points, and with the
// fixture's frame (480, 320) is the button's centre at (568, 360). Board and engine belong
// together: a new SetUp() replaces both.
TEST(ScriptParse, ReadsEveryStep) {
    Script script;
    std::string error;
    ASSERT_TRUE(
        script.parse("# a session\n"
                     "\n"
                     "wait 1.5\n"
                     "  tap 480 320   # the middle\n"
                     "drag 10 20 30 40\n"
                     "drag 10 20 30 40 2\r\n"
                     "back\n"
                     "type Zoé # pas un commentaire\n"
                     "key BackSpace\n"
                     "screenshot shots/a b.png\n"
                     "quit\n",
                     &error))
        << error;
    const auto& s = script.steps();
    ASSERT_EQ(s.size(), 9u);
    EXPECT_EQ(s[0].kind, Kind::Wait);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[0].values, std::vector<float>{1.5f});
    EXPECT_EQ(s[1].kind, Kind::Tap);
    EXPECT_EQ(s[1].values, (std::vector<float>{480, 320}));
    EXPECT_EQ(s[2].kind, Kind::Drag);
    EXPECT_EQ(s[2].values, (std::vector<float>{10, 20, 30, 40, 0.25f}));  // a quarter second unless said
    // This line ended in a carriage return and a line feed; the return must not stick to the last
    // number.
    EXPECT_EQ(s[3].values, (std::vector<float>{10, 20, 30, 40, 2}));
    EXPECT_EQ(s[4].kind, Kind::Back);
    EXPECT_EQ(s[5].kind, Kind::Type);
    EXPECT_EQ(s[5].text, "Zoé # pas un commentaire");  // the whole rest of the line
    EXPECT_EQ(s[6].kind, Kind::Key);
    EXPECT_EQ(s[6].text, "BackSpace");
    EXPECT_EQ(s[7].kind, Kind::Screenshot);
    EXPECT_EQ(s[7].text, "shots/a b.png");
    EXPECT_EQ(s[8].kind, Kind::Quit);
    EXPECT_EQ(s[8].line, 11);
}

// Editors that save UTF-8 with a byte-order mark put it before the first step.
TEST(ScriptParse, AByteOrderMarkBeforeTheFirstStepIsNoPartOfIt) {
    // If the mark were kept, the first script would start with an unknown step and the second with
    // a line that no longer begins with '#'.
    for (const char* first : {"wait 1\n", "# a comment\nwait 1\n"}) {
        SCOPED_TRACE(first);
        Script script;
        std::string error;
        ASSERT_TRUE(script.parse(std::string("\xEF\xBB\xBF") + first + "tap 1 2\n", &error)) << error;
        ASSERT_EQ(script.steps().size(), 2u);
        EXPECT_EQ(script.steps()[0].kind, Kind::Wait);
        EXPECT_EQ(script.steps()[1].kind, Kind::Tap);
    }
}

TEST(ScriptParse, EmptyScriptHasNoSteps) {
    Script script;
    std::string error;
    EXPECT_TRUE(script.parse("", &error));
    // The same Script is parsed again: a comment, an empty line and a line of blanks leave no step
    // and are no error.
    EXPECT_TRUE(script.parse("# nothing\n\n   \n", &error));
    EXPECT_TRUE(script.steps().empty());
}

TEST(ScriptParse, RefusesAMalformedStepWithItsLine) {
    struct Case {
        const char* step;
        const char* problem;  // part of the message
    } cases[] = {
        {"jump 3", "unknown step 'jump'"},
        {"Tap 1 2", "unknown step 'Tap'"},
        {"tap 10", "tap X Y"},
        {"tap 1 2 3", "tap X Y"},
        {"tap x 10", "'x' is not a number"},
        {"tap 10px 3", "'10px' is not a number"},
        {"tap nan 3", "'nan' is not a number"},
        {"wait", "wait SECONDS"},
        {"wait -1", "not negative"},
        {"wait inf", "'inf' is not a number"},
        {"drag 1 2 3", "drag X1 Y1 X2 Y2 [SECONDS]"},
        {"drag 1 2 3 4 0", "positive number of seconds"},
        {"wait 99999999999", "at most 3600 seconds"},
        {"wait 3600.5", "at most 3600 seconds"},
        {"drag 1 2 3 4 1e9", "at most 3600 seconds"},
        {"back now", "back"},
        {"quit 1", "quit"},
        {"type", "type needs a text"},
        {"type ", "type needs a text"},
        {"key Enter", "Return, BackSpace, Escape"},
        {"key", "Return, BackSpace, Escape"},
        {"key Return Escape", "Return, BackSpace, Escape"},
        {"screenshot", "ending in .png"},
        {"screenshot shot.jpg", "ending in .png"},
        {"until", "until SCREEN [SECONDS]"},
        {"until MainMenuScene 0", "until SCREEN [SECONDS]"},
        {"until MainMenuScene 4000", "until SCREEN [SECONDS]"},
        {"until MainMenuScene 5 6", "until SCREEN [SECONDS]"},
        {"until-text 5", "until-text SECONDS TEXT"},
        {"until-text soon Bonjour", "until-text SECONDS TEXT"},
        {"sleep", "sleep SECONDS"},
        {"sleep -1", "not negative"},
        {"sleep 4000", "at most 3600 seconds"},
        {"play-file 5", "play-file SECONDS FILE"},
        {"play-file soon steps.txt", "play-file SECONDS FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Script script;
        std::string error;
        EXPECT_FALSE(script.parse(std::string("# first\nwait 1\n\n") + c.step + "\nquit\n", &error));
        // Searching backwards from position 0 can only match at the start, so this tests that the
        // message begins with the line number.
        EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The valid "wait 1" before the bad line is dropped too: a script is taken whole or not at
        // all.
        EXPECT_TRUE(script.steps().empty());
    }
}

TEST(ScriptParse, LoadNamesTheFile) {
    sdltest::ScratchDir dir;
    Script script;
    std::string error;
    EXPECT_FALSE(script.load(dir.file("none.txt"), &error));
    EXPECT_NE(error.find("none.txt"), std::string::npos) << error;
    std::ofstream(dir.file("bad.txt")) << "wait 1\ntap 1\n";
    EXPECT_FALSE(script.load(dir.file("bad.txt"), &error));
    // Compared in full: the path comes first, then the line and the expected form of the step.
    EXPECT_EQ(error, dir.file("bad.txt") + ": line 2: wrong number of values, expected: tap X Y");
    std::ofstream(dir.file("good.txt")) << "wait 1\ntap 1 2\nwait 3600\n";
    // The object that refused the last file is used again, and a wait of exactly 3600 seconds is
    // still allowed, whereas 3600.5 is refused above.
    EXPECT_TRUE(script.load(dir.file("good.txt"), &error));
    EXPECT_EQ(script.steps().size(), 3u);
}

TEST(ScriptParse, OnlyARegularFileIsAScript) {
    // A folder, a FIFO nobody writes to and an endless device are refused like a
    // missing file, at once (neither waited on nor read without end).
    sdltest::ScratchDir dir;
    // Opening a FIFO for reading normally blocks until someone opens it for writing, so the kind
    // of file has to be known before such an open; otherwise this test would hang instead of
    // failing.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    for (const std::string& path : {dir.path(), dir.file("fifo"), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        Script script;
        std::string error;
        EXPECT_FALSE(script.load(path, &error));
        EXPECT_EQ(error, path + ": cannot read the script (not a regular file)");
    }
}

// ---- Playing ----

// A screen of its own: one button in the middle of the reference frame, a
// layer that records where touches go, a text field.
class Board : public engine::Layer {
  public:
    // The base class goes first and its failure ends the set-up. Button and field are then kept as
    // plain pointers to children that the layer's tree holds.
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        auto* up = engine::Sprite::create("GFX/red.png");
        auto* down = engine::Sprite::create("GFX/green.png");
        button = engine::MenuItemSprite::create(up, down, nullptr, this, engine::menuSelector(&Board::press));
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The fixture's reference frame has its origin at (88, 40) and scale 1, so 480 + 88 = 568
        // and 320 + 40 = 360.
        button->setPosition(568, 360);  // the reference point (480, 320)
        auto* menu = engine::Menu::create({button});
        // With the menu at the origin, the button's position is also its place on the scene.
        menu->setPosition(0, 0);
        addChild(menu);
        field = engine::TextField::create("Nom", "Thonburi", 24);
        field->setPosition(568, 600);
        addChild(field);
        return true;
    }
    void press(Ref*) { ++presses; }
    // Returning true claims the touch, so that its moves and its end are delivered to this layer
    // as well.
    bool touchBegan(engine::Touch* t) override { return seen.push_back(ref(t)), true; }
    void touchMoved(engine::Touch* t) override { seen.push_back(ref(t)); }
    void touchEnded(engine::Touch* t) override { seen.push_back(ref(t)); }

    // Converts back to the script's own coordinates, so tests can compare a touch directly with
    // the numbers they wrote.
    static Vec2 ref(engine::Touch* t) { return engine::Driver::designToReference(t->getLocation()); }

    engine::MenuItemSprite* button = nullptr;
    engine::TextField* field = nullptr;
    int presses = 0;
    std::vector<Vec2> seen;  // reference points of the touches the menu left
};

class ScriptPlay : public sdltest::SceneTest {
  protected:
    // The engine has to be up before a node is made. The scene holds the board, and show() runs it
    // and draws a first frame, so steps meet a running screen.
    void SetUp() override {
        SceneTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        board_ = engine::createAutoreleased<Board>();
        scene->addChild(board_);
        show(scene);
    }

    // Parses and plays; the error of either, or "".
    std::string play(const std::string& text) {
        Script script;
        std::string error;
        // The prefix keeps a parse error from passing for a playing error in tests that compare
        // the whole message.
        if (!script.parse(text, &error)) return "parse: " + error;
        if (!script.play(&error)) return error;
        return "";
    }

    // Not owned: valid while its scene lives, and set anew by each SetUp().
    Board* board_ = nullptr;
};

TEST_F(ScriptPlay, TapsReachTheButtonUnderThem) {
    // The button covers 460 to 500 by 310 to 330 in reference points, so (495, 325) is near its
    // corner and still hits, while 530 further down misses.
    EXPECT_EQ(play("tap 480 320\ntap 495 325\n"), "");
    EXPECT_EQ(board_->presses, 2);
    EXPECT_EQ(play("tap 530 320\ntap 100 100\n"), "");  // beside the button (40 x 20)
    EXPECT_EQ(board_->presses, 2);
    ASSERT_EQ(board_->seen.size(), 4u);  // down and up of the two taps the button did not take
    EXPECT_NEAR(board_->seen[0].x, 530, 0.01);
    EXPECT_NEAR(board_->seen[0].y, 320, 0.01);
}

TEST_F(ScriptPlay, TapsFollowTheReferenceFrameTheGameSets) {
    // Origin zero and scale 2 map (284, 180) to the design point (568, 360). A script that used
    // the fixture's frame regardless would miss the button.
    engine::Driver::setReferenceFrame({0, 0}, 2);  // the reference point (284, 180) is now the button
    EXPECT_EQ(play("tap 284 180\n"), "");
    EXPECT_EQ(board_->presses, 1);
}

TEST_F(ScriptPlay, DragGoesFromItsStartToItsEndOverItsTime) {
    double before = engine::Director::getInstance()->totalTime();
    EXPECT_EQ(play("drag 100 100 300 200 0.5\n"), "");
    // Half a second is about 30 frames at 60 a second; ten is a loose minimum that still rules out
    // a jump from start to end.
    ASSERT_GE(board_->seen.size(), 10u);  // down, a move each frame, up
    EXPECT_NEAR(board_->seen.front().x, 100, 0.01);
    EXPECT_NEAR(board_->seen.front().y, 100, 0.01);
    EXPECT_NEAR(board_->seen.back().x, 300, 0.01);
    EXPECT_NEAR(board_->seen.back().y, 200, 0.01);
    // The allowance is three frames of a sixtieth of a second.
    EXPECT_NEAR(engine::Director::getInstance()->totalTime() - before, 0.5, 0.05);
}

TEST_F(ScriptPlay, WaitRunsTheGameClock) {
    double before = engine::Director::getInstance()->totalTime();
    EXPECT_EQ(play("wait 2\nwait 0.5\n"), "");
    // The two waits add up to 2.5 seconds of game time, give or take one frame.
    EXPECT_NEAR(engine::Director::getInstance()->totalTime() - before, 2.5, 1.0 / 60);
}

TEST_F(ScriptPlay, UntilWaitsOnTheWallClockForAScreenOrATextAndFailsWithoutThem) {
    EXPECT_EQ(play("until-text 5 Nom\n"), "");  // the field's placeholder is a text on screen
    EXPECT_NE(Script::shownScreen().find("Board"), std::string::npos);  // the running scene's layer, by class
    const auto start = std::chrono::steady_clock::now();
    const double before = engine::Director::getInstance()->totalTime();
    // The screen does not change during the wait, so it makes no difference whether the expected
    // text is built before or after the play.
    EXPECT_EQ(play("until MainMenuScene 0.3\n"),
              "line 1: MainMenuScene not shown (still " + Script::shownScreen() + ")");
    EXPECT_EQ(play("# waiting\nuntil-text 0.3 Bonjour\n").rfind("line 2: no text 'Bonjour'", 0), 0u);
    EXPECT_EQ(play("sleep 0.3\n"), "");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Two failed waits and one sleep of 0.3 seconds each add up to 0.9.
    EXPECT_GE(wall, 0.9);
    EXPECT_GT(engine::Director::getInstance()->totalTime(), before);  // the game ran meanwhile
}

// Steps another program writes while the game runs: waited for, then played.
TEST_F(ScriptPlay, PlayFileWaitsForItsStepsThenPlaysThem) {
    const std::filesystem::path steps = std::filesystem::path(dir_.path()) / "answer.txt";
    std::thread writer([&] {
        // The delay lets the play start waiting before the file exists.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::filesystem::path draft = std::filesystem::path(dir_.path()) / "answer.draft";
        // The stream is a temporary, closed at the end of this statement, so the steps are fully
        // written before the rename. Renaming within one folder makes the file appear complete
        // under its final name, and the waiting script cannot read half of it.
        std::ofstream(draft) << "tap 480 320\ntap 480 320\n";
        std::filesystem::rename(draft, steps);
    });
    // An EXPECT, not an ASSERT: a failure must still reach the join below, because destroying a
    // thread that was not joined ends the whole program.
    EXPECT_EQ(play("play-file 5 " + steps.string() + "\ntap 480 320\n"), "");
    writer.join();
    // Two taps from the file and the one after it, so playing goes on in the outer script.
    EXPECT_EQ(board_->presses, 3);
    EXPECT_EQ(play("play-file 0.3 " + (std::filesystem::path(dir_.path()) / "never.txt").string() + "\n")
                  .rfind("line 1: no file", 0),
              0u);
    std::ofstream(std::filesystem::path(dir_.path()) / "bad.txt") << "tap\n";
    // An error in the played file is reported with that file's name and its own line number.
    EXPECT_NE(play("play-file 1 " + (std::filesystem::path(dir_.path()) / "bad.txt").string() + "\n")
                  .find("bad.txt: line 1"),
              std::string::npos);
}

TEST_F(ScriptPlay, TypeAndKeysGoToTheAttachedField) {
    // Typed text goes to the attached field, so the field has to be attached first.
    ASSERT_TRUE(board_->field->attachWithIME());
    // BackSpace removes the 2 and leaves "Zoé " with its blank. In the last step one blank
    // separates the word type from its text and the second belongs to the text, which gives the
    // two blanks in the result.
    EXPECT_EQ(play("type Zoé 2\nkey BackSpace\ntype  #1\n"), "");
    EXPECT_EQ(board_->field->getText(), "Zoé  #1");
    // Return detaches the field, and typing with no field attached is no error: the text is simply
    // dropped.
    EXPECT_EQ(play("key Return\ntype lost\n"), "");
    EXPECT_FALSE(board_->field->isAttached());
    EXPECT_EQ(board_->field->getText(), "Zoé  #1");
}

TEST_F(ScriptPlay, ScreenshotWritesTheFrameRelativeToTheCurrentFolder) {
    std::string here = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    std::string result = play("screenshot shot.png\n");
    // The old folder is restored before the result is checked, so a failed check cannot leave
    // later tests in the scratch folder.
    ASSERT_EQ(chdir(here.c_str()), 0);
    EXPECT_EQ(result, "");
    SDL_Surface* shot = IMG_Load(dir_.file("shot.png").c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1136);
    EXPECT_EQ(shot->h, 720);
    // IMG_Load hands the surface to the caller, who has to free it.
    SDL_FreeSurface(shot);
}

TEST_F(ScriptPlay, AScreenshotThatCannotBeWrittenFailsThePlay) {
    // A missing folder, a disk that is full (the picture's name leads to
    // /dev/full) and a FIFO nobody reads (refused at once, never waited on).
    std::filesystem::create_symlink("/dev/full", dir_.file("full.png"));
    ASSERT_EQ(::mkfifo(dir_.file("fifo.png").c_str(), 0600), 0);
    // The three fail at different points: the missing folder when the file is opened, /dev/full
    // only when data is written, and the FIFO because an ordinary open for writing would block
    // without a reader. Checking the open alone would therefore miss the full disk.
    for (const std::string& shot :
         {dir_.file("none/shot.png"), dir_.file("full.png"), dir_.file("fifo.png")}) {
        SCOPED_TRACE(shot);
        EXPECT_EQ(play("wait 1\nscreenshot " + shot + "\ntap 480 320\n"),
                  "line 2: cannot write the screenshot " + shot);
        EXPECT_EQ(board_->presses, 0);  // the steps after it are not played
    }
}

TEST_F(ScriptPlay, QuitEndsThePlay) {
    EXPECT_EQ(play("tap 480 320\nquit\ntap 480 320\n"), "");
    // The tap after quit is not played, and leaving it out is no error.
    EXPECT_EQ(board_->presses, 1);
}

TEST_F(ScriptPlay, AGameThatEndsItselfFailsThePlayWhenStepsAreLeft) {
    // The button ends the game, as the exit panel's "Oui" does.
    struct Case {
        // What matters is the step after the one that ended the game. With none left, or with quit
        // next, the play succeeds; any other step is reported by its own line, which is 3 in the
        // third case because a comment stands between.
        const char* script;
        const char* error;
    } cases[] = {
        {"wait 1\ntap 480 320\n", ""},
        {"tap 480 320\nquit\ntap 100 100\n", ""},
        {"tap 480 320\n# then\ntap 100 100\nquit\n", "line 3: not reached, the game ended at line 1"},
        {"tap 480 320\nscreenshot never.png\n", "line 2: not reached, the game ended at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();  // a fresh engine and board: the last case ended the game
        // Takes the place of Board::press, so presses stays at 0 here and says nothing about the
        // taps.
        board_->button->setCallback([](engine::Ref*) { engine::Director::getInstance()->end(); });
        EXPECT_EQ(play(c.script), c.error);
        // The menu takes the tap on the button, so an entry here could only come from the later
        // tap at (100, 100).
        EXPECT_TRUE(board_->seen.empty());  // nothing after the end was played
    }
}

TEST_F(ScriptPlay, AfterStepCanStopThePlay) {
    Script script;
    std::string error;
    ASSERT_TRUE(script.parse("tap 480 320\ntap 480 320\ntap 480 320\n", &error));
    int steps = 0;
    // The function is asked after each step and returns false the second time, when steps reaches
    // 2. The third tap is left out, yet play() returns true: being stopped this way is not a
    // failure.
    EXPECT_TRUE(script.play(&error, [&steps] { return ++steps < 2; }));
    EXPECT_EQ(board_->presses, 2);
}

}  // namespace
