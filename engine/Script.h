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
//   quit
//
// Points are in the 960 x 640 reference frame, origin bottom-left.
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct ScriptStep {
    enum class Kind { Wait, Tap, Drag, Back, Type, Key, Screenshot, Quit };
    Kind kind = Kind::Wait;
    int line = 0;               // 1-based line of the script
    std::vector<float> values;  // wait: seconds; tap: x y; drag: x1 y1 x2 y2 seconds
    std::string text;           // type: the text; key: the key name; screenshot: the file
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

  private:
    std::vector<ScriptStep> steps_;
};

}  // namespace engine
