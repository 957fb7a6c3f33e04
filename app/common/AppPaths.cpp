/*
 * Locates the game's data from the running executable: programDir() follows the system's link to
 * it, assetsCandidates() builds two folders from the result, and findAssetsDir() keeps the first
 * that exists.
 */
#include "AppPaths.h"

#include <filesystem>
#include <system_error>

namespace app {

const char* version() { return ZORM_VERSION; }

std::string programDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::vector<std::string> assetsCandidates(const std::string& programDir) {
    // An empty folder, programDir()'s answer on failure, becomes ".", so the search starts from
    // the working directory.
    std::filesystem::path dir = programDir.empty() ? std::filesystem::path(".") : std::filesystem::path(programDir);
    return {(dir / "assets").string(), (dir / ZORM_DATA_FROM_BIN).lexically_normal().string()};
}

std::string findAssetsDir(const std::string& programDir) {
    for (const std::string& candidate : assetsCandidates(programDir)) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return "";
}

}  // namespace app
