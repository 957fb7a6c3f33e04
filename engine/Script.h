#pragma once
// Scripts of player steps, one a line, played through the driver:
//
//   # a comment (also after a step, except in `type`, which takes the whole rest of the line)
//   wait SECONDS                  (at most an hour)
//   tap X Y
//   drag X1 Y1 X2 Y2 [SECONDS]    (at most an hour)
//   back
//   type TEXT
//   key KEY    (Return, BackSpace, Delete, Escape, Space, Tab or a character, after any of Ctrl+ Shift+ Alt+)
//   screenshot FILE.png
//   until SCREEN [SECONDS]        run until the screen shown is SCREEN (its class, e.g. MainMenuScene)
//   until-text SECONDS TEXT       run until a text containing TEXT is on screen
//   sleep SECONDS                 run frames for SECONDS of wall clock (the partner's turn to act)
//   play-file SECONDS FILE        run frames until FILE exists (at most SECONDS), then play its steps
//   quit
//
// `until`, `until-text` and `sleep` follow the wall clock, not the game's: they
// run frames, a little apart; `until` fails the script when what it waits for
// has not shown after SECONDS (60 unless told, at most an hour). They are the
// steps that wait for another program, such as the partner of a connected duo.
// `play-file` waits the same way for steps that another program writes while
// the game runs (a program driving two games answers what each one drew);
// that program writes the file elsewhere and renames it into place, so that
// it appears whole.
//
// Points are in the 960 x 640 reference frame, origin bottom-left.
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ScriptStep {
    enum class Kind { Wait, Tap, Drag, Back, Type, Key, Screenshot, Until, UntilText, Sleep, PlayFile, Quit };
    Kind kind = Kind::Wait;
    int line = 0;               // 1-based line of the script
    std::vector<float> values;  // wait, until, sleep: seconds; tap: x y; drag: x1 y1 x2 y2 seconds
    std::string text;  // type: the text; key: the key name; screenshot, play-file: the file; until: what
};

class Script {
  public:
    // Reads a script. On a malformed step returns false with "line N: problem" in *error.
    bool parse(const std::string& text, std::string* error);
    // Reads the file (a regular file only); the error then names it:
    // "FILE: line N: problem" (or that it cannot be read, and why).
    bool load(const std::string& path, std::string* error);

    const std::vector<ScriptStep>& steps() const { return steps_; }

    // Plays the steps in order until the last one or `quit`. `afterStep` (may be
    // empty) runs after each step; it returns false to stop early. Returns false
    // with the reason in *error when a step fails (a screenshot cannot be
    // written), or when the game ended itself before a step other than `quit`
    // ("line N: not reached, the game ended at line M").
    bool play(std::string* error, const std::function<bool()>& afterStep = {}) const;
    // Plays one step. Returns false with *error when it fails.
    static bool playStep(const ScriptStep& step, std::string* error);
    // The class name of the screen shown (the running scene's first layer), "" when none.
    static std::string shownScreen();
    // Whether a label on screen shows `text` (any of them: a screen may keep a parked copy of
    // the same text), as `until-text` waits for it.
    static bool textShown(const std::string& text);

  private:
    std::vector<ScriptStep> steps_;
};

}  // namespace engine
