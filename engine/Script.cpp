/*
 * Turns a text of one step per line into a list of ScriptStep and plays that list against the
 * running game. load reads the file and hands it to parse, which sends each line through
 * parseLine; play then walks the list and gives each step to playStep, which drives the game
 * through Driver. Number and range checks happen while parsing, so playStep indexes values without
 * looking at their count. Steps that wait for a screen, a text or a file share runUntil, which
 * keeps frames running until a condition holds or time is up.
 */
#include "engine/Script.h"

#include <cxxabi.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string_view>
#include <thread>
#include <typeinfo>

#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/FileUtils.h"
#include "engine/Keyboard.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/NumberText.h"

namespace engine {
namespace {

// A wait or a drag lasts at most this long: a longer one is a typing slip,
// never a session anybody means to play.
constexpr float kMaxSeconds = 3600;
// A script is a page of steps; a file beyond this is not one.
constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// parseFloatText accepts words such as "inf" and "nan", so isfinite turns them away here. A NaN
// would otherwise pass range checks like seconds <= 0 or seconds > kMaxSeconds, since every such
// comparison with it is false.
bool toNumber(const std::string& word, float* out) {
    return parseFloatText(word, out) && std::isfinite(*out);
}

bool endsWithPng(const std::string& name) {
    // Five characters at least: ".png" alone has no name before the ending.
    if (name.size() < 5) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

struct Shape {
    const char* name;
    ScriptStep::Kind kind;
    size_t minNumbers, maxNumbers;
    const char* usage;
};

// Steps whose arguments are all numbers. Drag takes four or five because its duration may be left
// out; parseLine fills it in.
const Shape kNumeric[] = {
    {"wait", ScriptStep::Kind::Wait, 1, 1, "wait SECONDS"},
    {"tap", ScriptStep::Kind::Tap, 2, 2, "tap X Y"},
    {"drag", ScriptStep::Kind::Drag, 4, 5, "drag X1 Y1 X2 Y2 [SECONDS]"},
    {"back", ScriptStep::Kind::Back, 0, 0, "back"},
    {"sleep", ScriptStep::Kind::Sleep, 1, 1, "sleep SECONDS"},
    {"quit", ScriptStep::Kind::Quit, 0, 0, "quit"},
};

// One line into a step; false with the problem in *error.
bool parseLine(const std::string& line, ScriptStep* step, std::string* error) {
    // Trimming the whole line first means that blanks at its end never reach a step's text. The
    // name ends at a blank or a '#', so "back#now" is still the step "back".
    std::string body = trim(line);
    size_t nameEnd = 0;
    while (nameEnd < body.size() && !isBlank(body[nameEnd]) && body[nameEnd] != '#') ++nameEnd;
    std::string name = body.substr(0, nameEnd);
    std::string rest = body.substr(nameEnd);

    // Handled before comments are cut off, so a '#' belongs to the text: "type a #1" types "a #1".
    // With two blanks after the name, the second one is typed.
    if (name == "type") {
        // The text is the rest of the line after one blank, as it stands.
        if (rest.size() < 2 || !isBlank(rest[0])) {
            *error = "type needs a text: type TEXT";
            return false;
        }
        step->kind = ScriptStep::Kind::Type;
        step->text = rest.substr(1);
        return true;
    }

    // until-text SECONDS TEXT, play-file SECONDS FILE: what follows the seconds is the rest of the line.
    struct WaitShape {
        const char* name;
        ScriptStep::Kind kind;
        const char* usage;
    };
    static constexpr WaitShape kWaits[] = {
        {"until-text", ScriptStep::Kind::UntilText, "a text: until-text SECONDS TEXT"},
        {"play-file", ScriptStep::Kind::PlayFile, "a file: play-file SECONDS FILE"},
    };
    // Also ahead of the comment cut: "until-text 5 Level #2" splits at the first blank into 5
    // seconds and the text "Level #2". Blanks inside the text stay, those around it go.
    for (const WaitShape& shape : kWaits) {
        if (name != shape.name) continue;
        std::string body2 = trim(rest);
        size_t end = 0;
        while (end < body2.size() && !isBlank(body2[end])) ++end;
        float seconds = 0;
        std::string text = trim(body2.substr(end));
        if (!toNumber(body2.substr(0, end), &seconds) || seconds <= 0 || seconds > kMaxSeconds ||
            text.empty()) {
            *error = std::string(shape.name) + " takes a positive number of seconds and " + shape.usage;
            return false;
        }
        step->kind = shape.kind;
        step->values.push_back(seconds);
        step->text = text;
        return true;
    }

    // For the steps below, a '#' starts a comment: "tap 10 20 # door" leaves the two words 10 and
    // 20.
    size_t hash = rest.find('#');
    if (hash != std::string::npos) rest.resize(hash);
    std::vector<std::string> args = words(rest);

    if (name == "key") {
        // With null outputs the name is only tested; the step keeps the text itself, and playStep
        // passes it to Driver::key.
        if (args.size() != 1 || !parseKeyName(args[0], nullptr, nullptr)) {
            *error =
                "key takes Return, BackSpace, Escape, Delete, Space, Tab or a character, "
                "after any of Ctrl+, Shift+, Alt+";
            return false;
        }
        step->kind = ScriptStep::Kind::Key;
        step->text = args[0];
        return true;
    }
    if (name == "until") {
        // Stays at 60 when only the screen is given.
        float seconds = 60;
        if (args.empty() || args.size() > 2 ||
            (args.size() == 2 && (!toNumber(args[1], &seconds) || seconds <= 0 || seconds > kMaxSeconds))) {
            *error = "until takes a screen and a positive number of seconds: until SCREEN [SECONDS]";
            return false;
        }
        step->kind = ScriptStep::Kind::Until;
        step->text = args[0];
        step->values.push_back(seconds);
        return true;
    }
    if (name == "screenshot") {
        // Taken from the rest of the line and not from args, so a file name may contain blanks.
        std::string file = trim(rest);
        if (file.empty() || !endsWithPng(file)) {
            *error = "screenshot takes a file name ending in .png: screenshot FILE.png";
            return false;
        }
        step->kind = ScriptStep::Kind::Screenshot;
        step->text = file;
        return true;
    }
    for (const Shape& shape : kNumeric) {
        if (name != shape.name) continue;
        if (args.size() < shape.minNumbers || args.size() > shape.maxNumbers) {
            *error = std::string("wrong number of values, expected: ") + shape.usage;
            return false;
        }
        step->kind = shape.kind;
        for (const std::string& a : args) {
            float v = 0;
            if (!toNumber(a, &v)) {
                *error = "'" + a + "' is not a number (" + shape.usage + ")";
                return false;
            }
            step->values.push_back(v);
        }
        // Zero is allowed for wait and sleep, unlike for a drag, which needs a duration above
        // zero.
        if ((shape.kind == ScriptStep::Kind::Wait || shape.kind == ScriptStep::Kind::Sleep) &&
            step->values[0] < 0) {
            *error = std::string(shape.name) + " takes a number of seconds that is not negative";
            return false;
        }
        if (shape.kind == ScriptStep::Kind::Drag) {
            // After this a drag always has five values, which playStep relies on, and the last one
            // is its duration. That is why the limit below can test values.back() for wait, sleep
            // and drag alike.
            if (step->values.size() == 4) step->values.push_back(0.25f);
            if (step->values[4] <= 0) {
                *error = "a drag lasts a positive number of seconds";
                return false;
            }
        }
        if ((shape.kind == ScriptStep::Kind::Wait || shape.kind == ScriptStep::Kind::Drag ||
             shape.kind == ScriptStep::Kind::Sleep) &&
            step->values.back() > kMaxSeconds) {
            *error = std::string(shape.name) + " lasts at most 3600 seconds (one hour)";
            return false;
        }
        return true;
    }
    *error = "unknown step '" + name +
             "' (wait, tap, drag, back, type, key, screenshot, until, until-text, sleep, play-file, quit)";
    return false;
}

}  // namespace

// All or nothing: the old steps are dropped at once, and the first bad line empties the list
// again, so a failed parse leaves no half script to play. Blank and comment lines still count in
// the numbering, which keeps error messages in step with an editor. A text without steps parses
// successfully.
bool Script::parse(const std::string& text, std::string* error) {
    steps_.clear();
    // A byte-order mark, as some editors write at the start of a UTF-8 file, is no step.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.rfind(kByteOrderMark, 0) == 0 ? text.substr(kByteOrderMark.size()) : text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Files with CRLF line ends leave a '\r' that isBlank does not know; left in place it
        // would become part of a typed text or a file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string body = trim(line);
        if (body.empty() || body[0] == '#') continue;
        ScriptStep step;
        step.line = number;
        std::string problem;
        if (!parseLine(line, &step, &problem)) {
            steps_.clear();
            if (error) *error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        steps_.push_back(std::move(step));
    }
    return true;
}

bool Script::load(const std::string& path, std::string* error) {
    // Only a regular file is a script: a folder, a FIFO or a device (/dev/zero)
    // is refused like a missing file, never waited on or read without end.
    FileRead file = readRegularFile(path, kMaxScriptBytes);
    if (!file.ok()) {
        if (error) *error = path + ": cannot read the script (" + file.reason + ")";
        return false;
    }
    std::string problem;
    if (!parse(file.data, &problem)) {
        if (error) *error = path + ": " + problem;
        return false;
    }
    return true;
}

// True when at least one Label contains the text as a part of its string, case included, and
// Driver counts that label as on screen.
bool Script::textShown(const std::string& text) {
    return !Driver::findAll([&](Node* n) {
                auto* l = dynamic_cast<Label*>(n);
                return l && l->getString().find(text) != std::string::npos && Driver::isOnScreen(n);
            }).empty();
}

// The screen's name is the C++ class name of the scene's first child that is a Layer, namespace
// included, and "until" must match it exactly. typeid on the dereferenced pointer gives the
// object's real class, not Node.
std::string Script::shownScreen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return "";
    for (Node* child : scene->getChildren()) {
        if (!dynamic_cast<Layer*>(child)) continue;
        int status = 0;
        // __cxa_demangle returns a buffer from malloc, so it is released with free and not delete.
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(*child).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && name ? name.get() : typeid(*child).name();
    }
    return "";
}

namespace {

// Frames, a little apart on the wall clock, until `shown` holds; false after `seconds`.
bool runUntil(const std::function<bool()>& shown, float seconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
    // The condition is tested before the deadline, so one that already holds succeeds without
    // running a frame, and one that comes true in the last frame still counts. An ended game stops
    // the wait as a failure, since no further frame could change the answer.
    while (!shown()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (Director::getInstance()->isEnded()) return false;
        Driver::frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

// Expects a step made by parseLine, with the values its kind needs. It returns false with a
// message only for steps that can fail; error may be null.
bool Script::playStep(const ScriptStep& s, std::string* error) {
    switch (s.kind) {
        case ScriptStep::Kind::Wait:
            Driver::wait(s.values[0]);
            break;
        case ScriptStep::Kind::Tap:
            Driver::tap(s.values[0], s.values[1]);
            break;
        case ScriptStep::Kind::Drag:
            Driver::drag(s.values[0], s.values[1], s.values[2], s.values[3], s.values[4]);
            break;
        case ScriptStep::Kind::Back:
            Driver::back();
            break;
        case ScriptStep::Kind::Type:
            Driver::type(s.text);
            break;
        case ScriptStep::Kind::Key:
            Driver::key(s.text);
            break;
        case ScriptStep::Kind::Screenshot:
            if (!Driver::screenshot(s.text)) {
                if (error)
                    *error = "line " + std::to_string(s.line) + ": cannot write the screenshot " + s.text;
                return false;
            }
            break;
        case ScriptStep::Kind::Until:
            if (!runUntil([&] { return shownScreen() == s.text; }, s.values[0])) {
                if (error)
                    *error = "line " + std::to_string(s.line) + ": " + s.text + " not shown (still " +
                             shownScreen() + ")";
                return false;
            }
            break;
        case ScriptStep::Kind::UntilText:
            if (!runUntil([&] { return textShown(s.text); }, s.values[0])) {
                if (error)
                    *error =
                        "line " + std::to_string(s.line) + ": no text '" + s.text + "' on " + shownScreen();
                return false;
            }
            break;
        case ScriptStep::Kind::Sleep:
            // The condition never holds, so frames run for the full time or until the game ends.
            // Running out of time is the normal end here, hence the ignored result.
            runUntil([] { return false; }, s.values[0]);
            break;
        case ScriptStep::Kind::PlayFile: {
            std::error_code ec;
            // The overload with an error_code reports trouble as false where the other would
            // throw, so the wait simply goes on.
            if (!runUntil([&] { return std::filesystem::is_regular_file(s.text, ec); }, s.values[0])) {
                if (error) *error = "line " + std::to_string(s.line) + ": no file " + s.text + " came";
                return false;
            }
            Script steps;
            std::string problem;
            if (!steps.load(s.text, &problem) || !steps.play(&problem)) {
                if (error) *error = "line " + std::to_string(s.line) + ": " + problem;
                return false;
            }
            break;
        }
        case ScriptStep::Kind::Quit:
            break;
    }
    return true;
}

// Plays steps in order until one fails, a quit is reached, the game ends or afterStep returns
// false. Stopping through afterStep counts as success, and it is not called for a quit or once the
// game has ended.
bool Script::play(std::string* error, const std::function<bool()>& afterStep) const {
    for (size_t i = 0; i < steps_.size(); ++i) {
        const ScriptStep& step = steps_[i];
        if (step.kind == ScriptStep::Kind::Quit) return true;
        if (!playStep(step, error)) return false;
        // The game may end itself (its exit panel): the steps after that one
        // were never played, which fails the run unless the next one was to quit.
        if (Director::getInstance()->isEnded()) {
            // If the game ends during step 3 of 5, the run passes only when step 4 is a quit; if
            // it ends during step 5, nothing was left to play and the run passes.
            if (i + 1 == steps_.size() || steps_[i + 1].kind == ScriptStep::Kind::Quit) return true;
            if (error)
                *error = "line " + std::to_string(steps_[i + 1].line) +
                         ": not reached, the game ended at line " + std::to_string(step.line);
            return false;
        }
        if (afterStep && !afterStep()) return true;
    }
    return true;
}

}  // namespace engine
