#pragma once
// RasterCanvas: a frame drawn into memory by Cairo, with no window, no display and no
// SDL. The shared library hands these pixels to its host; tests and tools read them too.
//
// It draws the engine's DrawLists (engine/render/draw_list.h) as the desktop renderer
// does: commands in world (design) units, y up, mapped by App::designToFrame onto the
// canvas's pixels (y down). Pictures are sampled bilinearly, tinted by multiplying their
// colour and faded by the command's alpha; a `rotated` sheet frame is stored turned 90
// degrees clockwise. Fills and discs are anti-aliased. Plain text uses the label's
// TrueType font (DejaVu Sans when it is missing), centred in the label's rectangle, one
// line per '\n'. Clip groups nest: a rectangle or disc stencil keeps what lies inside it,
// an inverted disc what lies outside; a clipEnd without its clipBegin is ignored and
// groups left open are closed at the end of the list. Commands with a collapsed or
// runaway transform draw nothing; so does a picture that is missing or does not decode
// (warned about once).
//
// Pixels are 32-bit native-endian 0xAARRGGBB words (premultiplied; a frame drawn over
// the opaque clear colour is opaque), rows `stride()` bytes apart.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/colour.h"
#include "engine/core/geometry.h"
#include "engine/render/draw_list.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ge {

class Element;
class RasterPictures;
class RasterText;

class RasterCanvas {
public:
    /// A canvas of width x height pixels (1 to 16384 each); ok() tells whether it was made.
    RasterCanvas(int width, int height);
    ~RasterCanvas();
    RasterCanvas(const RasterCanvas&) = delete;
    RasterCanvas& operator=(const RasterCanvas&) = delete;

    bool ok() const { return cr_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Colour the frame is cleared to (opaque black by default).
    void setClearColour(Rgba8 c) { clear_ = c; }
    /// Clears and draws the tree below `root` (the running stage's when null).
    void drawFrame(const Element* root = nullptr);
    /// Draws a list over what the canvas shows, through worldToCanvas().
    void draw(const DrawList& list);
    /// Draws a list through an explicit world -> canvas-pixel map.
    void draw(const DrawList& list, const Affine2& worldToCanvas);
    /// World (design units, y up) -> canvas pixels for the App's fit.
    static Affine2 worldToCanvas();

    /// The pixels, `stride()` bytes per row (valid until the next draw).
    const std::uint32_t* pixels() const;
    int stride() const;
    /// The pixel at (x, y), origin top-left, straight alpha; transparent black outside.
    Rgba8 pixel(int x, int y) const;
    /// Writes the canvas as an opaque RGB PNG; false with a reason in `error`.
    bool savePng(const std::string& path, std::string* error = nullptr) const;

    /// What the last draw did.
    struct Stats {
        int images = 0, fills = 0, discs = 0, texts = 0, groups = 0;
        int skipped = 0;  // commands that drew nothing
    };
    const Stats& lastStats() const { return stats_; }

private:
    void drawImage(const DrawCommand& c, const Affine2& m);
    void drawFill(const DrawCommand& c, const Affine2& m);
    void drawDisc(const DrawCommand& c, const Affine2& m);
    void drawText(const DrawCommand& c, const Affine2& m);
    void beginGroup(const DrawCommand& c, const Affine2& m);

    int width_ = 0, height_ = 0;
    std::string error_;
    Rgba8 clear_{0, 0, 0, 255};
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::unique_ptr<RasterPictures> pictures_;
    std::unique_ptr<RasterText> text_;
    std::vector<int> groups_;  // ids of the open clip groups, innermost last
    Stats stats_;
    DrawList scratch_;
};

}  // namespace ge
