#include "AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/UserDefault.h"

namespace app {

const char* version() {
    return ZORM_VERSION;
}

std::string programDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::vector<std::string> assetsCandidates(const std::string& programDir) {
    std::filesystem::path dir =
        programDir.empty() ? std::filesystem::path(".") : std::filesystem::path(programDir);
    return {(dir / "assets").string(), (dir / ZORM_DATA_FROM_BIN).lexically_normal().string()};
}

std::string findAssetsDir(const std::string& programDir) {
    for (const std::string& candidate : assetsCandidates(programDir)) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return "";
}

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zorm";
    const std::string home = engine::UserDefault::homeDirectory();
    if (home.empty()) return {};
    return home + "/.local/share/zorm";
}

}  // namespace app
