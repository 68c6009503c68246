/*
 * Keeps the VM pointer in one atomic and turns it into a JNIEnv for whichever thread asks,
 * attaching that thread when needed; a thread-local object undoes the attachment when the thread
 * ends.
 */
#include "platform/jni/jni_env.h"

#include <atomic>

namespace jni_env {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};

/// Detaches, when its thread ends, a thread that was attached here.
struct Attachment {
    bool attached = false;
    ~Attachment() {
        if (JavaVM* vm = g_vm.load(); attached && vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

}  // namespace

void setVm(JavaVM* vm) { g_vm = vm; }

JavaVM* vm() { return g_vm; }

JNIEnv* current() {
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("hexbrew"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK) return nullptr;
    // Set only after an attach made here, so a thread the VM already knew is not detached.
    t_attachment.attached = true;
    return static_cast<JNIEnv*>(env);
}

}  // namespace jni_env
