/*
 * Draws lists of commands into an in-memory Cairo surface and gives the pixels back as memory,
 * single colours or a PNG. For each command the world map is combined with the command's own
 * transform, the result is checked, and one drawing routine runs between a cairo_save and a
 * cairo_restore, so matrix, source and clip changes end with it. Clip groups live on that same
 * Cairo stack, one save per id in groups_, so the two must grow and shrink together. When
 * construction fails cr_ stays null and drawing does nothing.
 */
#include "engine/raster/raster_canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/graph/element.h"
#include "engine/graph/stage.h"
#include "engine/raster/raster_pictures.h"
#include "engine/raster/raster_text.h"

namespace ge {

namespace {

/// Output points this far out (about a million pixels) mean a runaway transform; Cairo
/// works in fixed point, so such commands are not drawn at all.
constexpr float kFarOut = 1 << 20;
// A NaN coordinate fails both comparisons and so counts as out of reach.
bool withinReach(Pt2 p) { return std::fabs(p.x) <= kFarOut && std::fabs(p.y) <= kFarOut; }

bool finite(const Affine2& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}
bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}
/// The map can be inverted: it does not collapse the plane onto a line or a point.
bool invertible(const Affine2& m) { return std::fabs(m.a * m.d - m.b * m.c) > 1e-12f; }

// Both types list the image of the x axis first, then that of the y axis, then the translation, so
// the fields pass straight across.
cairo_matrix_t toCairo(const Affine2& m) {
    cairo_matrix_t out;
    cairo_matrix_init(&out, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return out;
}

void setColour(cairo_t* cr, Rgba8 c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

/// Output pixels per node unit (the square root of the map's area factor).
float pixelScale(const Affine2& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

}  // namespace

// cr_ is set only once the surface is known to be good, and the picture and font stores are made
// right after it. The drawing code therefore tests cr_ alone before using any of them.
RasterCanvas::RasterCanvas(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error_ = "a canvas needs a size between 1 and 16384 pixels, not " + std::to_string(width) + " x " +
                 std::to_string(height);
        return;
    }
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through a non-null surface in an error state, so the status has to be
    // read; a null test would miss it.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        error_ = std::string("no surface for the canvas: ") + cairo_status_to_string(cairo_surface_status(surface_));
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    cr_ = cairo_create(surface_);
    pictures_ = std::make_unique<RasterPictures>();
    text_ = std::make_unique<RasterText>();
}

// The context holds its own reference to the surface, so both have to be released.
RasterCanvas::~RasterCanvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

// Samples the App's map at the origin and one unit along each axis; the differences are the matrix
// columns, which is exact as long as that map is affine. If (0,0) goes to (0,600), (1,0) to
// (2,600) and (0,1) to (0,598), the result is {2, 0, 0, -2, 0, 600}.
Affine2 RasterCanvas::worldToCanvas() {
    const App& app = App::get();
    Pt2 o = app.designToFrame({0, 0});
    Pt2 ex = app.designToFrame({1, 0}) - o;
    Pt2 ey = app.designToFrame({0, 1}) - o;
    return Affine2{ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

// ---- frame --------------------------------------------------------------------------------

void RasterCanvas::drawFrame(const Element* root) {
    if (!cr_) return;
    if (!root) root = App::get().runningStage();
    cairo_save(cr_);
    // SOURCE replaces the old pixels; with the default operator a translucent clear colour would
    // let the previous frame show through.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    setColour(cr_, clear_);
    cairo_paint(cr_);
    cairo_restore(cr_);
    scratch_.clear();
    collectDrawing(root, scratch_);
    draw(scratch_);
}

void RasterCanvas::draw(const DrawList& list) { draw(list, worldToCanvas()); }

void RasterCanvas::draw(const DrawList& list, const Affine2& worldToCanvas) {
    stats_ = {};
    if (!cr_) return;
    groups_.clear();
    cairo_save(cr_);  // the level the groups open above
    for (const DrawCommand& c : list.commands()) {
        const Affine2 m = worldToCanvas * c.transform;
        const bool drawable = finite(m) && finite(c.rect) && finite(c.src) && std::isfinite(c.fontSize);
        // Clip commands are handled before the drawable test: a group with a bad transform must
        // still open, or its clipEnd would find nothing to close and its contents would show
        // unclipped.
        if (c.kind == DrawCommand::Kind::clipBegin) {
            beginGroup(c, m);
            continue;
        }
        if (c.kind == DrawCommand::Kind::clipEnd) {
            // The search runs from the innermost group outwards, so if an id is open twice the
            // inner one closes.
            auto open = std::find(groups_.rbegin(), groups_.rend(), c.clipId);
            if (open == groups_.rend()) continue;  // no such group open: nothing to close
            // Groups opened inside it and left open close with it.
            const std::size_t keep = static_cast<std::size_t>(groups_.rend() - open) - 1;
            // With groups 3, 7, 9 open and a clipEnd for 7, keep is 1: groups 9 and 7 are popped,
            // each with its restore, and 3 stays open.
            while (groups_.size() > keep) {
                groups_.pop_back();
                cairo_restore(cr_);
            }
            continue;
        }
        // Cairo puts a context into a lasting error state when it is given a matrix it cannot
        // invert, and later drawing is then ignored. Such maps have to be caught before any
        // cairo_set_matrix.
        if (!drawable || !invertible(m)) {
            ++stats_.skipped;  // a collapsed or runaway transform: nothing sensible to draw
            continue;
        }
        // The routines below may return early or leave a clip set; the restore after the switch
        // covers both.
        cairo_save(cr_);
        switch (c.kind) {
            case DrawCommand::Kind::image: drawImage(c, m); break;
            case DrawCommand::Kind::fill: drawFill(c, m); break;
            case DrawCommand::Kind::disc: drawDisc(c, m); break;
            case DrawCommand::Kind::text: drawText(c, m); break;
            default: break;
        }
        cairo_restore(cr_);
    }
    while (!groups_.empty()) {
        groups_.pop_back();
        cairo_restore(cr_);
    }
    cairo_restore(cr_);
    // Pending drawing must reach the surface's memory before pixels() reads it directly.
    cairo_surface_flush(surface_);
    // The picture cache ages once per draw call, not per displayed frame, so drawing several lists
    // for one frame ages it several times.
    pictures_->endFrame();
}

// ---- pictures -------------------------------------------------------------------------------

void RasterCanvas::drawImage(const DrawCommand& c, const Affine2& m) {
    cairo_surface_t* picture = c.texture.empty() ? nullptr : pictures_->picture(c.texture);
    if (!picture || c.rect.w == 0 || c.rect.h == 0 || c.colour.a == 0) {
        ++stats_.skipped;
        return;
    }
    const float pw = static_cast<float>(cairo_image_surface_get_width(picture));
    const float ph = static_cast<float>(cairo_image_surface_get_height(picture));
    // The source rectangle stays inside the picture (a frame of a broken sheet may not).
    Rect src = c.src;
    // A source rectangle without area stands for the whole picture.
    if (src.w <= 0 || src.h <= 0) src = {0, 0, pw, ph};
    // For a picture 64 wide, a source from 48 with width 32 is cut to 48..64. The destination is
    // not cut with it, so the 16 columns left stretch over the full rectangle.
    const float sx0 = std::clamp(src.x, 0.0f, pw), sy0 = std::clamp(src.y, 0.0f, ph);
    const float sx1 = std::clamp(src.x + src.w, 0.0f, pw), sy1 = std::clamp(src.y + src.h, 0.0f, ph);
    if (sx1 <= sx0 || sy1 <= sy0) {
        ++stats_.skipped;
        return;
    }
    const Rect& r = c.rect;
    const Pt2 tl = m.apply({r.x, r.maxY()}), tr = m.apply({r.maxX(), r.maxY()});
    const Pt2 bl = m.apply({r.x, r.y}), br = m.apply({r.maxX(), r.y});
    if (!withinReach(tl) || !withinReach(tr) || !withinReach(bl) || !withinReach(br)) {
        ++stats_.skipped;
        return;
    }
    // Output points of the texture's corners (sx0, sy0), (sx1, sy0) and (sx0, sy1): a
    // rotated frame is stored turned clockwise, so its top-left is the sheet rectangle's
    // top-right.
    const Pt2 a = c.rotated ? bl : tl;
    // For a rotated frame the sheet's x axis thus runs up the left side of the rectangle, and its
    // y axis along the bottom from left to right.
    const Pt2 b = c.rotated ? tl : tr;
    const Pt2 d = c.rotated ? br : bl;
    const float sw = sx1 - sx0, sh = sy1 - sy0;
    // Output movement per texel along the sheet's x and y axes; sw and sh are above zero after the
    // clamp test.
    const Pt2 u = (b - a) / sw, v = (d - a) / sh;
    // The translation makes (sx0, sy0) land on a. With a = (100, 50), two output pixels per texel
    // and a source corner of (10, 20) it is (80, 10), and 2 * 10 + 80 = 100, 2 * 20 + 10 = 50.
    const Affine2 texToOut{u.x, u.y, v.x, v.y, a.x - u.x * sx0 - v.x * sy0, a.y - u.y * sx0 - v.y * sy0};
    // The destination's size enters this map as well, so a very thin rectangle can make it
    // collapse even though m passed its own test.
    if (!invertible(texToOut)) {
        ++stats_.skipped;
        return;
    }

    // The frame as a surface of its own, so that filtering at its edges never reads the
    // neighbouring frames of its sheet; the whole untinted picture needs no copy.
    const int x0 = static_cast<int>(std::floor(sx0)), y0 = static_cast<int>(std::floor(sy0));
    // Rounding outwards keeps each pixel the source touches: 10.5 to 20.25 becomes 10 to 21.
    const int x1 = static_cast<int>(std::ceil(sx1)), y1 = static_cast<int>(std::ceil(sy1));
    const Rgb8 tint{c.colour.r, c.colour.g, c.colour.b};
    const bool whole = x0 == 0 && y0 == 0 && x1 == static_cast<int>(pw) && y1 == static_cast<int>(ph);
    // Either surface belongs to pictures_ and must not be destroyed here.
    cairo_surface_t* frame =
        whole && tint == colours::white ? picture : pictures_->frame(c.texture, x0, y0, x1, y1, tint);
    if (!frame) {
        ++stats_.skipped;
        return;
    }
    const cairo_matrix_t matrix = toCairo(texToOut);
    // The matrix has to be set before the source, because Cairo fixes a source to the matrix in
    // force when it is set. The offset (x0, y0) then puts the cut-out where it lay in the sheet,
    // so the path can use sheet coordinates.
    cairo_set_matrix(cr_, &matrix);
    cairo_set_source_surface(cr_, frame, x0, y0);
    cairo_pattern_t* pattern = cairo_get_source(cr_);
    // PAD repeats the border pixels, so bilinear filtering does not mix transparency into the
    // picture's edges. These settings belong to the pattern, and each new source brings a new one.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_rectangle(cr_, sx0, sy0, sw, sh);
    // cairo_fill takes no extra alpha, so a faded picture is painted through a clip of the same
    // rectangle instead.
    if (c.colour.a == 255) {
        cairo_fill(cr_);
    } else {
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, c.colour.a / 255.0);
    }
    ++stats_.images;
}

// ---- solid shapes -----------------------------------------------------------------------------

void RasterCanvas::drawFill(const DrawCommand& c, const Affine2& m) {
    // The reach test uses the upright box around the mapped rectangle; if two opposite corners of
    // that box are within reach, so is the whole shape, even when turned.
    const Rect box = m.mapRect(c.rect);
    if (c.colour.a == 0 || c.rect.w == 0 || c.rect.h == 0 || !withinReach({box.x, box.y}) ||
        !withinReach({box.maxX(), box.maxY()})) {
        ++stats_.skipped;
        return;
    }
    const cairo_matrix_t matrix = toCairo(m);
    cairo_set_matrix(cr_, &matrix);
    cairo_rectangle(cr_, c.rect.x, c.rect.y, c.rect.w, c.rect.h);
    setColour(cr_, c.colour);
    cairo_fill(cr_);
    ++stats_.fills;
}

// The rectangle holds a disc's centre in x and y and its radius in w; h is not used. The size test
// takes the mean scale: under a map scaling by 2 and 8 a radius of 10 counts as 40 pixels, though
// the ellipse drawn reaches 80.
void RasterCanvas::drawDisc(const DrawCommand& c, const Affine2& m) {
    if (c.colour.a == 0 || !(c.rect.w > 0) || !withinReach(m.apply({c.rect.x, c.rect.y})) ||
        c.rect.w * pixelScale(m) > kFarOut) {
        ++stats_.skipped;
        return;
    }
    const cairo_matrix_t matrix = toCairo(m);
    cairo_set_matrix(cr_, &matrix);
    cairo_arc(cr_, c.rect.x, c.rect.y, c.rect.w, 0, 2 * M_PI);
    setColour(cr_, c.colour);
    cairo_fill(cr_);
    ++stats_.discs;
}

// ---- text ---------------------------------------------------------------------------------

void RasterCanvas::drawText(const DrawCommand& c, const Affine2& m) {
    // The size in output pixels serves only the limits below; Cairo gets the size in node units
    // and the matrix scales it. Writing the test as !(px >= 0.5f) also rejects NaN.
    const float px = c.fontSize * pixelScale(m);
    if (c.text.empty() || c.colour.a == 0 || !(px >= 0.5f) || px > 4096 || !withinReach(m.apply(c.rect.centre()))) {
        ++stats_.skipped;
        return;
    }
    // In a text command the texture field selects the font.
    cairo_font_face_t* face = text_->face(c.texture);
    if (!face) {
        ++stats_.skipped;
        return;
    }
    // Text space: the label's centre, y down (the node space is y up), in node units.
    const Pt2 mid = c.rect.centre();
    // With the centre at (100, 50), the text point (0, -10) lands at (100, 60) in node space,
    // above the centre, so glyphs stand upright.
    const Affine2 textToOut = m * Affine2{1, 0, 0, -1, mid.x, mid.y};
    const cairo_matrix_t matrix = toCairo(textToOut);
    cairo_set_matrix(cr_, &matrix);
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, c.fontSize);
    // Without hinting, glyph shapes and advances are not snapped to whole pixels, so text keeps
    // its proportions at any scale. Cairo copies the options, so they can be freed at once.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    setColour(cr_, c.colour);

    // Empty lines are kept: "a\n\nb" gives three lines, and a trailing newline adds an empty one
    // that still takes up height.
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = c.text.find('\n', start);
        lines.push_back(c.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    cairo_font_extents_t font;
    cairo_font_extents(cr_, &font);
    // A single line is centred by its ascent and descent alone; several use the font's line
    // spacing.
    const double lineHeight = lines.size() > 1 ? font.height : font.ascent + font.descent;
    // Centres the block on y = 0. Two lines with a height of 20 and an ascent of 15 get baselines
    // at -5 and 15, so the block spans -20 to 20.
    double baseline = -lineHeight * static_cast<double>(lines.size()) / 2 + font.ascent;
    for (const std::string& line : lines) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr_, line.c_str(), &ext);
        // Each line is centred by its advance, which counts trailing spaces that the ink width
        // would leave out.
        cairo_move_to(cr_, -ext.x_advance / 2, baseline);
        cairo_show_text(cr_, line.c_str());
        baseline += lineHeight;
    }
    ++stats_.texts;
}

// ---- clip groups --------------------------------------------------------------------------

void RasterCanvas::beginGroup(const DrawCommand& c, const Affine2& m) {
    ++stats_.groups;
    // The save and the id are pushed before the stencil is checked, so an unusable group still
    // pairs with its clipEnd.
    cairo_save(cr_);
    groups_.push_back(c.clipId);
    // An inverted group is always a disc, whatever discStencil says, so rect.w is read as a
    // radius.
    const bool disc = c.inverted || c.discStencil;
    const bool usable = finite(m) && finite(c.rect) && invertible(m) &&
                        (disc ? withinReach(m.apply({c.rect.x, c.rect.y})) && c.rect.w * pixelScale(m) <= kFarOut
                              : withinReach(m.apply({c.rect.x, c.rect.y})) &&
                                    withinReach(m.apply({c.rect.maxX(), c.rect.maxY()})));
    if (!usable) {
        // A stencil nowhere: the group shows nothing (inverted or not).
        cairo_rectangle(cr_, 0, 0, 0, 0);
        // Clips only ever shrink until a restore, so groups nested in this one are hidden too.
        cairo_clip(cr_);
        return;
    }
    const cairo_matrix_t matrix = toCairo(m);
    if (c.inverted) {
        // Everything but the disc: the whole canvas with the disc cut out of it.
        cairo_rectangle(cr_, 0, 0, width_, height_);
        // Path points are fixed in output space as they are added, so the canvas rectangle stays
        // put when the matrix changes. It counts on the identity matrix being in force on entry.
        cairo_set_matrix(cr_, &matrix);
        // Otherwise the arc would be joined to the rectangle by a line.
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, c.rect.x, c.rect.y, std::max(0.0f, c.rect.w), 0, 2 * M_PI);
        // A point in the disc lies in both shapes and is left out; elsewhere on the canvas it lies
        // in one and is kept.
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr_);
        // The clip already taken is unaffected; fills drawn inside the group need the default rule
        // back.
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    } else {
        cairo_set_matrix(cr_, &matrix);
        if (disc) {
            cairo_arc(cr_, c.rect.x, c.rect.y, std::max(0.0f, c.rect.w), 0, 2 * M_PI);
        } else {
            cairo_rectangle(cr_, c.rect.x, c.rect.y, c.rect.w, c.rect.h);
        }
        cairo_clip(cr_);
    }
    // The next inverted group adds its canvas rectangle in raw pixels, so no matrix may be left
    // behind.
    cairo_identity_matrix(cr_);
}

// ---- pixels -------------------------------------------------------------------------------

const std::uint32_t* RasterCanvas::pixels() const {
    return surface_ ? reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_)) : nullptr;
}

int RasterCanvas::stride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

Rgba8 RasterCanvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // The stride is in bytes and may include padding, so the row is found through a byte pointer.
    const auto* row = reinterpret_cast<const unsigned char*>(pixels()) + static_cast<std::ptrdiff_t>(y) * stride();
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    const std::uint32_t a = p >> 24;
    // Undoes the premultiplication, rounding to nearest: a stored 64 at alpha 128 gives (64 * 255
    // + 64) / 128 = 128. Alpha 0 must not reach the division.
    auto channel = [&](int shift) -> std::uint8_t {
        const std::uint32_t v = (p >> shift) & 0xFF;
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
    };
    return {channel(16), channel(8), channel(0), static_cast<std::uint8_t>(a)};
}

bool RasterCanvas::savePng(const std::string& path, std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!surface_) return fail(error_);
    // Written without alpha, as the screen shows it.
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // A surface that could not be created reports its error here as well, since Cairo lets calls
    // on it pass without effect.
    const cairo_status_t status = cairo_surface_write_to_png(rgb, path.c_str());
    cairo_surface_destroy(rgb);
    if (status != CAIRO_STATUS_SUCCESS) {
        return fail("cannot write \"" + path + "\": " + cairo_status_to_string(status));
    }
    return true;
}

}  // namespace ge
