// The SDL front end of the desktop program (front_end.h), built into the module
// hexbrew-sdl.so: the window loop, SDL_mixer's sound and off-screen screenshots of the
// engine's SDL backend (engine/sdl).

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "engine/app/app.h"
#include "engine/sdl/offscreen.h"
#include "engine/sdl/sdl_sound.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sound/sound_port.h"
#include "front_end.h"

namespace {

// Drives SDL for one window at a time. Calls go start, openWindow, runWindow, closeWindow, stop;
// closeWindow has to come before stop, because stop shuts SDL down without releasing window_.
class SdlFrontEnd final : public FrontEnd {
  public:
    bool start(std::string& error) override {
        SDL_SetHint(SDL_HINT_APP_NAME, "Hexbrew");
        // No subsystem is started here, so a run without a window never asks for a display;
        // openWindow adds video when it is needed.
        if (SDL_Init(0) != 0) {
            error = SDL_GetError();
            return false;
        }
        started_ = true;
        return true;
    }

    void stop() override {
        // Does nothing unless start succeeded, and a second call is harmless because the flag is
        // cleared first.
        if (!started_) return;
        started_ = false;
        IMG_Quit();
        SDL_Quit();
    }

    bool saveScreenshot(const std::string& path, std::string& error) override {
        return ge::saveScreenshot(path, &error);
    }

    bool openWindow(ge::Extent frame, float zoom, std::string& error) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot use the display (") + SDL_GetError() + ")";
            return false;
        }
        ge::WindowConfig config;
        config.frame = frame;
        config.zoom = zoom;
        window_ = ge::SdlWindow::open(config, error);
        if (!window_) {
            // SDL counts subsystem starts, so the successful video start above is undone before
            // reporting failure.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        // Sound is installed only once the window exists, so a failed open leaves the sound port
        // untouched.
        ge::SoundPort::install(ge::SdlSound::open());
        return true;
    }

    WindowRun runWindow(long maxTicks, const std::function<void(long)>& beforeTick) override {
        WindowRun run;
        // Without a window the caller gets a default WindowRun and beforeTick is never called.
        if (!window_) return run;
        ge::WindowLoopHooks hooks;
        hooks.maxTicks = maxTicks;
        hooks.beforeTick = beforeTick;
        const ge::WindowLoopResult r = ge::runWindowLoop(*window_, hooks);
        run.ticks = r.ticks;
        run.frames = r.frames;
        return run;
    }

    void pushStep(const ScriptStep& s) override {
        if (window_) push(s, *window_);
    }

    void closeWindow() override {
        if (!window_) return;
        // Teardown runs in the reverse order of openWindow: sound ends and leaves the port, then
        // the window goes while video is still up, and video stops last.
        ge::SoundPort::get().end();
        ge::SoundPort::install(nullptr);
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

  private:
    /// A script step as the window's own events.
    static void push(const ScriptStep& s, const ge::SdlWindow& window) {
        // Design units go to frame pixels, where y is flipped to run downwards, and then to window
        // coordinates. The casts below cut the fraction, so 10.9 becomes 10.
        ge::Pt2 at = window.frameToWindow(ge::App::get().designToFrame(s.at));
        int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        // SDL_PushEvent copies the event into the queue, so a local one is enough. The window id
        // marks it as belonging to this window.
        auto button = [&](Uint32 type) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = window.id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        };
        auto key = [&](Uint32 type) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = window.id();
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            // The back key is sent as Escape.
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&e);
        };
        switch (s.action) {
            case ScriptStep::Action::click:
                button(SDL_MOUSEBUTTONDOWN);
                button(SDL_MOUSEBUTTONUP);
                break;
            case ScriptStep::Action::down: button(SDL_MOUSEBUTTONDOWN); break;
            case ScriptStep::Action::up: button(SDL_MOUSEBUTTONUP); break;
            case ScriptStep::Action::move: {
                SDL_Event e{};
                e.type = SDL_MOUSEMOTION;
                e.motion.windowID = window.id();
                // The motion reports the left button as held, so a "move" reads as part of a drag
                // even if no "down" came before it.
                e.motion.state = SDL_BUTTON_LMASK;
                e.motion.x = x;
                e.motion.y = y;
                SDL_PushEvent(&e);
                break;
            }
            case ScriptStep::Action::back:
                key(SDL_KEYDOWN);
                key(SDL_KEYUP);
                break;
            case ScriptStep::Action::close: {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.windowID = window.id();
                e.window.event = SDL_WINDOWEVENT_CLOSE;
                SDL_PushEvent(&e);
                break;
            }
        }
    }

    bool started_ = false;
    std::unique_ptr<ge::SdlWindow> window_;
};

}  // namespace

// C linkage and default visibility keep the symbol findable by its plain name in the module. The
// object is a static of the module: the caller must not delete it or use it after unloading. A
// version other than kFrontEndVersion gets null instead of an object with a different interface.
extern "C" __attribute__((visibility("default"))) FrontEnd* hexbrew_front_end(int version) {
    static SdlFrontEnd frontEnd;
    return version == kFrontEndVersion ? &frontEnd : nullptr;
}
