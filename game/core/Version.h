#pragma once
// The game's version, as the build sets it once for every program and page
// ("1.0.0"): the help screen shows it, the programs' --version print it.
const char* gameVersion();
