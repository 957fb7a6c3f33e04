/*
 * Compiles the build's version macro into one function; callers need no macro.
 */
#include "core/Version.h"

#ifndef ZORM_GAME_VERSION
#error "the build sets ZORM_GAME_VERSION"
#endif

const char* gameVersion() {
    return ZORM_GAME_VERSION;
}
