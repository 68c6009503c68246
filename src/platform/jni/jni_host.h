#pragma once
// JniHost: the host side reached through JNI, the static methods of the host classes
// "com/qv/jni/JniHelperManager" and "com/brinmoor/jni/ADController".
//
// The classes (held as global references) and the method ids are looked up once, when
// the library is loaded. A class or method the host lacks is named in one log line then
// and every call to it is skipped: call() says it could not be made, so PlatformManager
// does not wait for an answer. A host method that throws is taken the same way: the
// exception is printed and cleared, the game goes on.

#include <jni.h>

#include <array>

#include "platform/platform_host.h"

class JniHost : public PlatformHost {
public:
    /// Looks the host classes and methods up with `env` (the loading thread's).
    void lookUp(JNIEnv* env);
    /// How many of the host methods were found.
    int methodsFound() const;

    bool call(HostMethod method, const HostArgs& args) override;

private:
    std::array<jclass, kHostMethodCount> classes_{};
    std::array<jmethodID, kHostMethodCount> methods_{};
};
