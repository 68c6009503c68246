/*
 * Draws frames into a memory surface through SDL's software renderer, then reads them back as
 * pixels or a PNG. The constructor builds surface, SDL renderer and SdlRenderer in that order and
 * stops at the first failure with the reason in error_, so a non-null renderer_ means that all
 * three exist. Both draw calls flush before they return, which lets pixel() and savePng() read the
 * surface directly. saveScreenshot() runs the whole path once on a temporary canvas.
 */
#include "engine/sdl/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/app/app.h"
#include "engine/graph/stage.h"

namespace ge {

OffscreenCanvas::OffscreenCanvas(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error_ = "a canvas needs a size between 1 and 16384 pixels, not " + std::to_string(width) +
                 " x " + std::to_string(height);
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("no surface for the canvas: ") + SDL_GetError();
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        error_ = std::string("no software renderer: ") + SDL_GetError();
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_);
}

OffscreenCanvas::~OffscreenCanvas() {
    // SdlRenderer frees its textures through sdl_, and sdl_ draws into surface_, so they go in the
    // reverse order of their making.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::drawFrame(const Element* root) {
    if (!renderer_) return;
    if (!root) root = App::get().runningStage();
    renderer_->drawFrame(root);
    // SDL may hold render commands back in a batch; without the flush the surface could still show
    // older pixels.
    SDL_RenderFlush(sdl_);
}

void OffscreenCanvas::draw(const DrawList& list) {
    if (!renderer_) return;
    renderer_->draw(list);
    SDL_RenderFlush(sdl_);
}

Rgba8 OffscreenCanvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // The pitch counts bytes and may include padding after each row, so the row is found in bytes
    // before x is counted in pixels.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    Rgba8 c;
    SDL_GetRGBA(p, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool OffscreenCanvas::savePng(const std::string& path, std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!surface_) return fail(error_);
    // Software blending leaves the alpha channel a shade under opaque in places; the
    // picture on screen is opaque, so the file is too.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return fail(std::string("cannot convert the frame: ") + SDL_GetError());
    bool ok = IMG_SavePNG(rgb, path.c_str()) == 0;
    std::string why = ok ? "" : "cannot write \"" + path + "\": " + IMG_GetError();
    SDL_FreeSurface(rgb);
    return ok ? true : fail(why);
}

bool saveScreenshot(const std::string& path, std::string* error) {
    Extent frame = App::get().frameSize();
    OffscreenCanvas canvas(static_cast<int>(std::lround(frame.w)), static_cast<int>(std::lround(frame.h)));
    if (!canvas.ok()) {
        if (error) *error = canvas.error();
        return false;
    }
    canvas.drawFrame(App::get().runningStage());
    return canvas.savePng(path, error);
}

}  // namespace ge
