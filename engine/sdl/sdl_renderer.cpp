/*
 * Turns lists of drawing commands into SDL render calls, taking the commands in order. draw() maps
 * each one to output pixels and hands it to the routine for its kind; pictures, text lines and
 * fonts come from caches filled on first use. Clip commands form a stack in groups_: a rectangle
 * narrows clip_, while a disc redirects drawing to a layer texture that endGroup() trims and lays
 * over the target below. draw() sets the output size, the frame clip and the frame count first,
 * and the group and text steps depend on them.
 */
#include "engine/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "engine/app/app.h"
#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/graph/element.h"

namespace ge {

namespace {

// Used for labels that name no font. When a font name does not resolve among the assets,
// kSystemFont stands in if it is installed.
constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Rendered text lines not drawn for this many frames are released.
constexpr std::uint64_t kTextKeepFrames = 90;

// The source colour is already multiplied by its alpha, so it is added unscaled. Half-opaque red
// stored as (128, 0, 0, 128) over white gives red 128 + 127 = 255 and green 0 + 127 = 127. Plain
// blending would multiply by alpha a second time and darken the layer.
SDL_BlendMode premultipliedOver() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// dst *= 1 - srcAlpha on every channel: erases a premultiplied layer where drawn.
SDL_BlendMode eraseMode() {
    // A source alpha of 255 clears the target, 0 leaves it alone, and values between fade it,
    // which gives the erased shape a soft edge. The source's colour plays no part.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_Color sdlColour(Rgba8 c) { return {c.r, c.g, c.b, c.a}; }

SDL_Vertex vertex(Pt2 p, Rgba8 c, float u = 0, float v = 0) {
    SDL_Vertex out;
    out.position = {p.x, p.y};
    out.color = sdlColour(c);
    out.tex_coord = {u, v};
    return out;
}

/// Output pixels per node unit (the square root of the map's area factor).
float pixelScale(const Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

// The tolerance of a thousandth absorbs float rounding in source rectangles.
bool whole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

bool finite(const Affine2& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

/// Output points this far out (about a million pixels) mean a runaway transform; SDL
/// turns coordinates into ints, so such commands are not drawn at all.
constexpr float kFarOut = 1 << 20;
// A NaN coordinate compares false and so counts as out of reach.
bool withinReach(Pt2 p) { return std::fabs(p.x) <= kFarOut && std::fabs(p.y) <= kFarOut; }

/// A pixel coordinate as an int, far-off values held at a distance SDL can take.
int toPixel(float v) {
    // The clamp comes before the cast because converting a float outside int's range is undefined.
    // At this limit, sums and differences of two results still fit an int.
    constexpr float kFar = 1 << 24;
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

/// Pixel sizes above 24 snap to twelve steps per octave, so a label that grows or
/// shrinks over a few frames reuses a handful of rasterised sizes.
int snapPixelSize(float px) {
    // Written so that NaN also gives 0, which drawText() takes as nothing to draw. Worked example:
    // 100 pixels is 79.7 twelfths of an octave, rounds to 80, and 2 to the power 80/12 gives 102.
    if (!(px > 0)) return 0;
    if (px >= 512) return 512;
    if (px <= 24) return std::max(1, static_cast<int>(std::lround(px)));
    double step = std::round(12.0 * std::log2(static_cast<double>(px)));
    return static_cast<int>(std::lround(std::exp2(step / 12.0)));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    // SDL_ttf counts its initialisations, so the destructor calls TTF_Quit() only if this one
    // succeeded.
    ttf_ = TTF_Init() == 0;
    if (!ttf_) GE_WARN("text cannot be drawn: %s", TTF_GetError());

    // Layers compose with premultiplied alpha where the renderer has custom blend modes
    // (the accelerated ones); the software renderer composes them on the CPU instead.
    if (SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_TARGET, 4, 4)) {
        // SDL reports an unsupported blend mode by a non-zero result, so setting it on a small
        // throwaway target texture is the test.
        premultipliedBlend_ = SDL_SetTextureBlendMode(probe, premultipliedOver()) == 0;
        SDL_DestroyTexture(probe);
    }
    eraseBlend_ = SDL_SetRenderDrawBlendMode(renderer_, eraseMode()) == 0;
    // If the test above succeeded it left the erase mode active, so ordinary blending is put back.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    // Textures and fonts must go while the SDL renderer and SDL_ttf are still alive. The SDL
    // renderer itself is not destroyed here; whoever passed it in must keep it until this
    // destructor has run.
    clearCaches();
    for (SDL_Texture* t : layers_)
        if (t) SDL_DestroyTexture(t);
    if (compose_) SDL_DestroyTexture(compose_);
    if (ttf_) TTF_Quit();
}

void SdlRenderer::clearCaches() {
    for (auto& [name, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    pictures_.clear();
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    texts_.clear();
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    fonts_.clear();
    // Forgetting the paths as well means that a font which was missing or did not open is looked
    // up again next time.
    fontPaths_.clear();
}

Affine2 SdlRenderer::worldToOutput() const {
    const App& app = App::get();
    // The design-to-frame map is rebuilt as a matrix from three probes: where the origin lands,
    // and how far one unit along x and along y moves it.
    Pt2 o = app.designToFrame({0, 0});
    Pt2 ex = app.designToFrame({1, 0}) - o;
    Pt2 ey = app.designToFrame({0, 1}) - o;
    Affine2 toFrame{ex.x, ex.y, ey.x, ey.y, o.x, o.y};
    // The view comes second: with a scale of 0.5 and an offset of 10, frame x 200 lands on output
    // x 110.
    Affine2 toOutput{view_.scale, 0, 0, view_.scale, view_.offsetX, view_.offsetY};
    return toOutput * toFrame;
}

// ---- frame ------------------------------------------------------------------------------

void SdlRenderer::drawFrame(const Element* root) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The clear colour fills the whole target, so it is also the colour of the letterbox bars.
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
    scratch_.clear();
    collectDrawing(root, scratch_);
    draw(scratch_);
}

void SdlRenderer::draw(const DrawList& list) { draw(list, worldToOutput()); }

void SdlRenderer::draw(const DrawList& list, const Affine2& worldToOutput) {
    // Statistics cover a single draw() call; drawing a second list starts them from zero.
    stats_ = {};
    // Cache ages are measured with this counter, so it advances once per list drawn and not once
    // per picture shown on screen.
    ++frame_;
    if (SDL_GetRendererOutputSize(renderer_, &outW_, &outH_) != 0) return;
    // Everything is clipped to the frame: what reaches past the frame's edges (pictures
    // larger than the screen) leaves the letterbox bars as they were cleared.
    clip_ = frameClip();
    groups_.clear();
    applyClip();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    for (const DrawCommand& c : list.commands()) {
        Affine2 m = worldToOutput * c.transform;
        // One infinite or NaN number would spread into every corner computed from it, so the
        // inputs are checked here once for all kinds.
        bool drawable = finite(m) && finite(c.rect) && finite(c.src) && std::isfinite(c.fontSize);
        // Clip commands pass even when not finite: skipping a begin would draw its contents
        // unclipped. beginGroup() deals with such a stencil itself.
        if (!drawable && c.kind != DrawCommand::Kind::clipBegin && c.kind != DrawCommand::Kind::clipEnd) {
            ++stats_.skipped;  // a collapsed or runaway transform: nothing sensible to draw
            continue;
        }
        switch (c.kind) {
            case DrawCommand::Kind::image: drawImage(c, m); break;
            case DrawCommand::Kind::fill: drawFill(c, m); break;
            case DrawCommand::Kind::disc: drawDisc(c, m); break;
            case DrawCommand::Kind::text: drawText(c, m); break;
            case DrawCommand::Kind::clipBegin: beginGroup(c, m); break;
            case DrawCommand::Kind::clipEnd: {
                // The search runs from the newest group, so with equal ids the innermost closes
                // first. With groups A, B and C open and B ending, rend() - open is 2 and keep
                // becomes 1: C and B are ended, A stays.
                auto open = std::find_if(groups_.rbegin(), groups_.rend(),
                                         [&](const Group& g) { return g.id == c.clipId; });
                if (open == groups_.rend()) break;  // no such group open: nothing to close
                // Groups opened inside it and left open close with it.
                std::size_t keep = static_cast<std::size_t>(groups_.rend() - open) - 1;
                while (groups_.size() > keep) endGroup();
                break;
            }
        }
    }
    while (!groups_.empty()) endGroup();
    // The groups had to unwind first, since each restores the clip it saved. Dropping the frame
    // clip last leaves the renderer unclipped for whatever draws next.
    clip_.reset();
    applyClip();
    evictText();
}

SdlRenderer::PixelBox SdlRenderer::frameClip() const {
    const Extent frame = App::get().frameSize();
    // Edges round outwards, so an output pixel that the frame covers only in part belongs to it.
    // An offset of 100 with a frame 800 wide at scale 1 gives x from 100 to 900 on a wide enough
    // output.
    const int x0 = std::max(0, toPixel(std::floor(view_.offsetX)));
    const int y0 = std::max(0, toPixel(std::floor(view_.offsetY)));
    const int x1 = std::min(outW_, toPixel(std::ceil(view_.offsetX + frame.w * view_.scale)));
    const int y1 = std::min(outH_, toPixel(std::ceil(view_.offsetY + frame.h * view_.scale)));
    return PixelBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void SdlRenderer::applyClip() {
    if (!clip_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{clip_->x, clip_->y, clip_->w, clip_->h};
    SDL_RenderSetClipRect(renderer_, &r);
}

// ---- pictures ---------------------------------------------------------------------------

const SdlRenderer::PictureTexture* SdlRenderer::picture(const std::string& file) {
    auto it = pictures_.find(file);
    if (it != pictures_.end()) return &it->second;
    // Stays without a texture if any step below fails.
    PictureTexture p;
    std::string path = AssetFiles::get().resolve(file);
    if (path.empty()) {
        GE_WARN("picture \"%s\" not found; it is not drawn", file.c_str());
    } else if (SDL_Surface* s = IMG_Load(path.c_str())) {
        p.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (p.texture) {
            p.w = s->w;
            p.h = s->h;
            SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
        } else {
            GE_WARN("picture \"%s\" cannot be made a texture (%s); it is not drawn", file.c_str(),
                    SDL_GetError());
        }
        SDL_FreeSurface(s);
    } else {
        GE_WARN("picture \"%s\" does not decode (%s); it is not drawn", file.c_str(), IMG_GetError());
    }
    // Failures are stored too, so a missing or broken picture costs one lookup and one warning
    // until clearCaches(), not one per frame.
    return &pictures_.emplace(file, p).first->second;
}

void SdlRenderer::drawImage(const DrawCommand& c, const Affine2& m) {
    const PictureTexture* p = c.texture.empty() ? nullptr : picture(c.texture);
    if (!p || !p->texture || c.rect.w == 0 || c.rect.h == 0 || c.colour.a == 0) {
        ++stats_.skipped;
        return;
    }
    // The source rectangle stays inside the picture (a frame of a broken sheet may not).
    Rect src = c.src;
    // An empty source rectangle stands for the whole picture.
    if (src.w <= 0 || src.h <= 0) src = {0, 0, static_cast<float>(p->w), static_cast<float>(p->h)};
    float sx0 = std::clamp(src.x, 0.0f, static_cast<float>(p->w));
    float sy0 = std::clamp(src.y, 0.0f, static_cast<float>(p->h));
    float sx1 = std::clamp(src.x + src.w, 0.0f, static_cast<float>(p->w));
    float sy1 = std::clamp(src.y + src.h, 0.0f, static_cast<float>(p->h));
    // Nothing is left when the source lies wholly outside the picture. Otherwise the part that
    // remains is spread over the full target rectangle, which is not trimmed to match.
    if (sx1 <= sx0 || sy1 <= sy0) {
        ++stats_.skipped;
        return;
    }
    const Rect& r = c.rect;
    // Node space has y pointing up, so the picture's top edge lies at maxY().
    Pt2 tl = m.apply({r.x, r.maxY()}), tr = m.apply({r.maxX(), r.maxY()});
    Pt2 bl = m.apply({r.x, r.y}), br = m.apply({r.maxX(), r.y});
    if (!withinReach(tl) || !withinReach(tr) || !withinReach(bl) || !withinReach(br)) {
        ++stats_.skipped;
        return;
    }
    drawTexturedQuad(p->texture, p->w, p->h, sx0, sy0, sx1, sy1, tl, tr, bl, br, c.rotated, c.colour);
    ++stats_.images;
}

void SdlRenderer::drawTexturedQuad(SDL_Texture* tex, int texW, int texH, float sx0, float sy0,
                                   float sx1, float sy1, Pt2 tl, Pt2 tr, Pt2 bl, Pt2 br,
                                   bool rotated, Rgba8 colour) {
    // Output points of the texture's corners (sx0, sy0), (sx1, sy0) and (sx0, sy1).
    Pt2 a = rotated ? bl : tl;
    Pt2 b = rotated ? tl : tr;
    Pt2 d = rotated ? br : bl;
    float sw = sx1 - sx0, sh = sy1 - sy0;
    Pt2 u = (b - a) / sw;  // output step per texel along the texture's x
    Pt2 v = (d - a) / sh;  // and along its y
    float lu = u.length(), lv = v.length();
    if (!(lu > 0) || !(lv > 0)) return;  // collapsed to a line or a point
    // The dot product is the cosine of the angle between the axes times their lengths, so this
    // accepts angles within about a thousandth of a right angle.
    bool rectangular = std::fabs(u.x * v.x + u.y * v.y) <= 1e-3f * lu * lv;

    // The SDL copy calls take their source rectangle in whole texels, so fractional edges must go
    // to the triangle path.
    if (rectangular && whole(sx0) && whole(sy0) && whole(sx1) && whole(sy1)) {
        // A copy, rotated and mirrored as needed: filtered by every renderer, the
        // software one included.
        bool mirrored = u.x * v.y - u.y * v.x < 0;
        // A negative cross product of u and v means a mirror image, which is rebuilt as a
        // horizontal flip followed by a turn. Flipped left to right, u points left and its reverse
        // gives angle 0, so the flip is enough; flipped top to bottom, the angle is half a turn.
        float angle = mirrored ? std::atan2(-u.y, -u.x) : std::atan2(u.y, u.x);
        float w = lu * sw, h = lv * sh;
        // SDL turns a copy about the centre of its target rectangle, so the unturned rectangle is
        // placed around the quad's own centre.
        Pt2 centre = a + (b - a) / 2 + (d - a) / 2;
        SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        SDL_Rect srcRect{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                         static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
        // The modulation stays on the shared cached texture, so it is set for each copy.
        SDL_SetTextureColorMod(tex, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(tex, colour.a);
        double degrees = radToDeg(angle);
        if (!mirrored && std::fabs(degrees) < 1e-3) {
            SDL_RenderCopyF(renderer_, tex, &srcRect, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, tex, &srcRect, &dst, degrees, nullptr,
                              mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        return;
    }

    // Any other affine quad: two textured triangles.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    // SDL_RenderGeometry wants texture coordinates from 0 to 1: texel 64 of a texture 256 wide
    // becomes 0.25. The tint travels in the vertex colours here.
    float iw = 1.0f / static_cast<float>(texW), ih = 1.0f / static_cast<float>(texH);
    Pt2 e = b + (d - a);  // the corner opposite a
    SDL_Vertex q[4] = {vertex(a, colour, sx0 * iw, sy0 * ih), vertex(b, colour, sx1 * iw, sy0 * ih),
                       vertex(d, colour, sx0 * iw, sy1 * ih), vertex(e, colour, sx1 * iw, sy1 * ih)};
    // Two triangles that share the diagonal from vertex 1 to vertex 2.
    static const int idx[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(renderer_, tex, q, 4, idx, 6);
}

// ---- solid shapes -----------------------------------------------------------------------

void SdlRenderer::drawFill(const DrawCommand& c, const Affine2& m) {
    if (c.colour.a == 0 || c.rect.w == 0 || c.rect.h == 0) {
        ++stats_.skipped;
        return;
    }
    const Rect& r = c.rect;
    Rect box = m.mapRect(r);
    // The box holds the whole mapped shape, so testing two opposite corners is enough.
    if (!withinReach({box.x, box.y}) || !withinReach({box.maxX(), box.maxY()})) {
        ++stats_.skipped;
        return;
    }
    ++stats_.fills;
    float s = pixelScale(m);
    // With the off-diagonal terms negligible against the scale, the sides stay parallel to the
    // axes and the bounding box is the shape itself. Turned or sheared rectangles go on to the
    // triangles below.
    if (std::fabs(m.b) <= 1e-4f * s && std::fabs(m.c) <= 1e-4f * s) {
        SDL_FRect f{box.x, box.y, box.w, box.h};
        SDL_SetRenderDrawColor(renderer_, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        SDL_RenderFillRectF(renderer_, &f);
        return;
    }
    SDL_Vertex q[4] = {vertex(m.apply({r.x, r.y}), c.colour), vertex(m.apply({r.maxX(), r.y}), c.colour),
                       vertex(m.apply({r.x, r.maxY()}), c.colour),
                       vertex(m.apply({r.maxX(), r.maxY()}), c.colour)};
    static const int idx[6] = {0, 1, 2, 1, 3, 2};
    SDL_RenderGeometry(renderer_, nullptr, q, 4, idx, 6);
}

namespace {
/// Segments for a circle of `pxRadius` output pixels: edges of about three pixels.
int segmentsFor(float pxRadius) {
    // A radius of 30 gives 62.8, rounded up to 63 segments. The lower limit keeps small discs
    // round, and the upper one bounds the vertex count of large ones.
    return static_cast<int>(std::clamp(std::ceil(2 * kPi * pxRadius / 3), 24.0f, 256.0f));
}
}  // namespace

void SdlRenderer::discGeometry(const Affine2& m, Pt2 centre, float radius, Rgba8 colour, Rgba8 rim) {
    float s = pixelScale(m);
    if (!(s > 0) || !(radius > 0)) return;
    // The edge is softened over one output pixel, half on each side of the radius. For radius 10
    // at scale 2, half is 0.25: the solid part ends at 9.75 and the ring fades out at 10.25.
    float half = 0.5f / s;  // half an output pixel in node units
    float inner = std::max(0.0f, radius - half);
    int n = segmentsFor(radius * s);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(1 + static_cast<std::size_t>(n));
    idx.reserve(3 * static_cast<std::size_t>(n));
    v.push_back(vertex(m.apply(centre), colour));
    for (int i = 0; i < n; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        v.push_back(vertex(m.apply(centre + Pt2{std::cos(t), std::sin(t)} * inner), colour));
        // The triangles fan out from vertex 0, the centre. The modulo closes the circle: with 24
        // segments the last triangle is 0, 24, 1.
        idx.insert(idx.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
    ringGeometry(m, centre, inner, radius + half, colour, rim);
}

void SdlRenderer::ringGeometry(const Affine2& m, Pt2 centre, float r0, float r1, Rgba8 c0, Rgba8 c1) {
    float s = pixelScale(m);
    if (!(s > 0) || !(r1 > r0)) return;
    int n = segmentsFor(r1 * s);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(2 * static_cast<std::size_t>(n));
    idx.reserve(6 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        Pt2 dir{std::cos(t), std::sin(t)};
        // Inner and outer points alternate, so segment i has its inner point at index 2i and its
        // outer one at 2i + 1. The index loop below relies on this layout.
        v.push_back(vertex(m.apply(centre + dir * r0), c0));
        v.push_back(vertex(m.apply(centre + dir * r1), c1));
    }
    for (int i = 0; i < n; ++i) {
        int in0 = 2 * i, out0 = in0 + 1;
        // The last segment wraps round to the first pair; with 24 segments it joins points 46 and
        // 47 to 0 and 1.
        int in1 = 2 * ((i + 1) % n), out1 = in1 + 1;
        idx.insert(idx.end(), {in0, out0, out1, in0, out1, in1});
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void SdlRenderer::drawDisc(const DrawCommand& c, const Affine2& m) {
    // For a disc, rect.x and rect.y are the centre and rect.w is the radius. The negated
    // comparison also turns away a radius that is zero or negative.
    if (c.colour.a == 0 || !(c.rect.w > 0) || !withinReach(m.apply({c.rect.x, c.rect.y})) ||
        c.rect.w * pixelScale(m) > kFarOut) {
        ++stats_.skipped;
        return;
    }
    ++stats_.discs;
    Rgba8 rim = c.colour;
    // The rim keeps the disc's colour and loses only its alpha, so the fading edge does not shift
    // towards black.
    rim.a = 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    discGeometry(m, {c.rect.x, c.rect.y}, c.rect.w, c.colour, rim);
}

// ---- text -------------------------------------------------------------------------------

_TTF_Font* SdlRenderer::font(const std::string& name, int pixelSize) {
    auto key = std::make_pair(name, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    // Paths are cached by name alone, so every size of a font shares one lookup and one warning.
    // An empty path means that no file can be used.
    auto path = fontPaths_.find(name);
    if (path == fontPaths_.end()) {
        std::string file = AssetFiles::get().resolve(name);
        if (file.empty()) {
            // The error code overload keeps a failing file system check from throwing; such a
            // failure counts as not installed.
            std::error_code ec;
            file = std::filesystem::exists(kSystemFont, ec) ? kSystemFont : "";
            if (name != kDefaultFont)
                GE_WARN("font \"%s\" not found; %s", name.c_str(),
                        file.empty() ? "its text is not drawn" : "using DejaVu Sans");
            else if (file.empty())
                GE_WARN("no font for text: \"%s\" is not among the assets nor installed", name.c_str());
        }
        path = fontPaths_.emplace(name, file).first;
    }
    Font f;
    f.lastUsed = frame_;
    if (!path->second.empty()) {
        f.font = TTF_OpenFont(path->second.c_str(), pixelSize);
        if (f.font) {
            // Matters only for labels of several lines, whose shorter lines are centred under the
            // longer ones.
            TTF_SetFontWrappedAlign(f.font, TTF_WRAPPED_ALIGN_CENTER);
        } else {
            GE_WARN("font \"%s\" does not open (%s); its text is not drawn", name.c_str(),
                    TTF_GetError());
            path->second.clear();  // do not try again at other sizes
        }
    }
    // A null font is stored as well, which stops the next label of this size from trying to open
    // it again.
    return fonts_.emplace(key, f).first->second.font;
}

const SdlRenderer::TextLine* SdlRenderer::textLine(const std::string& fontFile, int pixelSize,
                                                   const std::string& text) {
    // The separator keeps the parts from running together: without it, size 1 with text "23" and
    // size 12 with text "3" would share a key.
    std::string key = fontFile + '\x1f' + std::to_string(pixelSize) + '\x1f' + text;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TextLine line;
    line.lastUsed = frame_;
    if (TTF_Font* f = font(fontFile, pixelSize)) {
        // Text is rasterised in white and tinted when drawn, so one cached texture serves a label
        // in any colour, even while it fades.
        SDL_Color white{255, 255, 255, 255};
        // A wrap width of 0 breaks lines only at the newlines in the text. The unwrapped call does
        // not break lines, hence the two cases.
        SDL_Surface* s = text.find('\n') == std::string::npos
                             ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                             : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
        if (s) {
            line.texture = SDL_CreateTextureFromSurface(renderer_, s);
            if (line.texture) {
                line.w = s->w;
                line.h = s->h;
                SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(line.texture, SDL_ScaleModeLinear);
            }
            SDL_FreeSurface(s);
        }
    }
    // A line that could not be rendered is cached without a texture, and drawText() skips it.
    return &texts_.emplace(std::move(key), line).first->second;
}

void SdlRenderer::drawText(const DrawCommand& c, const Affine2& m) {
    float s = pixelScale(m);
    // The size on the output decides how large the glyphs are rasterised, so enlarged text stays
    // sharp.
    int px = snapPixelSize(c.fontSize * s);
    if (!ttf_ || c.text.empty() || c.colour.a == 0 || px <= 0) {
        ++stats_.skipped;
        return;
    }
    const TextLine* line = textLine(c.texture.empty() ? kDefaultFont : c.texture, px, c.text);
    if (!line->texture) {
        ++stats_.skipped;
        return;
    }
    // The rasterised size in node units, centred on the label's rectangle.
    float k = c.fontSize / static_cast<float>(px);
    float w = static_cast<float>(line->w) * k, h = static_cast<float>(line->h) * k;
    Pt2 mid = c.rect.centre();
    Rect r{mid.x - w / 2, mid.y - h / 2, w, h};
    drawTexturedQuad(line->texture, line->w, line->h, 0, 0, static_cast<float>(line->w),
                     static_cast<float>(line->h), m.apply({r.x, r.maxY()}), m.apply({r.maxX(), r.maxY()}),
                     m.apply({r.x, r.y}), m.apply({r.maxX(), r.y}), false, c.colour);
    ++stats_.texts;
}

void SdlRenderer::evictText() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A line last drawn in frame 10 survives frame 100 and is released in frame 101.
        if (it->second.lastUsed + kTextKeepFrames < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // A font's age counts from the last line rasterised with it, not the last one drawn:
        // cached lines no longer need it. Entries without a font are kept, as they record a
        // failure that should not be repeated.
        if (it->second.font && it->second.lastUsed + kTextKeepFrames < frame_) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- clip groups ------------------------------------------------------------------------

SDL_Texture* SdlRenderer::layerTexture(std::size_t depth) {
    // Layers are as large as the output, so a new size makes them all useless. The size is read
    // only at the start of draw(), before a group opens, so no open group holds a texture freed
    // here.
    if (layerW_ != outW_ || layerH_ != outH_) {
        for (SDL_Texture* t : layers_)
            if (t) SDL_DestroyTexture(t);
        layers_.clear();
        if (compose_) SDL_DestroyTexture(compose_);
        compose_ = nullptr;
        layerW_ = outW_;
        layerH_ = outH_;
    }
    if (depth < layers_.size() && layers_[depth]) return layers_[depth];
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
    if (!t) {
        GE_WARN("no offscreen layer for a clipped group (%s); it is drawn unclipped", SDL_GetError());
        return nullptr;
    }
    // Drawing onto the transparent layer leaves premultiplied colours in it, which decides how it
    // must be blended when copied back.
    SDL_SetTextureBlendMode(t, premultipliedBlend_ ? premultipliedOver() : SDL_BLENDMODE_BLEND);
    if (layers_.size() <= depth) layers_.resize(depth + 1, nullptr);
    layers_[depth] = t;
    return t;
}

void SdlRenderer::beginGroup(const DrawCommand& c, const Affine2& m) {
    ++stats_.groups;
    Group g;
    g.id = c.clipId;
    // Each group remembers the clip around it, and endGroup() restores that instead of computing
    // it anew.
    g.savedClip = clip_;
    bool disc = c.inverted || c.discStencil;
    if (!finite(m) || !finite(c.rect)) {
        // A stencil nowhere: the group shows nothing (inverted or not).
        clip_ = PixelBox{0, 0, 0, 0};
        applyClip();
        // Pushed without a layer, so its end merely restores the saved clip.
        groups_.push_back(g);
        return;
    }
    // A rectangle clips directly; so does the box around a disc that shows the group.
    if (!disc || !c.inverted) {
        // A disc at (100, 50) with radius 20 is boxed as x 80, y 30, 40 wide and 40 high. An
        // inverted disc gets no box, because what it shows lies outside.
        Rect node = disc ? Rect{c.rect.x - c.rect.w, c.rect.y - c.rect.w, 2 * c.rect.w, 2 * c.rect.w} : c.rect;
        Rect b = m.mapRect(node);
        int x0 = toPixel(std::floor(b.x)), y0 = toPixel(std::floor(b.y));
        int x1 = toPixel(std::ceil(b.maxX())), y1 = toPixel(std::ceil(b.maxY()));
        // Intersecting with the current clip means that a nested group can only narrow what its
        // parents let through.
        if (clip_) {
            x0 = std::max(x0, clip_->x);
            y0 = std::max(y0, clip_->y);
            x1 = std::min(x1, clip_->x + clip_->w);
            y1 = std::min(y1, clip_->y + clip_->h);
        }
        // Boxes that do not overlap would give a negative size; it is held at 0, which shows
        // nothing.
        clip_ = PixelBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        applyClip();
    }
    if (disc) {
        // Only groups with a layer count towards the depth. Nested discs thus get a texture each,
        // while discs that follow one another reuse the same one.
        std::size_t depth = static_cast<std::size_t>(
            std::count_if(groups_.begin(), groups_.end(), [](const Group& o) { return o.layered; }));
        g.layer = layerTexture(depth);
        if (g.layer) {
            g.layered = true;
            g.keepInside = !c.inverted;
            g.toOutput = m;
            g.centre = {c.rect.x, c.rect.y};
            g.radius = c.rect.w;
            // For a nested disc this is the parent's layer, so the finished group lands there and
            // is trimmed again by the parent.
            g.savedTarget = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, g.layer);
            // The texture still holds what an earlier group drew, so it must start fully
            // transparent.
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            // SDL does not carry the clip over to a newly set texture target, so it is applied
            // again.
            applyClip();
        }
    }
    // The group is pushed even without a layer, so that its clipEnd finds a match and the clip is
    // restored.
    groups_.push_back(g);
}

void SdlRenderer::endGroup() {
    // Copied before the pop, since the steps below still need its layer, target and clip.
    Group g = groups_.back();
    groups_.pop_back();
    if (g.layered) {
        if (premultipliedBlend_ && eraseBlend_) {
            // The erasing has to come first, while the layer is still the render target and clip_
            // still holds the group's box.
            eraseDisc(g);
            SDL_SetRenderTarget(renderer_, g.savedTarget);
            clip_ = g.savedClip;
            applyClip();
            // The layer is as large as the output, so a full copy puts every pixel back where it
            // was drawn.
            SDL_RenderCopy(renderer_, g.layer, nullptr, nullptr);
        } else {
            composeLayerInSoftware(g);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    clip_ = g.savedClip;
    applyClip();
}

void SdlRenderer::eraseDisc(const Group& g) {
    float s = pixelScale(g.toOutput);
    if (!withinReach(g.toOutput.apply(g.centre)) || g.radius * s > kFarOut) {
        // A disc out of all proportion: it covers the output or misses it.
        Pt2 mid = g.toOutput.inverse().apply({static_cast<float>(outW_) / 2, static_cast<float>(outH_) / 2});
        // Measured in node units from the middle of the output, where the sizes are still
        // manageable.
        bool covers = mid.distance(g.centre) < g.radius;
        // A kept disc that covers the output, or an inverted one that misses it, leaves the layer
        // whole. In the other two cases nothing of the group may show, so the layer is cleared.
        if (covers != g.keepInside) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
        }
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, eraseMode());
    if (g.keepInside) {
        // Erase from the rim outwards, past the corners of the clip box around the disc.
        float half = 0.5f / std::max(s, 1e-6f);
        // The erasing alpha climbs from 0 to 255 across one output pixel, which softens the rim.
        ringGeometry(g.toOutput, g.centre, std::max(0.0f, g.radius - half), g.radius + half, {0, 0, 0, 0},
                     {0, 0, 0, 255});
        // The box's corners lie 1.41 radii from the centre, or 2 radii when the map turns the
        // disc's square by 45 degrees, so a solid ring out to 3 radii covers them.
        ringGeometry(g.toOutput, g.centre, g.radius + half, 3 * g.radius + 2 * half, {0, 0, 0, 255},
                     {0, 0, 0, 255});
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
        // Erases a hole: solid in the middle, with the erasing alpha falling to 0 across the rim.
        discGeometry(g.toOutput, g.centre, g.radius, {0, 0, 0, 255}, {0, 0, 0, 0});
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::composeLayerInSoftware(const Group& g) {
    // The layer holds premultiplied colour (straight-alpha blending onto a transparent
    // target yields exactly that). Erase inside or outside the disc with a one-pixel
    // soft edge, turn the pixels back to straight alpha and lay them over the target
    // below. (Outside the disc's box the clip kept the layer empty already.)
    std::vector<std::uint32_t> px(static_cast<std::size_t>(outW_) * static_cast<std::size_t>(outH_));
    // The read takes the current render target, so it must come before the switch back to the
    // saved one.
    bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(),
                                     outW_ * 4) == 0;
    SDL_SetRenderTarget(renderer_, g.savedTarget);
    clip_ = g.savedClip;
    applyClip();
    // Target and clip are already restored at this point, so giving up loses this group and
    // nothing else.
    if (!read) {
        GE_WARN("clipped group cannot be read back (%s); it is not drawn", SDL_GetError());
        return;
    }

    float s = pixelScale(g.toOutput);
    if (s > 0 && g.radius > 0) {
        Affine2 toNode = g.toOutput.inverse();
        Rect box = g.toOutput.mapRect({g.centre.x - g.radius, g.centre.y - g.radius, 2 * g.radius,
                                       2 * g.radius});
        // One pixel of margin takes in the soft rim. Pixels beyond the box need no work for an
        // inverted disc either, as it keeps them whole.
        int x0 = std::max(0, toPixel(std::floor(box.x)) - 1);
        int y0 = std::max(0, toPixel(std::floor(box.y)) - 1);
        int x1 = std::min(outW_, toPixel(std::ceil(box.maxX())) + 1);
        int y1 = std::min(outH_, toPixel(std::ceil(box.maxY())) + 1);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Pixels are sampled at their centres, hence the added half, and the distance is
                // measured in node units, where the shape is a true circle.
                Pt2 q = toNode.apply({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                float edge = (q.distance(g.centre) - g.radius) * s;  // pixels outside the rim
                // A pixel centre 0.3 pixels outside the rim keeps 0.5 - 0.3 = 0.2 of its colour in
                // a normal disc and 0.8 in an inverted one, so the two shares add up to 1.
                float keep = std::clamp(g.keepInside ? 0.5f - edge : 0.5f + edge, 0.0f, 1.0f);
                if (keep >= 1) continue;
                std::uint32_t& p = px[static_cast<std::size_t>(y) * static_cast<std::size_t>(outW_) +
                                      static_cast<std::size_t>(x)];
                std::uint32_t out = 0;
                // All four channels shrink by the same factor, alpha included, which keeps the
                // colour premultiplied.
                for (int shift = 0; shift < 32; shift += 8) {
                    float ch = static_cast<float>((p >> shift) & 0xFF) * keep;
                    out |= static_cast<std::uint32_t>(std::lround(ch)) << shift;
                }
                p = out;
            }
        }
    }
    // 255 / alpha in 16.16 fixed point.
    static const auto unpremultiply = [] {
        std::array<std::uint32_t, 256> t{};
        // Adding a / 2 rounds to nearest. Entry 0 stays 0, since a transparent pixel has no colour
        // to recover.
        for (std::uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
        return t;
    }();
    for (std::uint32_t& p : px) {
        std::uint32_t a = p >> 24;
        if (a == 0) {
            p = 0;
        } else if (a < 255) {
            std::uint32_t k = unpremultiply[a], out = a << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                // With alpha 128 the factor is 130560, and a channel of 64 becomes 128. The
                // largest product, 255 times the entry for alpha 1, still fits 32 bits. Rounding
                // can leave a channel above its alpha, so the result is capped at 255.
                std::uint32_t ch = (((p >> shift) & 0xFF) * k + 32768) >> 16;
                out |= std::min<std::uint32_t>(255, ch) << shift;
            }
            p = out;
        }
    }
    // Made on first use and kept for later groups; layerTexture() drops it when the output size
    // changes.
    if (!compose_) {
        compose_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     outW_, outH_);
        if (!compose_) {
            GE_WARN("clipped group cannot be composed (%s); it is not drawn", SDL_GetError());
            return;
        }
        // The pixels are back in straight alpha by now, so ordinary blending is right here.
        SDL_SetTextureBlendMode(compose_, SDL_BLENDMODE_BLEND);
    }
    // The whole texture is rewritten, so nothing of an earlier group remains in it.
    SDL_UpdateTexture(compose_, nullptr, px.data(), outW_ * 4);
    SDL_RenderCopy(renderer_, compose_, nullptr, nullptr);
}

}  // namespace ge
