#pragma once
// A real Java VM in the test process, with a host class fr.qvk.zorm.cla.ZORM
// (test code that records the calls it receives) on its class path. The host
// class loads libzorm with System.load, as the app does, so the library
// captures the VM in JNI_OnLoad. A process can create only one VM: each test
// program has one host class, set up once for all its tests.
//
// GameOnJvm starts the game on the headless backend with a store of its own,
// like the desktop program does.
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/AppDelegate.h"
#include "core/Singleton.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/NullBackend.h"
#include "engine/Ref.h"
#include "engine/UserDefault.h"

namespace jvmtest {

inline JavaVM* gVM = nullptr;
// What the VM printed (its warnings, among them those of -Xcheck:jni about misuse of JNI).
inline std::string gVMOutput;

extern "C" inline jint recordVMOutput(FILE*, const char* format, va_list args) {
    char buffer[2048];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n > 0) gVMOutput.append(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
    return n;
}
inline JNIEnv* gEnv = nullptr;
inline jclass gHost = nullptr;  // global reference

// Fails the current test when a Java exception is pending (and clears it).
inline void expectNoJavaException(const char* where) {
    if (gEnv->ExceptionCheck()) {
        gEnv->ExceptionDescribe();
        gEnv->ExceptionClear();
        ADD_FAILURE() << "Java exception in " << where;
    }
}

inline jmethodID hostMethod(const char* name, const char* signature) {
    jmethodID id = gEnv->GetStaticMethodID(gHost, name, signature);
    expectNoJavaException(name);
    return id;
}

// Calls of the test itself into the host class, each checked for a Java exception.
inline bool callHostBoolean(const char* name) {
    jboolean result = gEnv->CallStaticBooleanMethod(gHost, hostMethod(name, "()Z"));
    expectNoJavaException(name);
    return result == JNI_TRUE;
}
inline int callHostInt(const char* name) {
    jint result = gEnv->CallStaticIntMethod(gHost, hostMethod(name, "()I"));
    expectNoJavaException(name);
    return result;
}
inline void callHostWithInt(const char* name, int value) {
    gEnv->CallStaticVoidMethod(gHost, hostMethod(name, "(I)V"), static_cast<jint>(value));
    expectNoJavaException(name);
}

// The calls the host recorded since the last take, in order.
inline std::vector<std::string> takeCalls() {
    auto bytes =
        static_cast<jbyteArray>(gEnv->CallStaticObjectMethod(gHost, hostMethod("takeCalls", "()[B")));
    expectNoJavaException("takeCalls");
    std::string all(static_cast<size_t>(gEnv->GetArrayLength(bytes)), '\0');
    gEnv->GetByteArrayRegion(bytes, 0, static_cast<jsize>(all.size()), reinterpret_cast<jbyte*>(all.data()));
    gEnv->DeleteLocalRef(bytes);
    std::vector<std::string> calls;
    std::istringstream lines(all);
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    return calls;
}

class JvmEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + ZORM_JNI_CLASSPATH;
        JavaVMOption options[4] = {};
        options[0].optionString = classPath.data();
        options[1].optionString = const_cast<char*>("-Xcheck:jni");  // misuse of JNI is reported
        options[2].optionString = const_cast<char*>("-Xrs");
        options[3].optionString = const_cast<char*>("vfprintf");
        options[3].extraInfo = reinterpret_cast<void*>(&recordVMOutput);
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 4;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&gVM, &env, &args), JNI_OK);
        gEnv = static_cast<JNIEnv*>(env);

        jclass host = gEnv->FindClass("fr/qvk/zorm/cla/ZORM");
        expectNoJavaException("FindClass");
        ASSERT_NE(host, nullptr);
        gHost = static_cast<jclass>(gEnv->NewGlobalRef(host));
        gEnv->DeleteLocalRef(host);

        jstring library = gEnv->NewStringUTF(ZORM_LIBRARY_PATH);
        gEnv->CallStaticVoidMethod(gHost, hostMethod("loadGame", "(Ljava/lang/String;)V"), library);
        gEnv->DeleteLocalRef(library);
        expectNoJavaException("loadGame");
    }

    void TearDown() override {
        if (gHost) gEnv->DeleteGlobalRef(gHost);
        gHost = nullptr;
        if (gVM) gVM->DestroyJavaVM();
        gVM = nullptr;
        gEnv = nullptr;
    }
};

class GameOnJvm : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(gHost, nullptr) << "the Java VM did not start";
        std::string pattern = (std::filesystem::temp_directory_path() / "zorm-jni-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::UserDefault::setStorageDirectory(dir_.string());
        engine::FileUtils::getInstance()->setSearchPaths({std::string(ZORM_TEST_SOURCE_DIR) + "/assets"});
        engine::Director::getInstance()->setBackend(&backend_);
        takeCalls();
        gVMOutput.clear();
    }

    void TearDown() override {
        // The VM saw no misuse of JNI by the game (nor by the test).
        EXPECT_EQ(gVMOutput.find("WARNING"), std::string::npos) << gVMOutput;
        app_.reset();
        Singleton::kill();
        engine::Director::purge();
        engine::UserDefault::destroyInstance();
        engine::AutoreleasePool::instance().drain();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void startGame() {
        app_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }

    std::filesystem::path dir_;
    engine::NullBackend backend_;
    std::unique_ptr<AppDelegate> app_;
};

}  // namespace jvmtest
