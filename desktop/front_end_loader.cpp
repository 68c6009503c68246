#include "front_end_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "front_end.h"

std::string frontEndModulePath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A bare name would send dlopen() through the library search path; without the
    // program's own folder there is no module to load.
    if (ec || self.empty() || !self.has_parent_path()) return "";
    return (self.parent_path() / kFrontEndModule).string();
}

FrontEnd* loadFrontEnd(std::string& error) {
    static FrontEnd* loaded = nullptr;
    if (loaded) return loaded;
    const std::string path = frontEndModulePath();
    if (path.empty()) {
        error = "the window and screenshot module cannot be found: the program's own folder is unknown";
        return nullptr;
    }
    if (access(path.c_str(), F_OK) != 0) {
        error = "the window and screenshot module " + path + " is missing";
        return nullptr;
    }
    // Never closed: SDL and the libraries below it keep state (and leak reports name
    // their frames) until the process ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        error = "the window and screenshot module " + path + " does not load: " + (why ? why : "unknown error");
        return nullptr;
    }
    using Entry = FrontEnd* (*)(int);
    auto entry = reinterpret_cast<Entry>(dlsym(module, "hexbrew_front_end"));
    FrontEnd* frontEnd = entry ? entry(kFrontEndVersion) : nullptr;
    if (!frontEnd) {
        error = "the window and screenshot module " + path + " belongs to another build of hexbrew";
        return nullptr;
    }
    loaded = frontEnd;
    return loaded;
}
