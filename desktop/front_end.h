#pragma once
// FrontEnd: what the desktop program needs SDL for. A window with its renderer, mouse,
// keys and sound, and screenshots drawn off-screen.
//
// It is built as a module of its own, "hexbrew-sdl.so" in the program's folder
// (front_end_loader.h), which the program loads only when a run opens a window or writes
// a screenshot: headless runs (the bot, --check-levels, scripted runs without a window)
// never load SDL, SDL_image, SDL_mixer, SDL_ttf or the libraries they bring.
//
// The module is built from the same tree as the program and takes the engine from the
// program (which exports its symbols), so both work on one App, one asset search path
// and one sound port. kFrontEndVersion keeps a module of another build out.

#include <functional>
#include <string>

#include "engine/core/geometry.h"
#include "script.h"

inline constexpr int kFrontEndVersion = 1;

class FrontEnd {
  public:
    struct WindowRun {
        long ticks = 0;
        long frames = 0;  ///< frames drawn
    };

    virtual ~FrontEnd() = default;

    /// Starts SDL itself (no subsystem yet); false with the reason.
    virtual bool start(std::string& error) = 0;
    /// Stops SDL (after the game has shut down).
    virtual void stop() = 0;

    /// Draws the running stage at the App's frame size and writes it as an opaque RGB
    /// PNG; false with the reason.
    virtual bool saveScreenshot(const std::string& path, std::string& error) = 0;

    /// Opens the resizable window for `frame` at `zoom` and makes SDL_mixer the sound
    /// port (silent without an audio device). False, with the reason, when the display
    /// cannot be used; nothing is left open then.
    virtual bool openWindow(ge::Extent frame, float zoom, std::string& error) = 0;
    /// Runs the running stage in the window until the game quits or `maxTicks` ticks
    /// have run (negative: no limit); `beforeTick(tick)` is called before each tick.
    virtual WindowRun runWindow(long maxTicks, const std::function<void(long)>& beforeTick) = 0;
    /// Puts a script step into the window's event queue, as the user's own input.
    virtual void pushStep(const ScriptStep& step) = 0;
    /// Ends the sound port and closes the window.
    virtual void closeWindow() = 0;
};

/// The module's one entry point: its front end for `version`, or null when the module
/// was built for another version.
extern "C" FrontEnd* hexbrew_front_end(int version);
