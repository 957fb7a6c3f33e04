// The two native functions the Java host calls. Both only read.
#include <jni.h>

#include "core/Singleton.h"
#include "engine/Log.h"

// May the host show an interstitial advert now? Before the game has made its
// context (the host asks very early) the answer is no: the context is made on
// the game's own thread, never from a host call.
extern "C" JNIEXPORT jboolean JNICALL Java_fr_qvk_zorm_cla_ZORM_nativeGetAllowAdvert(JNIEnv*, jclass) {
    engine::log("Java_XXX_nativeGetAllowAdvert");
    Singleton* context = Singleton::existingInstance();
    return context && context->getAllowAdvert() ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jint JNICALL Java_fr_qvk_zorm_cla_ZORM_getPlayerStatus(JNIEnv*, jclass) {
    return 1;
}
