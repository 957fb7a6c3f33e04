/*
 * Gives each test a fresh engine on a known set of files. SetUp writes the content into a
 * directory of its own, points the file search at it, then hands the director the backend and the
 * design size. TearDown undoes this in the opposite direction: the director is purged first, and
 * the files go last. A fixture that overrides SetUp has to call this one before it touches the
 * engine. A test builds a scene, starts it with run() and then moves time on by frames through
 * Driver.
 */
#pragma once
// A headless engine for tests: a temporary content folder with small pictures,
// a font file and sounds, the null backend, and a clean director per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Driver.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NullBackend.h"
#include "engine/Ref.h"

namespace enginetest {

// A file that starts like a PNG of the given size (enough for the null backend).
inline void writePngHeader(const std::filesystem::path& path, int w, int h) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.write(reinterpret_cast<const char*>(sig), 8);
    const unsigned char ihdr[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    out.write(reinterpret_cast<const char*>(ihdr), 8);
    // Width, then height, as 32-bit numbers with the high byte first: 40 is written as 0, 0, 0,
    // 40. The data stops there, without the rest of the header or any pixels.
    for (int v : {w, h}) {
        unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(b), 4);
    }
}

inline void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream is closed at the end of this statement, so the content is on disk when
    // the function returns.
    std::ofstream(path, std::ios::binary) << content;
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("zorm-engine-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a directory of the same name.
        std::filesystem::remove_all(dir_);
        writePngHeader(dir_ / "GFX/box.png", 40, 20);
        writePngHeader(dir_ / "GFX/bt_ok_up.png", 100, 50);
        writePngHeader(dir_ / "GFX/bt_ok_dw.png", 100, 50);
        writePngHeader(dir_ / "GFX/sheet.png", 64, 64);
        writeFile(dir_ / "fonts/Thonburi.ttf", "font");
        writeFile(dir_ / "Sounds/click.wav", "RIFF");
        // Two frames side by side on the 64 x 64 sheet: a.png spans x from 0 to 32, b.png from 32
        // to 48.
        writeFile(dir_ / "GFX/sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict><key>frame</key><string>{{0,0},{32,16}}</string><key>rotated</key><false/></dict>
    <key>b.png</key><dict><key>frame</key><string>{{32,0},{16,16}}</string><key>rotated</key><false/></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
        engine::FileUtils::getInstance()->setSearchPaths({dir_.string()});
        engine::Director* d = engine::Director::getInstance();
        // The director gets a pointer to a member of the fixture, so it must be purged before the
        // fixture is destroyed.
        d->setBackend(&backend_);
        d->setDesignResolutionSize(1136, 720, engine::ResolutionPolicy::NoBorder);
        engine::Driver::setReferenceFrame({88, 40}, 1);
        engine::clearMissingContent();
        engine::Audio::getInstance()->clearPlayed();
        liveBefore_ = engine::Ref::liveCount();
    }

    void TearDown() override {
        engine::Director::purge();
        engine::AutoreleasePool::instance().drain();
        std::filesystem::remove_all(dir_);
    }

    // Runs the scene until it is the running one.
    void run(engine::Scene* scene) {
        engine::Director::getInstance()->runWithScene(scene);
        engine::Driver::frames(1);
    }

    std::filesystem::path dir_;
    engine::NullBackend backend_;
    long liveBefore_ = 0;
};

}  // namespace enginetest
