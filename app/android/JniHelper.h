#pragma once
// Calls from the game into static methods of the app's Java host. A call looks
// the method up by name and JNI signature; when there is no Java VM (the
// desktop), no such class or no such method, the call is skipped and a query
// answers nothing. String arguments become new Java strings made from their
// UTF-8 text, released after the call. A Java exception thrown by the host is
// cleared (and logged) so that it never reaches the game.
//
// The Java VM is captured when a JVM loads the library (JNI_OnLoad), which
// then installs the JNI host (app/android/JniHost.h) unless the program has
// installed a host of its own. This folder is the only part of the game that
// needs the JNI headers: a build without a Java VM leaves it out.
#include <initializer_list>
#include <optional>
#include <string>

namespace jni {

// The host class of every bridge call.
inline constexpr const char* kHostClass = "fr/qvk/zorm/cla/ZORM";

// One argument of a host call: a string, a boolean or an int. The caller
// gives the arguments in the order and of the types of the method's signature.
class Arg {
  public:
    enum class Kind { String, Bool, Int };
    Arg(const std::string& s) : kind_(Kind::String), text_(s) {}
    Arg(const char* s) : kind_(Kind::String), text_(s ? s : "") {}
    Arg(bool b) : kind_(Kind::Bool), number_(b ? 1 : 0) {}
    Arg(int i) : kind_(Kind::Int), number_(i) {}

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    int number() const { return number_; }

  private:
    Kind kind_;
    std::string text_;
    int number_ = 0;
};

// True once a Java VM has loaded the library.
bool hasJavaVM();

// A static void method. Returns false when the call was skipped (no VM, class
// or method) or when the host threw.
bool callStaticVoidMethod(const char* className, const char* method, const char* signature,
                          std::initializer_list<Arg> args = {});
// A static method returning an int; nothing when the call was skipped or threw.
std::optional<int> callStaticIntMethod(const char* className, const char* method, const char* signature,
                                       std::initializer_list<Arg> args = {});
// Whether the class has a static method of that name and signature.
bool hasStaticMethod(const char* className, const char* method, const char* signature);

// UTF-8 to UTF-16 as Java strings hold it; a byte that is not part of a valid
// sequence becomes U+FFFD. (Java's own "modified UTF-8" differs from UTF-8 for
// characters outside the basic plane, so strings are built from UTF-16.)
std::u16string utf8ToUtf16(const std::string& utf8);

}  // namespace jni
