/*
 * Resolves the host method table into class references and method ids, then makes each call by
 * indexing those two arrays with the HostMethod value. lookUp must run before call: until then
 * every id is null and call answers false. A failed lookup or a throwing host method is logged and
 * its Java exception cleared, because hardly any JNI function may be used while one is pending.
 */
#include "platform/jni/jni_host.h"

#include <cstring>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "platform/jni/jni_env.h"

namespace {

/// The exception's toString(), or its absence said plainly.
std::string describe(JNIEnv* env, jthrowable thrown) {
    std::string out = "an exception";
    jclass cls = env->GetObjectClass(thrown);
    jmethodID toString = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
    auto text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // thrown again while describing itself: keep the plain words
    } else if (text) {
        if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
            out = chars;
            env->ReleaseStringUTFChars(text, chars);
        }
    }
    // Released by hand, since an attached native thread has no Java caller to return to and local
    // references would pile up.
    if (text) env->DeleteLocalRef(text);
    if (cls) env->DeleteLocalRef(cls);
    return out;
}

}  // namespace

void JniHost::lookUp(JNIEnv* env) {
    std::map<std::string, jclass> classes;  // each class once, shared by its methods
    const HostMethodInfo* table = hostMethodTable();
    for (std::size_t k = 0; k < kHostMethodCount; ++k) {
        const HostMethodInfo& m = table[k];
        auto found = classes.find(m.className);
        if (found == classes.end()) {
            jclass global = nullptr;
            if (jclass local = env->FindClass(m.className)) {
                // The local reference dies with the current native call; the global one serves
                // later calls on any thread.
                global = static_cast<jclass>(env->NewGlobalRef(local));
                env->DeleteLocalRef(local);
            } else {
                env->ExceptionClear();
                ge::logAt(ge::LogLevel::warning, "host class %s not found; calls to it are skipped", m.className);
            }
            // A missing class is stored as null too, so its other methods neither search nor log
            // again.
            found = classes.emplace(m.className, global).first;
        }
        classes_[k] = found->second;
        if (!found->second) continue;
        methods_[k] = env->GetStaticMethodID(found->second, m.name, m.signature);
        if (!methods_[k]) {
            env->ExceptionClear();
            ge::logAt(ge::LogLevel::warning, "host method %s.%s %s not found; calls to it are skipped", m.className,
                      m.name, m.signature);
        }
    }
}

int JniHost::methodsFound() const {
    int n = 0;
    for (jmethodID id : methods_) n += id != nullptr;
    return n;
}

bool JniHost::call(HostMethod method, const HostArgs& args) {
    const std::size_t k = static_cast<std::size_t>(method);
    // Kinds and count are checked first because JNI reads the values by the method's signature and
    // cannot notice a mismatch.
    if (k >= kHostMethodCount || !methods_[k] || !argsMatch(method, args)) return false;
    JNIEnv* env = jni_env::current();
    if (!env) return false;
    // The longest signature in the table takes three arguments, so four slots suffice: (IID)V
    // fills i, i and d.
    jvalue values[4]{};
    for (std::size_t i = 0; i < args.size() && i < 4; ++i) {
        if (args[i].real) {
            values[i].d = args[i].d;
        } else {
            values[i].i = args[i].i;
        }
    }
    env->CallStaticVoidMethodA(classes_[k], methods_[k], values);
    if (jthrowable thrown = env->ExceptionOccurred()) {
        // Cleared before describe(), which makes JNI calls itself; the local reference keeps the
        // exception object alive.
        env->ExceptionClear();
        const HostMethodInfo& m = hostMethodInfo(method);
        ge::logAt(ge::LogLevel::warning, "host method %s.%s threw %s; the call counts as not made", m.className,
                  m.name, describe(env, thrown).c_str());
        env->DeleteLocalRef(thrown);
        return false;
    }
    return true;
}
