// The natives of com.hexbrew.GameView: a host app drives the game through them (see
// platform/session/game_session.h and docs/host-bridge.md).
//
// One game at a time. The calls are serialised by one lock, so a host may step on its
// render thread and send touches from its UI thread; the input calls only queue.

#include <jni.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "com_hexbrew_GameView.h"
#include "engine/core/log.h"
#include "platform/jni/jni_library.h"
#include "platform/session/game_session.h"

namespace {

std::mutex g_lock;
// Not destroyed at process exit: a VM that exits without nativeDestroy (an app killed, a
// host's System.exit) runs the exit handlers after the engine's own statics are gone. The
// progress is on disk already, every change is written through.
GameSession* g_session = nullptr;

std::string text(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

/// A Java string of UTF-8 text (NewStringUTF wants the VM's modified UTF-8, which differs
/// for characters beyond the first plane and for bytes that are not UTF-8 at all; those
/// become U+FFFD here).
jstring javaString(JNIEnv* env, const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra < 0 ? 0 : extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += 1 + static_cast<std::size_t>(extra);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return env->NewString(reinterpret_cast<const jchar*>(out.data()), static_cast<jsize>(out.size()));
}

/// "a:b:c" -> {"a", "b", "c"}, empty parts dropped.
std::vector<std::string> folders(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_hexbrew_GameView_nativeCreate(JNIEnv* env, jclass, jint width, jint height,
                                                                  jstring assets, jstring save, jlong seed) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_session) {
        ge::logAt(ge::LogLevel::error, "GameView: a game is running already");
        return JNI_FALSE;
    }
    SessionConfig config;
    config.width = width;
    config.height = height;
    config.assetRoots = folders(text(env, assets));
    config.savePath = text(env, save);
    if (seed >= 0) config.seed = static_cast<long>(seed);
    config.host = jni_library::host();
    std::string error;
    g_session = GameSession::start(config, error).release();
    if (!g_session) {
        ge::logAt(ge::LogLevel::error, "GameView: the game does not start: %s", error.c_str());
        return JNI_FALSE;
    }
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_com_hexbrew_GameView_nativeStep(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_session && g_session->step() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_hexbrew_GameView_nativeTouch(JNIEnv*, jclass, jint action, jint finger, jfloat x,
                                                             jfloat y) {
    if (action < 0 || action > 3) return;  // not one of the four actions
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_session) g_session->touch(static_cast<TouchAction>(action), finger, x, y);
}

JNIEXPORT void JNICALL Java_com_hexbrew_GameView_nativeBack(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_session) g_session->back();
}

JNIEXPORT void JNICALL Java_com_hexbrew_GameView_nativeBackground(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_session) g_session->enterBackground();
}

JNIEXPORT void JNICALL Java_com_hexbrew_GameView_nativeForeground(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_session) g_session->enterForeground();
}

JNIEXPORT jboolean JNICALL Java_com_hexbrew_GameView_nativeFrame(JNIEnv* env, jclass, jintArray pixels) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_session || !pixels) return JNI_FALSE;
    const std::size_t count = static_cast<std::size_t>(g_session->width()) * static_cast<std::size_t>(g_session->height());
    if (static_cast<std::size_t>(env->GetArrayLength(pixels)) < count) return JNI_FALSE;
    std::vector<std::uint32_t> frame(count);
    if (!g_session->frame(frame.data(), frame.size())) return JNI_FALSE;
    env->SetIntArrayRegion(pixels, 0, static_cast<jsize>(count), reinterpret_cast<const jint*>(frame.data()));
    return JNI_TRUE;
}

JNIEXPORT jfloatArray JNICALL Java_com_hexbrew_GameView_nativeFind(JNIEnv* env, jclass, jstring name) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_session) return nullptr;
    const auto at = g_session->find(text(env, name));
    if (!at) return nullptr;
    jfloatArray out = env->NewFloatArray(2);
    if (!out) return nullptr;
    const jfloat xy[2] = {at->x, at->y};
    env->SetFloatArrayRegion(out, 0, 2, xy);
    return out;
}

JNIEXPORT jobjectArray JNICALL Java_com_hexbrew_GameView_nativeLabels(JNIEnv* env, jclass, jstring within) {
    std::lock_guard<std::mutex> lock(g_lock);
    const std::vector<std::string> labels = g_session ? g_session->labels(text(env, within)) : std::vector<std::string>{};
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) return nullptr;
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(labels.size()), stringClass, nullptr);
    for (std::size_t i = 0; out && i < labels.size(); ++i) {
        jstring s = javaString(env, labels[i]);
        if (!s) break;  // out of memory: the exception is pending for the caller
        env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
        env->DeleteLocalRef(s);
    }
    return out;
}

JNIEXPORT jboolean JNICALL Java_com_hexbrew_GameView_nativeEnded(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> lock(g_lock);
    return !g_session || g_session->ended() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_hexbrew_GameView_nativeDestroy(JNIEnv*, jclass) {
    std::lock_guard<std::mutex> lock(g_lock);
    delete g_session;
    g_session = nullptr;
}

}  // extern "C"
