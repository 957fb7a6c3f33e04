/*
 * Answers each draw from a queue of scripted numbers while it lasts, then from a generator chosen
 * at compile time, and reads the time from a replaceable function. Queue, clock and counters are
 * shared by the whole process, so a script or clock set by one test stays until it is cleared or
 * replaced.
 */
#include "engine/Random.h"

#include <cstdlib>

#include "engine/PortableRand.h"

namespace engine {
namespace {
// Built on first use, so it is ready even for a call made during static initialisation elsewhere.
std::deque<int>& scripted() {
    static std::deque<int> values;
    return values;
}
std::function<std::time_t()>& timeSource() {
    static std::function<std::time_t()> source;
    return source;
}
unsigned long gDraws = 0;
unsigned gLastSeed = 0;
#if defined(__EMSCRIPTEN__)
// The browser's C library draws other numbers than the desktop's for a seed.
PortableRand gPortable;
int libraryRand() {
    return gPortable.next();
}
void librarySrand(unsigned seed) {
    gPortable.seed(seed);
}
#else
int libraryRand() {
    return std::rand();
}
void librarySrand(unsigned seed) {
    std::srand(seed);
}
#endif
}  // namespace

int Random::rand() {
    // Scripted draws count too, and their values are returned unchanged, with no range check.
    ++gDraws;
    auto& values = scripted();
    if (!values.empty()) {
        int v = values.front();
        values.pop_front();
        return v;
    }
    return libraryRand();
}

void Random::srand(unsigned seed) {
    gLastSeed = seed;
    librarySrand(seed);
}

std::time_t Random::time() {
    auto& source = timeSource();
    return source ? source() : std::time(nullptr);
}

void Random::script(const std::deque<int>& values) {
    scripted() = values;
}
void Random::clearScript() {
    scripted().clear();
}
size_t Random::scriptedLeft() {
    return scripted().size();
}
void Random::setTimeSource(std::function<std::time_t()> source) {
    timeSource() = std::move(source);
}
unsigned long Random::drawCount() {
    return gDraws;
}
unsigned Random::lastSeed() {
    return gLastSeed;
}

}  // namespace engine
