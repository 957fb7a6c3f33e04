#pragma once
// What the screen test fixtures share, beside GameHarness.h: the screen frame
// of the offscreen device, the host's calls recorded, buttons found by their
// picture, a numbers draw scripted, the taps on a numbers board, and script
// steps played.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestHost.h"
#include "core/Button.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/Script.h"
#include "numbers/NumberDraw.h"

namespace screenfixtures {

// The design size with the no-border policy, 60 frames a second, and the
// driver's taps in the reference frame the game computes for the device.
inline void setUpScreen(Singleton* game) {
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(1136, 720, engine::ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60);
    game->initDeviceResolutionSettings();
    engine::Driver::setReferenceFrame(game->getRefOriginPos(), game->getRefOriginScale());
}

// Every host call goes to `calls` as "method(arg,arg)" (testhost::TestHost);
// `answer` gives what a query returns (by default what a host without that
// service answers). Undone by stopRecordingHostCalls().
inline std::unique_ptr<testhost::HostRecording> gHostRecording;

inline void recordHostCalls(std::vector<std::string>& calls, testhost::TestHost::Answer answer = {}) {
    gHostRecording.reset();
    gHostRecording = std::make_unique<testhost::HostRecording>(
        [&calls](const testhost::HostCall& call) { calls.push_back(call.shown()); }, std::move(answer));
}

inline void stopRecordingHostCalls() {
    gHostRecording.reset();
}

// The recorded calls of that method, taken out of `calls` ("stageEnded(1,2,0)").
inline std::vector<std::string> takeHostCalls(std::vector<std::string>& calls, const std::string& method) {
    std::vector<std::string> out, rest;
    for (const std::string& c : calls) (c.rfind(method + "(", 0) == 0 ? out : rest).push_back(c);
    calls = rest;
    return out;
}

// The button whose pictures have this base name ("GFX/COMMON/bt_menu" or a sheet frame "bt_training").
inline Button* findButton(const std::string& base) {
    for (engine::Node* n :
         engine::Driver::findAll([](engine::Node* n) { return dynamic_cast<Button*>(n); })) {
        auto* b = static_cast<Button*>(n);
        if (b->getButtonItem() && b->getButtonItem()->getBaseName() == base) return b;
    }
    return nullptr;
}

inline bool buttonEnabled(Button* b) {
    return b && b->getButtonItem()->isEnabled();
}

// Plays script steps ("type 75x7", "key Return", "wait 1"), as `zorm --script` does.
inline void playScript(const std::string& steps) {
    engine::Script script;
    std::string error;
    ASSERT_TRUE(script.parse(steps, &error)) << error;
    ASSERT_TRUE(script.play(&error)) << error;
}

// The numbers rand() must hand out for a numbers round to draw these plates
// (in this order) and this target.
inline std::deque<int> numbersDrawScript(const std::array<int, 6>& plates, int target) {
    std::deque<int> script;
    std::array<bool, 24> taken{};
    for (int value : plates) {
        for (size_t i = 0; i < NumberDraw::kPlates.size(); ++i) {
            if (!taken[i] && NumberDraw::kPlates[i] == value) {
                taken[i] = true;
                script.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    const int h = target / 100, t = target / 10 % 10, u = target % 10;
    script.push_back(h - 1);
    script.push_back(t);
    script.push_back(h == 1 && t == 0 ? u - 1 : u);
    return script;
}

// Taps on a numbers round's board, in the reference frame: the k-th plate,
// the times sign, the round's validate button.
inline void tapNumbersTile(int k) {
    static constexpr float x[6] = {68, 234, 404, 572, 734, 894};
    engine::Driver::tap(x[k], 508);
}
inline void tapNumbersTimes() {
    engine::Driver::tap(894, 168);
}
inline void tapNumbersValidate() {
    engine::Driver::tap(704, 32);
}

}  // namespace screenfixtures
