#pragma once
// The Java VM the library was loaded into, and a JNIEnv for the calling thread.

#include <jni.h>

namespace jni_env {

/// Remembers the VM (JNI_OnLoad).
void setVm(JavaVM* vm);
JavaVM* vm();
/// The calling thread's environment. A thread the VM does not know is attached (as a
/// daemon, detached again when the thread ends); null when there is no VM or attaching
/// fails.
JNIEnv* current();

}  // namespace jni_env
