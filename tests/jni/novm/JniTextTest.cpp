// The JNI library's helpers where no Java VM is running, and the strings it
// hands to Java.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/android/JniHelper.h"

namespace {

// Checks the JNI helpers without a VM: a void call reports false and an int query gives nullopt,
// which a caller can tell from a real 0. The text conversion needs no VM either.
TEST(JniWithoutVm, EveryCallIsSkippedAndQueriesAnswerNothing) {
    ASSERT_FALSE(jni::hasJavaVM());
    EXPECT_FALSE(
        jni::callStaticVoidMethod(jni::kHostClass, "openURL", "(Ljava/lang/String;)V", {"https://x"}));
    EXPECT_EQ(jni::callStaticIntMethod(jni::kHostClass, "getBLUDiff", "()I"), std::nullopt);
}

TEST(JavaStrings, Utf8BecomesTheUtf16OfJavaStrings) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    // Malformed input is replaced, not dropped: ED A0 80 gives three U+FFFD, as A0 may not follow
    // ED and each byte then fails alone. The NUL case passes its length 3, since a plain literal
    // would end at "a".
    const Case cases[] = {
        {"plain", "Zorm 100", u"Zorm 100"},
        {"French accents and ligature", "Défi relevé à l'œil, ça", u"Défi relevé à l'œil, ça"},
        {"outside the basic plane: a surrogate pair", "ok \xF0\x9F\x98\x80", u"ok \U0001F600"},
        {"a NUL byte is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"a lone continuation byte", "a\x80z", u"a\uFFFDz"},
        {"a sequence cut short at the end", "caf\xC3", u"caf\uFFFD"},
        {"an overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(jni::utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

}  // namespace
