#pragma once
// Small dictionaries written by the tests themselves, in a temporary folder.
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/DictionaryFormat.h"

namespace fixture {

// A fresh temporary folder, removed with everything in it at the end of the test.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorm-dict-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// The scrambled bytes of a dictionary file made of these clear lines.
inline std::string scrambled(const std::vector<std::string>& lines) {
    std::string out;
    for (std::string line : lines) {
        dictionary::scrambleLine(line.data(), line.size());
        out += line;
        out += '\n';
    }
    return out;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes BIN/ressource_<length>.rsc under `assetsDir` from clear lines.
inline void writeTable(const std::string& assetsDir, int length, const std::vector<std::string>& lines) {
    writeFile(assetsDir + "/" + dictionary::dictionaryFileName(length), scrambled(lines));
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct RunResult {
    int status = -1;  // exit status
    std::string out;
    std::string err;
};

// Runs a shell command line, with `input` on its standard input.
inline RunResult run(const std::string& commandLine, const std::string& input = "") {
    TempDir dir;
    writeFile(dir / "in", input);
    const std::string full =
        commandLine + " <'" + (dir / "in") + "' >'" + (dir / "out") + "' 2>'" + (dir / "err") + "'";
    const int raw = std::system(full.c_str());
    RunResult r;
    r.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(dir / "out");
    r.err = readFile(dir / "err");
    return r;
}

}  // namespace fixture
