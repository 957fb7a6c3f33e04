#pragma once
// What the programs share: their version, and where they find the game's data.
#include <string>
#include <vector>

namespace app {

// The game's version, as the package and the metainfo give it ("1.0.0").
const char* version();

// The folder of the running program ("" when the system does not say).
std::string programDir();

// The folders a program in `programDir` looks for the game's data in, in order:
// "assets" beside it (the build folder), then the installed data folder
// (<prefix>/share/zorm for <prefix>/bin).
std::vector<std::string> assetsCandidates(const std::string& programDir);

// The first of the candidates that is a folder, or "" when none is.
std::string findAssetsDir(const std::string& programDir);

// Where the game is saved by default, the XDG data folder of the game:
// $XDG_DATA_HOME/zorm when that is an absolute path, else .local/share/zorm
// in the home ($HOME when absolute, else the passwd entry's); "" without any
// home (never the folder the program started in).
std::string defaultDataDir();

}  // namespace app
