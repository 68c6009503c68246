#pragma once
// SdlWindow and the window loop: the game in a real, resizable window.
//
// The frame the game sees (App::frameSize, 622 x 1280 on the desktop) stays the same for
// the whole run, whatever the window's size: the game lays its screens out once for its
// visible size, so a resize must not change it. The window shows the frame scaled
// uniformly to fit (starting at zoom 0.6, 373 x 768 pixels), centred, with black bars
// where the window's shape differs; the mouse goes through the same fit backwards.
//
// The loop runs the game in fixed 1/60 s ticks (a FixedStepper, at most three ticks per
// drawn frame) and draws after the ticks, paced by the display's vertical sync (or by a
// 60 Hz timer when the display does not sync). While the window is minimised the game
// is in the background and does not tick; the time it spent there is not caught up.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace ge {

class Element;

/// The frame scaled uniformly to fit an output of outW x outH pixels, centred.
OutputView fitFrame(Extent frame, float outW, float outH);

struct WindowConfig {
    std::string title = "Hexbrew";
    Extent frame{622, 1280};  // the frame the game draws into
    float zoom = 0.6f;        // window pixels per frame pixel at the start
    bool vsync = true;
};

class SdlWindow {
public:
    /// Opens the window and its renderer (SDL's video must be initialised); null with
    /// a reason in `error` when it cannot.
    static std::unique_ptr<SdlWindow> open(const WindowConfig& config, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    std::uint32_t id() const;
    SdlRenderer& renderer() { return *renderer_; }
    const WindowConfig& config() const { return config_; }
    /// True when presenting waits for the display (measured over the first frames).
    bool synced() const { return synced_; }

    /// The frame's fit in the renderer's output at the window's current size.
    OutputView view() const;
    /// Window coordinates (the mouse's) <-> frame pixels.
    Pt2 windowToFrame(Pt2 window) const;
    Pt2 frameToWindow(Pt2 frame) const;

    /// Clears, draws the tree below `root` and shows it.
    void present(const Element* root);

private:
    SdlWindow() = default;
    /// Output pixels per window coordinate (above 1 on high-density displays).
    Pt2 outputPerWindow() const;

    WindowConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool synced_ = false;
    int measured_ = 0;
    std::uint64_t measureStart_ = 0;
};

struct WindowLoopHooks {
    /// Stop after this many ticks (negative: until the game asks to quit).
    long maxTicks = -1;
    /// Called before each tick with its number (1 for the first); events it pushes into
    /// SDL's queue are handled before that tick runs.
    std::function<void(long tick)> beforeTick;
};

struct WindowLoopResult {
    long ticks = 0;
    long frames = 0;  // frames drawn
};

/// Runs the running stage in the window until App::quitRequested() or maxTicks.
WindowLoopResult runWindowLoop(SdlWindow& window, const WindowLoopHooks& hooks = {});

}  // namespace ge
