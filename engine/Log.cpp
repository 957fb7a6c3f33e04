/*
 * Writes debug lines to standard error and remembers each missing item once. The set decides
 * whether an entry is new while the list keeps the order of arrival, so the two must be filled and
 * cleared together.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <set>

namespace engine {
namespace {
// A function-local static is built on first use, so reporting works even during static
// initialisation.
std::vector<std::string>& missingList() {
    static std::vector<std::string> list;
    return list;
}
std::set<std::string>& missingSeen() {
    static std::set<std::string> seen;
    return seen;
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

void reportMissing(const std::string& kind, const std::string& name) {
    std::string entry = kind + " " + name;
    if (!missingSeen().insert(entry).second) return;
    missingList().push_back(entry);
    std::fprintf(stderr, "missing: %s\n", entry.c_str());
}

std::vector<std::string> missingContent() {
    return missingList();
}

void clearMissingContent() {
    missingList().clear();
    missingSeen().clear();
}

}  // namespace engine
