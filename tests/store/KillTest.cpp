// A writer killed at random moments never leaves a store that loses or mixes
// completed flushes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "ScratchDir.h"
#include "engine/UserDefault.h"

using engine::UserDefault;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 60;
#else
constexpr int kKills = 300;
#endif
constexpr int kSmallKeys = 40;

std::string longText(long iteration) {
    std::string s = "début \"" + std::to_string(iteration) + "\" 100 %\n";
    while (s.size() < 20000) s += "é<&>" + std::to_string(iteration * 31 + static_cast<long>(s.size()));
    return s;
}

// Every value written for one iteration: any mix of two iterations shows.
void writeIteration(UserDefault& store, long iteration) {
    store.setIntegerForKey("iteration", static_cast<int>(iteration));
    store.setStringForKey("long", longText(iteration));
    store.setFloatForKey("ratio", static_cast<float>(iteration) + 0.25f);
    store.setBoolForKey("odd", iteration % 2 == 1);
    for (int k = 0; k < kSmallKeys; ++k) {
        store.setIntegerForKey("int" + std::to_string(k), static_cast<int>(iteration * 7 + k));
        store.setStringForKey("text" + std::to_string(k),
                              std::to_string(iteration) + "\n" + std::to_string(k));
    }
}

::testing::AssertionResult holdsIteration(const UserDefault& store, long iteration) {
    auto fail = [&](const std::string& key) {
        return ::testing::AssertionFailure() << "key " << key << " is not from iteration " << iteration;
    };
    if (iteration == 0) {
        if (!store.keys().empty()) return fail("(any)");
        return ::testing::AssertionSuccess();
    }
    if (store.getStringForKey("long") != longText(iteration)) return fail("long");
    if (store.getFloatForKey("ratio") != static_cast<float>(iteration) + 0.25f) return fail("ratio");
    if (store.getBoolForKey("odd") != (iteration % 2 == 1)) return fail("odd");
    for (int k = 0; k < kSmallKeys; ++k) {
        if (store.getIntegerForKey("int" + std::to_string(k)) != iteration * 7 + k)
            return fail("int" + std::to_string(k));
        if (store.getStringForKey("text" + std::to_string(k)) !=
            std::to_string(iteration) + "\n" + std::to_string(k))
            return fail("text" + std::to_string(k));
    }
    return ::testing::AssertionSuccess();
}

// The writer: goes on from what the store holds, flushes in a tight loop and
// reports each flush that returned.
[[noreturn]] void writer(const std::string& dir, int reportFd) {
    UserDefault store(dir);
    long iteration = store.getIntegerForKey("iteration");
    for (;;) {
        writeIteration(store, ++iteration);
        if (store.flush()) {
            if (write(reportFd, &iteration, sizeof iteration) != sizeof iteration) _exit(2);
        }
    }
}

// Starts a writer on `dir`; its reports arrive on the returned descriptor.
pid_t startWriter(const std::string& dir, int& reports) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        writer(dir, fds[1]);
    }
    close(fds[1]);
    reports = fds[0];
    return pid;
}

bool readReport(int fd, long& iteration) {
    return read(fd, &iteration, sizeof iteration) == sizeof iteration;
}

}  // namespace

TEST(UserDefaultKill, AKilledWriterLeavesTheLastFlushThatReturnedOrTheOneInFlight) {
    ScratchDir dir;
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    using Clock = std::chrono::steady_clock;

    // How long one flush takes here, so that the kills spread over a few flushes
    // whatever the machine and the build.
    std::chrono::microseconds flushTime;
    {
        int reports;
        pid_t pid = startWriter(dir.path(), reports);
        ASSERT_GT(pid, 0);
        long iteration;
        ASSERT_TRUE(readReport(reports, iteration));
        auto start = Clock::now();
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(readReport(reports, iteration));
        flushTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / 10;
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(reports);
    }
    std::uniform_int_distribution<long> delay(0, 4 * flushTime.count());
    std::bernoulli_distribution whileStarting(0.1);  // sometimes before the first flush of a run

    long onDisk = UserDefault(dir.path()).getIntegerForKey("iteration");
    long flushesSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int reports;
        pid_t pid = startWriter(dir.path(), reports);
        ASSERT_GT(pid, 0);
        long lastReturned = onDisk;
        if (!whileStarting(random)) {
            ASSERT_TRUE(readReport(reports, lastReturned)) << "the writer stopped";
            ++flushesSeen;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        long reported;
        while (readReport(reports, reported)) {
            lastReturned = reported;
            ++flushesSeen;
        }
        close(reports);

        testing::internal::CaptureStderr();  // a kill between the renames makes the store say so
        UserDefault store(dir.path());
        testing::internal::GetCapturedStderr();
        long got = store.getIntegerForKey("iteration");
        ASSERT_TRUE(got == lastReturned || got == lastReturned + 1)
            << "kill " << kill << ": the store holds iteration " << got << ", the last flush returned "
            << lastReturned;
        ASSERT_TRUE(holdsIteration(store, got)) << "kill " << kill;
        onDisk = got;
    }
    // The kills landed among flushes, not only before the first one.
    EXPECT_GT(flushesSeen, kKills);
}
