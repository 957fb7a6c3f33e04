/*
 * Turns calls the game makes on its host into HostCall values and hands them to a recorder
 * callback. An override that returns nothing goes through call(), the two analytics events through
 * took() and the other queries through query(). These last two record first, then consult the
 * optional answer function and differ only in their fallback. HostRecording owns one such host and
 * swaps it in through bridge::installHost. Whatever the recorder and answer functions capture must
 * therefore outlive the recording.
 */
#pragma once
// The test host: records every call the game makes of its host (all but the
// per-frame service), in order, and answers each query with what the test's
// answer function returns for it; without an answer, a query answers as a
// host without that service would (bridge::SkippingHost).
//
// Installed for the life of a HostRecording, which gives the previous host back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/Host.h"

namespace testhost {

// One argument of a recorded call: a text or a number (booleans are 0 and 1).
struct HostArg {
    bool isText = false;
    std::string text;
    int number = 0;
    // These constructors are deliberately not explicit: the overrides below pass brace lists such
    // as {key, newPlayer}, and each element converts to a HostArg by itself.
    HostArg(const std::string& s) : isText(true), text(s) {}
    // Needed beside the std::string overload: without it a string literal would convert to bool,
    // as a pointer, and be recorded as 1.
    HostArg(const char* s) : isText(true), text(s) {}
    HostArg(int n) : number(n) {}
    HostArg(bool b) : number(b ? 1 : 0) {}
    std::string shown() const { return isText ? text : std::to_string(number); }
};

struct HostCall {
    std::string method;
    std::vector<HostArg> args;
    // "method(arg,arg)".
    std::string shown() const {
        // The comma goes before every argument but the first, so {1, 2, 0} gives
        // "stageEnded(1,2,0)" and an empty list gives "initAchievement()". Texts go in unquoted,
        // so a comma inside one looks like a separator; compare args itself where that matters.
        std::string out = method + "(";
        for (size_t i = 0; i < args.size(); ++i) out += (i ? "," : "") + args[i].shown();
        return out + ")";
    }
};

class TestHost : public bridge::Host {
  public:
    // What a query answers; nothing: the SkippingHost's answer.
    using Answer = std::function<std::optional<int>(const std::string& method)>;
    using Recorder = std::function<void(const HostCall&)>;

    // Both functions may be empty: call() skips an empty recorder, and query() and took() use
    // their fallback when there is no answer function.
    TestHost(Recorder recorder, Answer answer = {})
        : record_(std::move(recorder)), answer_(std::move(answer)) {}

    void initWithKey(const std::string& key, bool newPlayer) override {
        call("initWithKey", {key, newPlayer});
    }
    void stageStarted(const std::string& tag) override { call("stageStarted", {tag}); }
    void askBLUDiff(const std::string& tag) override { call("askBLUDiff", {tag}); }
    // The fallback is computed by the SkippingHost member before query() runs, whether or not the
    // test's answer replaces it. The query itself is recorded too, so a test comparing the whole
    // list of calls will find "getBLUDiff()" in it.
    int getBLUDiff() override { return query("getBLUDiff", {}, skipping_.getBLUDiff()); }
    void stageEnded(int result, int how, int helped) override { call("stageEnded", {result, how, helped}); }

    bool flurryLogEvent(const std::string& name) override { return took("flurryLogEvent", {name}); }
    bool xitiLogEvent(const std::string& name) override { return took("xitiLogEvent", {name}); }
    void callMediaURL(const std::string& url) override { call("callMediaURL", {url}); }

    void initAchievement() override { call("initAchievement", {}); }
    void openAchievement() override { call("openAchievement", {}); }
    void submitAchievement(const std::string& id) override { call("submitAchievement", {id}); }
    bool achievementsAvailable() override {
        return query("achievementsAvailable", {}, skipping_.achievementsAvailable()) != 0;
    }
    void endAchievements() override { call("endAchievements", {}); }

    void openURL(const std::string& url) override { call("openURL", {url}); }
    void openEmail(const std::string& to, const std::string& subject, const std::string& body) override {
        call("openEmail", {to, subject, body});
    }
    bool canSendEmail() override { return query("canSendEmail", {}, skipping_.canSendEmail()) != 0; }
    void noEmailNSAlert(const std::string& title, const std::string& text, const std::string& ok) override {
        call("noEmailNSAlert", {title, text, ok});
    }
    void endShare() override { call("endShare", {}); }
    // The fallback here is a plain 0 rather than a call on skipping_, so a test must answer
    // "canShareSheet" with a nonzero value to reach shareSheet().
    bool canShareSheet() override { return query("canShareSheet", {}, 0) != 0; }
    void shareSheet(const std::string& title, const std::string& text, const std::string& url) override {
        call("shareSheet", {title, text, url});
    }

    void initNewSession() override { call("initNewSession", {}); }
    void connectToDevice() override { call("connectToDevice", {}); }
    void disconnectDevice() override { call("disconnectDevice", {}); }
    void endSession() override { call("endSession", {}); }
    bool isConnected() override { return query("isConnected", {}, skipping_.isConnected()) != 0; }
    void sendUserInfo(const std::string& name, int avatar) override { call("sendUserInfo", {name, avatar}); }
    // The array parameter is only a pointer, so its elements are listed one by one, and the caller
    // must supply seven readable ints.
    void sendGameInfo(const int v[7]) override {
        call("sendGameInfo", {v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    }
    void sendRoundLength(int length, bool final) override { call("sendRoundLength", {length, final}); }
    void readyGoNext() override { call("readyGoNext", {}); }
    void sendChiffresData(int hundreds, int tens, int units, const int n[6]) override {
        call("sendChiffresData", {hundreds, tens, units, n[0], n[1], n[2], n[3], n[4], n[5]});
    }
    void sendChiffresBestResult(int value, const std::string& calculation) override {
        call("sendChiffresBestResult", {value, calculation});
    }
    void sendChiffresUserResult(int value) override { call("sendChiffresUserResult", {value}); }
    void sendLetter(const std::string& letter, int kind) override { call("sendLetter", {letter, kind}); }
    void sendLongestWord(const std::string& word) override { call("sendLongestWord", {word}); }
    void sendUserWord(const std::string& word, bool valid) override { call("sendUserWord", {word, valid}); }
    void sendAnswer(bool yes) override { call("sendAnswer", {yes}); }

    // Left out of the record so that the calls a test compares do not depend on how many frames
    // ran.
    void serviceFrame(float) override {}

  private:
    void call(const char* method, std::vector<HostArg> args) {
        if (record_) record_(HostCall{method, std::move(args)});
    }
    // A call the host takes (the analytics services answer whether they did).
    bool took(const char* method, std::vector<HostArg> args) {
        // Recorded even when the answer then refuses the event. No answer function, or one
        // returning nullopt, means the event was taken (true); only an explicit 0 gives false.
        call(method, std::move(args));
        return answer_ ? answer_(method).value_or(1) != 0 : true;
    }
    int query(const char* method, std::vector<HostArg> args, int otherwise) {
        call(method, std::move(args));
        // An empty function and a nullopt both lead to `otherwise`, so a test can answer one
        // method and leave the rest alone. A given 0 is a real answer and does not fall back.
        std::optional<int> given = answer_ ? answer_(method) : std::nullopt;
        return given.value_or(otherwise);
    }

    Recorder record_;
    Answer answer_;
    bridge::SkippingHost skipping_;
};

// A test host installed while it lives.
class HostRecording {
  public:
    HostRecording(TestHost::Recorder recorder, TestHost::Answer answer = {})
        : host_(std::move(recorder), std::move(answer)), previous_(bridge::installHost(&host_)) {}
    // Runs before host_ is destroyed, so the installed pointer does not dangle. Nested recordings
    // must end in reverse order, or an ended one could be put back as the host.
    ~HostRecording() { bridge::installHost(previous_); }
    HostRecording(const HostRecording&) = delete;
    HostRecording& operator=(const HostRecording&) = delete;

  private:
    // Must stay declared before previous_: members are built in declaration order, and previous_'s
    // initializer installs the address of host_. That registered address is also why copying is
    // deleted.
    TestHost host_;
    bridge::Host* previous_;
};

}  // namespace testhost
