#include "app/android/JniHelper.h"

#include <jni.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "app/android/JniHost.h"
#include "bridge/Host.h"
#include "engine/Log.h"

namespace jni {
namespace {

std::atomic<JavaVM*> gVM{nullptr};
jclass gHostClass = nullptr;  // global reference, found while the library was loaded

JNIEnv* environment() {
    JavaVM* vm = gVM.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    } else if (status != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// A static method of a class, with the references the call must give back.
struct Method {
    JNIEnv* env = nullptr;
    jclass classRef = nullptr;
    bool localClass = false;  // classRef is a local reference of this call
    jmethodID id = nullptr;

    Method(const char* className, const char* name, const char* signature) {
        env = environment();
        if (!env) return;
        if (gHostClass && std::strcmp(className, kHostClass) == 0) {
            classRef = gHostClass;
        } else {
            classRef = env->FindClass(className);
            if (clearException(env) || !classRef) {
                classRef = nullptr;
                return;
            }
            localClass = true;
        }
        id = env->GetStaticMethodID(classRef, name, signature);
        if (clearException(env)) id = nullptr;
    }
    ~Method() {
        if (env && localClass && classRef) env->DeleteLocalRef(classRef);
    }
    Method(const Method&) = delete;
    Method& operator=(const Method&) = delete;
    bool found() const { return id != nullptr; }
};

// The Java values of the arguments; the strings it made are deleted with it.
class Arguments {
  public:
    Arguments(JNIEnv* env, std::initializer_list<Arg> args) : env_(env) {
        for (const Arg& a : args) {
            jvalue v;
            std::memset(&v, 0, sizeof v);
            switch (a.kind()) {
                case Arg::Kind::String: {
                    std::u16string text = utf8ToUtf16(a.text());
                    jstring s = env->NewString(reinterpret_cast<const jchar*>(text.data()),
                                               static_cast<jsize>(text.size()));
                    if (!s) ok_ = false;
                    v.l = s;
                    strings_.push_back(s);
                    break;
                }
                case Arg::Kind::Bool:
                    v.z = a.number() ? JNI_TRUE : JNI_FALSE;
                    break;
                case Arg::Kind::Int:
                    v.i = a.number();
                    break;
            }
            values_.push_back(v);
        }
        if (clearException(env)) ok_ = false;
    }
    ~Arguments() {
        for (jstring s : strings_)
            if (s) env_->DeleteLocalRef(s);
    }
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    bool ok() const { return ok_; }
    const jvalue* values() const { return values_.empty() ? nullptr : values_.data(); }

  private:
    JNIEnv* env_;
    std::vector<jvalue> values_;
    std::vector<jstring> strings_;
    bool ok_ = true;
};

bool hostThrew(JNIEnv* env, const char* method) {
    if (!clearException(env)) return false;
    engine::log("jni: the host method %s threw an exception", method);
    return true;
}

}  // namespace

bool hasJavaVM() {
    return gVM.load() != nullptr;
}

bool hasStaticMethod(const char* className, const char* method, const char* signature) {
    return Method(className, method, signature).found();
}

bool callStaticVoidMethod(const char* className, const char* method, const char* signature,
                          std::initializer_list<Arg> args) {
    Method m(className, method, signature);
    if (!m.found()) return false;
    Arguments values(m.env, args);
    if (!values.ok()) return false;
    m.env->CallStaticVoidMethodA(m.classRef, m.id, values.values());
    return !hostThrew(m.env, method);
}

std::optional<int> callStaticIntMethod(const char* className, const char* method, const char* signature,
                                       std::initializer_list<Arg> args) {
    Method m(className, method, signature);
    if (!m.found()) return std::nullopt;
    Arguments values(m.env, args);
    if (!values.ok()) return std::nullopt;
    jint result = m.env->CallStaticIntMethodA(m.classRef, m.id, values.values());
    if (hostThrew(m.env, method)) return std::nullopt;
    return static_cast<int>(result);
}

std::u16string utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        char32_t cp = 0;
        std::size_t length = 0;
        char32_t minimum = 0;
        if (b < 0x80) {
            cp = b, length = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            cp = b & 0x1F, length = 2, minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            cp = b & 0x0F, length = 3, minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            cp = b & 0x07, length = 4, minimum = 0x10000;
        }
        bool valid = length > 0 && i + length <= n;
        for (std::size_t k = 1; valid && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (valid && length > 1 && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

}  // namespace jni

// A Java VM loads the library: keep the VM, and the host class while the
// loading class loader can still see it; the Java host serves the bridge
// unless the program installed a host of its own.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    jni::gVM.store(vm);
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return JNI_VERSION_1_6;
    auto* e = static_cast<JNIEnv*>(env);
    jclass host = e->FindClass(jni::kHostClass);
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        host = nullptr;
    }
    if (host) {
        if (jni::gHostClass) e->DeleteGlobalRef(jni::gHostClass);
        jni::gHostClass = static_cast<jclass>(e->NewGlobalRef(host));
        e->DeleteLocalRef(host);
    }
    if (bridge::noHostInstalled()) bridge::installHost(&jni::JniHost::instance());
    return JNI_VERSION_1_6;
}
