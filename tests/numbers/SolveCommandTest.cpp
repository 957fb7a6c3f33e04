// zorm-solve, run as a program: its answers, its batch format and how it
// refuses bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test runs the built zorm-solve binary through the shell and judges it by exit status,
// standard output and standard error. SetUp makes a fresh temporary directory, run() writes the
// input there, redirects the three streams to files in it and reads the two outputs back into an
// Outcome, and TearDown deletes it all. Answers come with status 0; refused input gives status 2
// and a message on standard error.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SolveCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/zorm-solve-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs zorm-solve with the arguments (shell words) and standard input.
    Outcome run(const std::string& args, const std::string& input = "") {
        {
            // The stream has its own block so that it is closed, and its text flushed, before the
            // command opens the file.
            std::ofstream in(dir_ / "in");
            in << input;
        }
        // The paths are quoted but args is not: the shell splits it into words and runs its
        // substitutions, which the printf case below needs.
        const std::string command = std::string("'") + ZORM_TEST_BINARY_DIR "/zorm-solve' " + args + " < '" +
                                    (dir_ / "in").string() + "' > '" + (dir_ / "out").string() + "' 2> '" +
                                    (dir_ / "err").string() + "'";
        const int raw = std::system(command.c_str());
        Outcome result;
        // std::system returns a wait status, not an exit code. A shell that did not exit normally
        // gives -1, which no test expects.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = readFile(dir_ / "out");
        result.err = readFile(dir_ / "err");
        return result;
    }

    fs::path dir_;
};

TEST_F(SolveCommand, PrintsTheBestValueThenOneStepALine) {
    const Outcome exact = run("700 100 7 3 2 8 10");
    EXPECT_EQ(exact.status, 0) << exact.err;
    EXPECT_EQ(exact.out, "700\n100 * 7 = 700\n");
    EXPECT_EQ(exact.err, "");

    // No calculation comes near 999 here; 81 needs all six plates, with two separate 1 + 2 = 3
    // steps.
    const Outcome near = run("999 1 1 2 2 3 3");
    EXPECT_EQ(near.status, 0);
    EXPECT_EQ(near.out, "81\n1 + 2 = 3\n3 * 3 = 9\n9 * 3 = 27\n1 + 2 = 3\n27 * 3 = 81\n");
}

TEST_F(SolveCommand, BatchAnswersEveryLine) {
    // Leading spaces, a tab, trailing spaces, a CR and a last line with no newline must all be
    // accepted.
    const Outcome batch = run("--batch", "700 100 7 3 2 8 10\n  999\t1 1 2 2 3 3  \r\n110 4 3 100 10 6 8");
    EXPECT_EQ(batch.status, 0) << batch.err;
    EXPECT_EQ(batch.out,
              "700\t100 * 7 = 700\n"
              "81\t1 + 2 = 3;3 * 3 = 9;9 * 3 = 27;1 + 2 = 3;27 * 3 = 81\n"
              "110\t100 + 10 = 110\n");

    const Outcome empty = run("--batch", "");
    EXPECT_EQ(empty.status, 0);
    EXPECT_EQ(empty.out, "");
}

TEST_F(SolveCommand, BatchStopsAtABadLineAndNamesIt) {
    const Outcome batch = run("--batch", "700 100 7 3 2 8 10\n700 100 7 3 2 8 11\n110 4 3 100 10 6 8\n");
    EXPECT_EQ(batch.status, 2);
    EXPECT_EQ(batch.out, "700\t100 * 7 = 700\n") << "the lines before it are answered";
    EXPECT_NE(batch.err.find("line 2"), std::string::npos) << batch.err;
    EXPECT_NE(batch.err.find("no plate 11"), std::string::npos) << batch.err;
}

TEST_F(SolveCommand, BatchSkipsBlankLines) {
    // The third line holds only a space, a tab and a CR, and still counts as blank.
    const Outcome blank = run("--batch", "\n700 100 7 3 2 8 10\n \t\r\n\n110 4 3 100 10 6 8\n\n");
    EXPECT_EQ(blank.status, 0) << blank.err;
    EXPECT_EQ(blank.out, "700\t100 * 7 = 700\n110\t100 + 10 = 110\n");
    // A line number still counts the blank lines.
    const Outcome bad = run("--batch", "\n\n700 100 7 3\n");
    EXPECT_NE(bad.err.find("line 3: expected 7 numbers"), std::string::npos) << bad.err;
}

TEST_F(SolveCommand, RefusesBadInputWithAClearMessage) {
    struct Case {
        std::string args;
        std::string message;
    };
    // The messages are matched as substrings, so a row gives only the telling part. The args are
    // shell words, quotes included.
    const Case cases[] = {
        {"", "Usage"},
        {"700 100 7 3 2 8", "expected 7 numbers (TARGET N1 N2 N3 N4 N5 N6), got 6"},
        {"700 100 7 3 2 8 10 1", "got 8"},
        {"700 100 seven 3 2 8 10", "'seven' is not a number"},
        {"700 100 7x 3 2 8 10", "'7x' is not a number"},
        {"700 100 7 3 2 8 99999999999", "'99999999999' is out of range"},
        {"100 100 7 3 2 8 10", "target 100 is outside 101..999"},
        {"1000 100 7 3 2 8 10", "target 1000 is outside 101..999"},
        {"700 100 7 3 2 8 0", "there is no plate 0"},
        {"700 100 7 3 2 8 -5", "there is no plate -5"},
        {"700 100 7 3 2 8 20", "there is no plate 20"},
        {"700 7 7 7 2 8 10", "3 plates 7 but the game has only 2"},
        {"700 100 100 3 2 8 10", "2 plates 100 but the game has only one"},
        {"--frobnicate", "unknown option '--frobnicate'"},
        // a bad argument is quoted by a short prefix, control bytes escaped
        {"700 100 7 3 2 8 \"$(printf 'x\\033[2J')\"", "'x\\x1b[2J' is not a number"},
        {"700 100 7 3 2 8 " + std::string(3000, '9'),
         "'9999999999999999999999999999999999999999…' is out of range"},
        {"--batch 700", "--batch takes no other argument"},
    };
    for (const Case& c : cases) {
        const Outcome result = run(c.args);
        EXPECT_EQ(result.status, 2) << c.args;
        // Refusals leave standard output empty, even the usage text shown when there are no
        // arguments; --help prints it there with status 0.
        EXPECT_EQ(result.out, "") << c.args;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.args << ": " << result.err;
    }
}

TEST_F(SolveCommand, HelpExplainsUsage) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: zorm-solve TARGET N1 N2 N3 N4 N5 N6"), std::string::npos);
    EXPECT_NE(help.out.find("--batch"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

}  // namespace
