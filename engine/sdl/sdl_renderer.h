#pragma once
// SdlRenderer: draws the engine's DrawLists (engine/render/draw_list.h) with an
// SDL_Renderer, in a window or on a software surface.
//
// Coordinates. Commands are in world (design) units, y up. App::designToFrame maps
// them to frame pixels (y down) and an OutputView maps frame pixels to the renderer's
// output pixels (a uniform scale and an offset: the letterbox of a window, or the
// identity for an off-screen frame).
//
// Pictures. A texture cache by file name (resolved through AssetFiles, decoded by
// SDL_image, filtered bilinearly, alpha-blended). A picture that is missing or does
// not decode is warned about once and then draws nothing. The source rectangle is in
// picture pixels, origin top-left; a `rotated` frame is stored turned 90 degrees
// clockwise in its sheet, so the frame's top-left corner is the sheet rectangle's
// top-right one. The node-space rectangle goes through the full affine map: a plain
// scale is a scaled copy, rotation and flips a rotated copy, and a sheared quad (a
// non-uniform scale under a turned parent) arbitrary triangle geometry.
//
// Text. TrueType text through SDL_ttf, rasterised at the size it shows on the output
// so it stays sharp; lines are centred in the label's rectangle. A font that is not
// among the assets falls back to the system's DejaVu Sans. Rendered lines are cached
// and dropped when a few dozen frames pass without them.
//
// The frame. Drawing is clipped to the frame's rectangle on the output; drawFrame clears
// the whole output first, so where the window's shape differs from the frame's the bars
// keep the clear colour (black) whatever reaches past the frame's edges.
//
// Clip groups. A rectangle stencil (clipBegin not inverted, no disc) clips the group
// to the output bounding box of `rect` (node space). A disc stencil (`rect.x, rect.y`
// the centre, `rect.w` the radius, node space; every inverted clip has one) draws the
// group into an offscreen layer, erases from it with a soft edge what lies inside the
// disc (inverted) or outside it, and lays the layer over what was there. Groups nest;
// a clipEnd without its clipBegin is ignored and groups left open at the end of a list
// are closed there.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/colour.h"
#include "engine/core/geometry.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace ge {

class Element;

/// Frame pixels -> output pixels.
struct OutputView {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
};

class SdlRenderer {
public:
    /// Draws with `renderer` (not owned; it must outlive this object).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }

    void setView(const OutputView& view) { view_ = view; }
    const OutputView& view() const { return view_; }
    /// Colour drawFrame clears the output to (the letterbox bars in a window).
    void setClearColour(Rgba8 c) { clear_ = c; }

    /// Clears the output and draws the tree below `root` (nothing but the clear when null).
    void drawFrame(const Element* root);
    /// Draws a list over what the output shows, through worldToOutput().
    void draw(const DrawList& list);
    /// Draws a list through an explicit world -> output-pixel map.
    void draw(const DrawList& list, const Affine2& worldToOutput);

    /// World (design units, y up) -> output pixels for the App's fit and this view.
    Affine2 worldToOutput() const;

    /// Drops every cached picture, font and text (after the asset roots changed).
    void clearCaches();

    /// What the last draw did.
    struct Stats {
        int images = 0;
        int fills = 0;
        int discs = 0;
        int texts = 0;
        int groups = 0;
        int skipped = 0;  // commands that drew nothing (missing picture or font, empty)
    };
    const Stats& lastStats() const { return stats_; }

private:
    struct PixelBox {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct PictureTexture {
        SDL_Texture* texture = nullptr;  // null: missing or broken (already warned)
        int w = 0, h = 0;
    };
    struct TextLine {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };
    struct Group {
        int id = 0;
        bool layered = false;     // drawn into a layer through a disc stencil
        bool keepInside = false;  // the disc shows the group (not inverted)
        std::optional<PixelBox> savedClip;  // the clip before the group
        SDL_Texture* savedTarget = nullptr;
        SDL_Texture* layer = nullptr;
        Affine2 toOutput;  // the disc's node space -> output pixels
        Pt2 centre;
        float radius = 0;
    };

    const PictureTexture* picture(const std::string& file);
    _TTF_Font* font(const std::string& file, int pixelSize);
    const TextLine* textLine(const std::string& fontFile, int pixelSize, const std::string& text);

    void drawImage(const DrawCommand& c, const Affine2& m);
    void drawFill(const DrawCommand& c, const Affine2& m);
    void drawDisc(const DrawCommand& c, const Affine2& m);
    void drawText(const DrawCommand& c, const Affine2& m);
    void beginGroup(const DrawCommand& c, const Affine2& m);
    void endGroup();
    void eraseDisc(const Group& g);
    /// A disc of `colour` through m with a soft rim of about one output pixel that fades
    /// to `rim` (geometry only; the caller picks the blend mode).
    void discGeometry(const Affine2& m, Pt2 centre, float radius, Rgba8 colour, Rgba8 rim);
    /// The ring between radii r0 and r1 through m, its colour going from c0 to c1.
    void ringGeometry(const Affine2& m, Pt2 centre, float r0, float r1, Rgba8 c0, Rgba8 c1);
    void composeLayerInSoftware(const Group& g);

    /// Draws the texture rectangle (sx0, sy0)-(sx1, sy1) onto the output quad whose
    /// corners are tl, tr, bl, br (the picture's upright corners).
    void drawTexturedQuad(SDL_Texture* tex, int texW, int texH, float sx0, float sy0, float sx1,
                          float sy1, Pt2 tl, Pt2 tr, Pt2 bl, Pt2 br, bool rotated, Rgba8 colour);
    void applyClip();
    /// The frame's rectangle in output pixels (App::frameSize through the view).
    PixelBox frameClip() const;
    SDL_Texture* layerTexture(std::size_t depth);
    void evictText();

    SDL_Renderer* renderer_;
    OutputView view_;
    Rgba8 clear_{0, 0, 0, 255};
    Stats stats_;
    int outW_ = 0, outH_ = 0;
    std::uint64_t frame_ = 0;
    bool premultipliedBlend_ = false;  // the renderer composes layers with a custom blend
    bool eraseBlend_ = false;

    std::optional<PixelBox> clip_;  // current clip in output pixels (the frame's at the least)
    std::vector<Group> groups_;
    std::vector<SDL_Texture*> layers_;
    SDL_Texture* compose_ = nullptr;  // software layer composition
    int layerW_ = 0, layerH_ = 0;

    std::unordered_map<std::string, PictureTexture> pictures_;
    struct Font {
        _TTF_Font* font = nullptr;  // null: could not be opened (already warned)
        std::uint64_t lastUsed = 0;
    };
    std::map<std::pair<std::string, int>, Font> fonts_;
    std::map<std::string, std::string> fontPaths_;  // font name -> file used
    std::unordered_map<std::string, TextLine> texts_;
    DrawList scratch_;
    bool ttf_ = false;
};

}  // namespace ge
