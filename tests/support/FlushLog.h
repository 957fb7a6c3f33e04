#pragma once
// What each write of the shared store put on disk, for a few keys: a kill can
// stop the game after any write, so a step that changes several keys that
// belong together must never write part of them.
//
//     FlushLog log({"currentSoloGame_p1", "currentSoloMyScore_p1"});
//     ... the step ...
//     EXPECT_TRUE(log.eachWriteIs(before, log.now()));
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UserDefault.h"

namespace gametest {

class FlushLog {
  public:
    explicit FlushLog(std::vector<std::string> keys) : keys_(std::move(keys)) {
        before_ = read(*engine::UserDefault::getInstance());
        engine::UserDefault::setFlushObserver(
            [this](const engine::UserDefault& store) { writes_.push_back(read(store)); });
    }
    ~FlushLog() { engine::UserDefault::setFlushObserver(nullptr); }
    FlushLog(const FlushLog&) = delete;
    FlushLog& operator=(const FlushLog&) = delete;

    // The keys as the store holds them now ("key=value key=value").
    std::string now() const { return read(*engine::UserDefault::getInstance()); }
    const std::string& before() const { return before_; }

    // Every write since the log began left the keys as they were or as they are now,
    // and the keys did change (at least one write holds the new values).
    ::testing::AssertionResult wroteInOne() const {
        const std::string after = now();
        if (after == before_) return ::testing::AssertionFailure() << "the keys did not change: " << after;
        bool written = false;
        for (const std::string& w : writes_) {
            if (w != before_ && w != after)
                return ::testing::AssertionFailure()
                       << "a write left " << w << "\nbetween " << before_ << "\nand " << after;
            written = written || w == after;
        }
        if (!written) return ::testing::AssertionFailure() << "never written: " << after;
        return ::testing::AssertionSuccess();
    }

  private:
    std::string read(const engine::UserDefault& store) const {
        std::string out;
        for (const std::string& k : keys_) out += k + "=" + store.getStringForKey(k) + " ";
        return out;
    }

    std::vector<std::string> keys_;
    std::string before_;
    std::vector<std::string> writes_;
};

}  // namespace gametest
