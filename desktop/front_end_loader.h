#pragma once
// Finds and loads the SDL front end (front_end.h) when a run needs a window or a
// screenshot.
//
// The module is "hexbrew-sdl.so" in the folder of the program's own file (the real path
// of /proc/self/exe, so a link to the program elsewhere still finds it). The build puts
// both in build/<preset>/desktop/. The module is loaded at most once and stays loaded
// until the process ends.

#include <string>

class FrontEnd;

/// The module's file name.
inline constexpr const char* kFrontEndModule = "hexbrew-sdl.so";

/// Where the module is looked for: beside the program ("" when the program's own path
/// cannot be read; the module is never searched for by its bare name).
std::string frontEndModulePath();

/// Loads the module and returns its front end; null, with the reason in `error`, when it
/// is missing, does not load or belongs to another build.
FrontEnd* loadFrontEnd(std::string& error);
