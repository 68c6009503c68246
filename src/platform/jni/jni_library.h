#pragma once
// What the shared library's JNI files share.

class PlatformHost;

namespace jni_library {

/// The host reached through JNI, looked up when the library was loaded.
PlatformHost* host();

}  // namespace jni_library
