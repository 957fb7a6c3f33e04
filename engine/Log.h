#pragma once
// The debug log, and the record of missing content.
#include <string>
#include <vector>

namespace engine {

// Writes one debug line to the standard error stream (printf-style).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Missing content (a picture, sound, font or text key) is never fatal and never
// silent: the first time a name is reported it is logged as "missing: KIND NAME"
// on the standard error stream and recorded, so that a test can assert it met none.
void reportMissing(const std::string& kind, const std::string& name);
std::vector<std::string> missingContent();  // "KIND NAME" entries, in the order met
void clearMissingContent();

}  // namespace engine
