#pragma once
// OffscreenCanvas: a frame drawn by SDL's software renderer into memory. No display and
// no video subsystem are needed, so it serves screenshots, tests and benchmarks.

#include <memory>
#include <string>

#include "engine/core/colour.h"
#include "engine/core/geometry.h"
#include "engine/sdl/sdl_renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace ge {

class Element;

class OffscreenCanvas {
public:
    /// A canvas of width x height pixels; ok() tells whether it could be made.
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    /// Why the canvas could not be made.
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// The renderer drawing on the canvas (null when !ok()).
    SdlRenderer* renderer() { return renderer_.get(); }

    /// Clears and draws the tree below `root` (the running stage's when null), finished
    /// when the call returns.
    void drawFrame(const Element* root = nullptr);
    /// Draws a list over what the canvas shows.
    void draw(const DrawList& list);

    /// The pixel at (x, y), origin top-left; transparent black outside the canvas.
    Rgba8 pixel(int x, int y) const;
    /// Writes the canvas as an opaque RGB PNG; false with a reason in `error`.
    bool savePng(const std::string& path, std::string* error = nullptr) const;

private:
    int width_ = 0, height_ = 0;
    std::string error_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

/// Draws the running stage off-screen at the App's frame size and writes it as a PNG.
bool saveScreenshot(const std::string& path, std::string* error = nullptr);

}  // namespace ge
