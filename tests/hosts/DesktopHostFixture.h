#pragma once
// The game on the offscreen backend with the desktop host installed, as the
// desktop program runs it, and a fake opener first on PATH: a script named
// like the desktop's opener that writes each argument it gets on a line of its
// log and exits with the status the test chose. The real opener is never run:
// PATH holds only the fake's folder. A desktop session is pretended
// (DISPLAY=:99, nothing connects to it) unless the test takes it away.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../menu/MenuFixture.h"
#include "app/desktop/host/DesktopHost.h"
#include "bridge/BridgeSettings.h"
#include "bridge/Host.h"
#include "bridge/HostNotices.h"

namespace desktoptest {

namespace fs = std::filesystem;

class DesktopHostTest : public menutest::MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The desktop host in place of the recording one.
        screenfixtures::stopRecordingHostCalls();
        for (const char* name : {"PATH", "DISPLAY", "WAYLAND_DISPLAY", "ZORM_ANALYTICS_LOG",
                                 "ZORM_WEB_ADDRESS", "ZORM_NEWSLETTER_ADDRESS"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        openerDir_ = dir_ / "bin";
        fs::create_directories(openerDir_);
        openerLog_ = dir_ / "opener.log";
        setenv("PATH", openerDir_.c_str(), 1);
        setenv("DISPLAY", ":99", 1);
        unsetenv("WAYLAND_DISPLAY");
        // The maker's addresses, as a deployment sets them (the share screen offers them only then).
        setenv("ZORM_WEB_ADDRESS", "www.zorm.example.fr", 1);
        setenv("ZORM_NEWSLETTER_ADDRESS", "lettre@zorm.example.fr", 1);
        bridge::reloadBridgeSettings();
        writeOpener(0);
        host_ = std::make_unique<bridge::DesktopHost>();
        bridge::installHost(host_.get());
        AppDelegate::scheduleHostFrames();  // as the start does
    }

    void TearDown() override {
        bridge::installHost(nullptr);
        host_.reset();
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        bridge::reloadBridgeSettings();
        MenuTest::TearDown();
    }

    // The fake opener: logs its arguments, then exits with `status`.
    void writeOpener(int status) {
        const fs::path script = openerDir_ / "xdg-open";
        std::ofstream out(script);
        out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << openerLog_.string()
            << "'; done\n"
            << "exit " << status << "\n";
        out.close();
        fs::permissions(script, fs::perms::owner_all);
    }
    void removeOpener() { fs::remove(openerDir_ / "xdg-open"); }

    // The arguments the opener got, one a line, in order.
    std::vector<std::string> openerCalls() {
        std::vector<std::string> lines;
        std::ifstream in(openerLog_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Frames (and real time, for the opener's process) until the opener has
    // answered `count` times in all and the host has heard each answer.
    void waitForOpener(size_t count) {
        for (int i = 0; i < 400 && openerCalls().size() < count; ++i) {
            engine::Driver::frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The process has written its line; its exit follows at once.
        for (int i = 0; i < 20; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine::Driver::frames(1);
        }
    }

    // The message over the screen, if one is up.
    static engine::Node* message() {
        std::vector<engine::Node*> found = engine::Driver::findAll(
            [](engine::Node* n) { return n->getName() == hostnotices::kMessageName; });
        return found.empty() ? nullptr : found.front();
    }
    // The message's button (the same picture as the screen's validate buttons, found inside it).
    static void closeMessage() {
        engine::Driver::tap(480, 150);
        engine::Driver::frames(1);
    }

    // The game stops and starts again on the same data folder: a new context,
    // director and store (read back from disk), the desktop host made anew.
    void restart() {
        bridge::installHost(nullptr);
        host_.reset();
        newRun();
        screenfixtures::setUpScreen(context());
        host_ = std::make_unique<bridge::DesktopHost>();
        bridge::installHost(host_.get());
        AppDelegate::scheduleHostFrames();
    }

    std::unique_ptr<bridge::DesktopHost> host_;
    fs::path openerDir_, openerLog_;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace desktoptest
