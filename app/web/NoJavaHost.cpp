// The page has no Java host: every host call of the bridge is skipped and a
// query answers nothing, as on a desktop without a Java VM.
#include "bridge/JniHelper.h"

namespace jni {

bool hasJavaVM() { return false; }

bool callStaticVoidMethod(const char*, const char*, const char*, std::initializer_list<Arg>) { return false; }

std::optional<int> callStaticIntMethod(const char*, const char*, const char*, std::initializer_list<Arg>) {
    return std::nullopt;
}

bool hasStaticMethod(const char*, const char*, const char*) { return false; }

void setHostStub(HostStub) {}

}  // namespace jni
