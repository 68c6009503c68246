/*
 * Opens a resizable SDL window, fits the game's frame into it and runs the main loop. SdlWindow
 * owns the SDL window and its renderer, and present recomputes the letterbox from the current
 * output size before drawing, so a resize needs no handler. Input positions go through the same
 * fit backwards. runWindowLoop gathers events, turns elapsed time into fixed App ticks and
 * presents one frame per pass, sleeping when the display does not pace it.
 */
#include "engine/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/graph/stage.h"

namespace ge {

namespace {
// Presents that come faster than this on average do not wait for the display.
constexpr double kUnsyncedFrame = 1.0 / 240.0;
constexpr int kMeasuredFrames = 30;

double seconds(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowConfig& config, std::string& error) {
    // The negated form refuses NaN as well. Early returns further down leave the cleanup to the
    // destructor, which copes with a missing window or renderer.
    if (!(config.frame.w >= 1 && config.frame.h >= 1 && config.zoom > 0)) {
        error = "the window needs a frame size and a zoom above 0";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->config_ = config;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    int width = std::max(1, static_cast<int>(std::lround(config.frame.w * config.zoom)));
    int height = std::max(1, static_cast<int>(std::lround(config.frame.h * config.zoom)));
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, 60, 120);
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (config.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    w->sdl_ = SDL_CreateRenderer(w->window_, -1, flags);
    if (!w->sdl_) w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!w->sdl_) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->sdl_, &info) == 0) {
        // Read back from the renderer because vertical sync may be requested and not granted, and
        // the software fallback does not request it.
        w->synced_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        log("window: %d x %d, %s renderer%s", width, height, info.name,
            w->synced_ ? ", vertical sync" : "");
    }
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdl_);
    return w;
}

SdlWindow::~SdlWindow() {
    // The SdlRenderer goes first because it draws with sdl_ without owning it; the SDL renderer
    // then goes before its window.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
}

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

Pt2 SdlWindow::outputPerWindow() const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(sdl_, &ow, &oh) != 0 || ww <= 0 || wh <= 0) return {1, 1};
    return {static_cast<float>(ow) / static_cast<float>(ww), static_cast<float>(oh) / static_cast<float>(wh)};
}

OutputView fitFrame(Extent frame, float outW, float outH) {
    // An empty frame or output yields the identity view, so the scale that windowToFrame divides
    // by is not 0.
    if (!(frame.w > 0 && frame.h > 0 && outW > 0 && outH > 0)) return {};
    // The smaller ratio keeps the whole frame visible and the rest is split evenly into bars: a
    // 320 x 480 frame on an 800 x 960 output gets scale 2 and offsets 80 and 0.
    float s = std::min(outW / frame.w, outH / frame.h);
    return {s, (outW - frame.w * s) / 2, (outH - frame.h * s) / 2};
}

OutputView SdlWindow::view() const {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(sdl_, &ow, &oh) != 0) return {};
    return fitFrame(config_.frame, static_cast<float>(ow), static_cast<float>(oh));
}

Pt2 SdlWindow::windowToFrame(Pt2 p) const {
    // Window units and output pixels differ on high-density displays, so the point is scaled
    // first. With two pixels per unit, scale 2 and an x offset of 80, (50, 100) becomes pixel
    // (100, 200) and then frame point (10, 100).
    OutputView v = view();
    Pt2 k = outputPerWindow();
    return {(p.x * k.x - v.offsetX) / v.scale, (p.y * k.y - v.offsetY) / v.scale};
}

Pt2 SdlWindow::frameToWindow(Pt2 p) const {
    OutputView v = view();
    Pt2 k = outputPerWindow();
    return {(p.x * v.scale + v.offsetX) / k.x, (p.y * v.scale + v.offsetY) / k.y};
}

void SdlWindow::present(const Element* root) {
    renderer_->setView(view());
    renderer_->drawFrame(root);
    SDL_RenderPresent(sdl_);
    // A renderer that claims vertical sync may still not wait (virtual displays):
    // measure the first frames and let the loop pace itself when presents are instant.
    if (synced_ && measured_ <= kMeasuredFrames) {
        std::uint64_t now = SDL_GetPerformanceCounter();
        if (measured_ == 0) measureStart_ = now;
        // The clock starts after the first present, so at count 30 thirty intervals have passed. A
        // total of 90 ms is 3 ms each, under the limit of about 4.17 ms, and synced_ is dropped.
        if (measured_ == kMeasuredFrames &&
            seconds(now - measureStart_) / kMeasuredFrames < kUnsyncedFrame) {
            synced_ = false;
            log("window: the display does not pace presents; pacing at 60 Hz");
        }
        ++measured_;
    }
}

// ---- loop -------------------------------------------------------------------------------

WindowLoopResult runWindowLoop(SdlWindow& window, const WindowLoopHooks& hooks) {
    App& app = App::get();
    SdlInput input([&window](Pt2 p) { return window.windowToFrame(p); });
    FixedStepper stepper(App::kTick, 3);
    WindowLoopResult result;
    std::uint64_t last = SDL_GetPerformanceCounter();

    auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT && e.window.windowID == window.id()) {
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    app.enterBackground();
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                            e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           app.inBackground()) {
                    app.enterForeground();
                    // Restarting both the stepper and the clock keeps the time spent minimised
                    // from being counted as time to simulate.
                    stepper.reset();
                    last = SDL_GetPerformanceCounter();
                }
            }
            input.handle(e);
        }
    };
    // A negative maxTicks means no limit. The tick loop tests this too, so a batch of ticks cannot
    // run past it.
    auto limitReached = [&] { return hooks.maxTicks >= 0 && result.ticks >= hooks.maxTicks; };

    while (!app.quitRequested() && !limitReached()) {
        std::uint64_t frameStart = SDL_GetPerformanceCounter();
        pump();
        if (app.quitRequested()) break;
        if (app.inBackground()) {
            // With a null event pointer the wait leaves the event queued for the next pump.
            SDL_WaitEventTimeout(nullptr, 100);
            stepper.reset();
            last = SDL_GetPerformanceCounter();
            continue;
        }
        std::uint64_t now = SDL_GetPerformanceCounter();
        int n = stepper.advance(seconds(now - last));
        last = now;
        for (int i = 0; i < n && !limitReached(); ++i) {
            if (hooks.beforeTick) {
                // The hook gets the number of the coming tick, counted from 1. Pumping again lets
                // events it queued reach that same tick.
                hooks.beforeTick(result.ticks + 1);
                pump();
            }
            if (app.quitRequested()) break;
            app.tick(App::kTick);
            ++result.ticks;
        }
        if (app.quitRequested()) break;
        window.present(app.runningStage());
        ++result.frames;
        if (!window.synced()) {
            double spent = seconds(SDL_GetPerformanceCounter() - frameStart);
            // The sleep is cut to whole milliseconds: for a 1/60 s tick with 5 ms spent, 11.67
            // becomes 11.
            if (spent < App::kTick) SDL_Delay(static_cast<Uint32>((App::kTick - spent) * 1000));
        }
    }
    return result;
}

}  // namespace ge
