// The library's entry from the VM and the host's eleven callbacks. Each callback only
// hands its answer to platform/host_callbacks.h, which runs it on the game's main thread
// at the next frame: the host may call these from any thread, and from inside a host
// method the game is calling, without the game's state being touched there.
//
// The declarations come from the host classes themselves (javac -h), so a callback
// whose name or arguments differ from the host's native method does not compile.

#include <jni.h>

#include "com_brinmoor_jni_ADController.h"
#include "com_qv_jni_JniHelperManager.h"
#include "platform/host_callbacks.h"
#include "platform/jni/jni_env.h"
#include "platform/jni/jni_host.h"
#include "platform/jni/jni_library.h"

namespace {
JniHost g_host;
}  // namespace

PlatformHost* jni_library::host() { return &g_host; }

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    jni_env::setVm(vm);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Looked up here, on the loading thread, whose class loader knows the app's classes.
    g_host.lookUp(env);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_brinmoor_jni_ADController_jniPayCallback(JNIEnv*, jclass, jint result) {
    host_callbacks::payCallback(result);
}

JNIEXPORT void JNICALL Java_com_brinmoor_jni_ADController_jniVideoCallback(JNIEnv*, jclass, jint result) {
    host_callbacks::videoCallback(result);
}

JNIEXPORT void JNICALL Java_com_brinmoor_jni_ADController_jniShareCallback(JNIEnv*, jclass, jint result) {
    host_callbacks::shareCallback(result);
}

JNIEXPORT jboolean JNICALL Java_com_brinmoor_jni_ADController_JCCanShowBanner(JNIEnv*, jclass) {
    return host_callbacks::canShowBanner() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_brinmoor_jni_ADController_JCVideoLoad(JNIEnv*, jclass, jint available) {
    host_callbacks::videoAvailable(available);
}

JNIEXPORT void JNICALL Java_com_qv_jni_JniHelperManager_JCUpdateBanner(JNIEnv*, jclass) {
    host_callbacks::updateBanner();
}

JNIEXPORT void JNICALL Java_com_qv_jni_JniHelperManager_JCUpdateVideo(JNIEnv*, jclass, jint available) {
    host_callbacks::videoAvailable(available);
}

JNIEXPORT void JNICALL Java_com_qv_jni_JniHelperManager_JCVideoCallback(JNIEnv*, jclass, jint result) {
    host_callbacks::videoCallback(result);
}

JNIEXPORT void JNICALL Java_com_qv_jni_JniHelperManager_JCLoadVideoCallback(JNIEnv*, jclass, jint result) {
    host_callbacks::loadVideoCallback(result);
}

JNIEXPORT void JNICALL Java_com_qv_jni_JniHelperManager_JCPayCallback(JNIEnv*, jclass, jint result) {
    host_callbacks::payCallback(result);
}

JNIEXPORT void JNICALL Java_com_qv_jni_JniHelperManager_JCRemoteConfig(JNIEnv*, jclass, jint a, jint b, jint c,
                                                                       jint d) {
    host_callbacks::remoteConfig(a, b, c, d);
}

}  // extern "C"
