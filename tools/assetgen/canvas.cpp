/*
 * Draws a picture's parts onto a Cairo context: colours are blended, shapes are laid down as
 * paths, and shaded discs and styled text are painted on top. The path builders only append to the
 * current path, leaving the caller to fill or stroke it, while the look and text routines paint at
 * once. Shared state is the context itself, and cairo_save does not cover the current path, so a
 * path left over before a painting call gets painted with it. Text is measured with the font
 * selected first, then placed from those extents.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace ag {

// ---- Colours ------------------------------------------------------------------------------

Rgb mix(Rgb a, Rgb b, double t) {
    // t is not clamped: 0 gives a and 1 gives b, while values outside that range extrapolate past
    // them. lighten and darken inherit this; darkening a channel of 0.8 by 0.5 gives 0.4.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb hsv(double h, double s, double v) {
    // Wraps any hue into one turn, negatives included: -0.25 becomes 0.75. With s = v = 1 that
    // gives f = 4.5, sector 4, frac 0.5 and the colour (0.5, 0, 1).
    h = h - std::floor(h);
    double f = h * 6.0;
    // The modulo matters when a tiny negative hue rounds to exactly 1 after wrapping: f is then 6,
    // which must land in sector 0.
    int i = static_cast<int>(f) % 6;
    double frac = f - std::floor(f);
    double p = v * (1 - s), q = v * (1 - s * frac), t = v * (1 - s * (1 - frac));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void addStop(cairo_pattern_t* p, double at, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

// ---- Canvas -------------------------------------------------------------------------------

Canvas::Canvas(int width, int height, bool alpha)
    : w_(width),
      h_(height),
      surface_(cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width,
                                          height)),
      cr_(cairo_create(surface_)) {
    // The initialisers run in the header's declaration order, so surface_ must stay declared
    // before cr_, which is created from it.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    // Without hinting, glyph shapes and advances are not snapped to whole pixels, so measured
    // widths scale evenly with font size.
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, fo);
    // The context keeps its own copy of the options, so this object is released here.
    cairo_font_options_destroy(fo);
}

Canvas::~Canvas() {
    // Pointers handed out by cr() and surface() are borrowed, and must not be used after this
    // unless the caller took its own reference.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// ---- Randomness ---------------------------------------------------------------------------

std::uint64_t Rng::next() {
    // The state moves by a fixed odd step and wraps modulo 2^64, so every seed works, zero
    // included. Results depend only on the seed and the number of earlier draws; adding a draw
    // shifts all later ones.
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform(double lo, double hi) {
    // Dropping 11 bits leaves 53, which a double holds exactly; dividing by 2^53 gives a fraction
    // from 0 to just under 1. Don't put two draws in one argument list where order matters, since
    // C++ leaves their evaluation order unspecified.
    return lo + (hi - lo) * (static_cast<double>(next() >> 11) / 9007199254740992.0);
}

// ---- Paths --------------------------------------------------------------------------------

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The unit circle is scaled only while the path is built, so a later stroke keeps an even
    // width. Both radii must be non-zero, as Cairo rejects a singular matrix. No new sub-path is
    // started: an existing current point gets joined to the ellipse by a line.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius so opposite corners cannot overlap: a 100 by 20 box with r = 30 gets 10,
    // making its short ends half circles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // The arcs run clockwise on screen from the top right corner, and Cairo joins each to the next
    // with the straight edge.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner vertices alternate at half the tip spacing: 5 points give 10 vertices,
        // 36 degrees apart, the first a tip at the rotation angle.
        double a = rotation + i * kPi / points;
        double rr = (i % 2 == 0) ? outer : inner;
        double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double size) {
    double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    // Runs from the bottom tip up the left lobe to the notch; the next curve mirrors it back, so
    // its control points are in reverse order. Change both together to keep the symmetry.
    cairo_curve_to(cr, cx - s * 1.35, cy + s * 0.05, cx - s * 0.95, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.95, cy - s * 1.05, cx + s * 1.35, cy + s * 0.05, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        // The first vertex lies at the rotation angle, so 4 sides with rotation 0 give a diamond,
        // not an upright square.
        double a = rotation + i * 2 * kPi / sides;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void gearPath(cairo_t* cr, double cx, double cy, double outer, double inner, int teeth) {
    cairo_new_sub_path(cr);
    double step = 2 * kPi / teeth;
    for (int i = 0; i < teeth; ++i) {
        double a = i * step - kPi / 2;
        // Each tooth is centred on a, wide at the root and narrower at the tip. With 8 teeth a
        // step is 45 degrees: the root spans 27 and the tip 15.3.
        double pts[4][2] = {{inner, a - step * 0.30},
                            {outer, a - step * 0.17},
                            {outer, a + step * 0.17},
                            {inner, a + step * 0.30}};
        for (int k = 0; k < 4; ++k) {
            double x = cx + pts[k][0] * std::cos(pts[k][1]);
            double y = cy + pts[k][0] * std::sin(pts[k][1]);
            if (i == 0 && k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        // The valley ends at 0.70 of a step, exactly where the next tooth begins at -0.30, so the
        // two fractions must keep adding up to 1.
        cairo_arc(cr, cx, cy, inner, a + step * 0.30, a + step * 0.70);
    }
    cairo_close_path(cr);
}

void boltPath(cairo_t* cr, double cx, double cy, double h) {
    double s = h / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx + 0.20 * s, cy - s);
    cairo_line_to(cr, cx - 0.45 * s, cy + 0.12 * s);
    cairo_line_to(cr, cx - 0.02 * s, cy + 0.12 * s);
    cairo_line_to(cr, cx - 0.22 * s, cy + s);
    cairo_line_to(cr, cx + 0.48 * s, cy - 0.18 * s);
    cairo_line_to(cr, cx + 0.05 * s, cy - 0.18 * s);
    cairo_close_path(cr);
}

// ---- Looks --------------------------------------------------------------------------------

void glassOverlay(cairo_t* cr, double cx, double cy, double r, double strength) {
    cairo_save(cr);
    // Bounce light along the lower edge.
    cairo_pattern_t* bounce = cairo_pattern_create_radial(cx + 0.1 * r, cy + 0.75 * r, 0,
                                                          cx + 0.1 * r, cy + 0.75 * r, 0.7 * r);
    addStop(bounce, 0, {1, 1, 1}, 0.35 * strength);
    addStop(bounce, 1, {1, 1, 1}, 0);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    // This clip holds until the final restore, confining the highlight and sparkle to the disc as
    // well.
    cairo_clip(cr);
    cairo_set_source(cr, bounce);
    cairo_paint(cr);
    cairo_pattern_destroy(bounce);

    // Main highlight: a tilted ellipse in the upper left.
    cairo_save(cr);
    cairo_translate(cr, cx - 0.30 * r, cy - 0.42 * r);
    cairo_rotate(cr, -0.55);
    cairo_scale(cr, 0.46 * r, 0.27 * r);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Restoring before the gradient is made keeps the tilted ellipse as path but puts the gradient
    // back in unrotated, unscaled coordinates.
    cairo_restore(cr);
    cairo_pattern_t* hl = cairo_pattern_create_linear(cx, cy - 0.75 * r, cx, cy - 0.1 * r);
    addStop(hl, 0, {1, 1, 1}, 0.92 * strength);
    addStop(hl, 1, {1, 1, 1}, 0.05 * strength);
    cairo_set_source(cr, hl);
    cairo_fill(cr);
    cairo_pattern_destroy(hl);

    // A small sparkle.
    cairo_arc(cr, cx + 0.42 * r, cy - 0.36 * r, 0.07 * r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75 * strength);
    cairo_fill(cr);
    cairo_restore(cr);
}

void glossyBubble(cairo_t* cr, double cx, double cy, double r, Rgb base) {
    cairo_save(cr);
    cairo_pattern_t* body =
        cairo_pattern_create_radial(cx - 0.32 * r, cy - 0.38 * r, 0.05 * r, cx, cy, r * 1.05);
    addStop(body, 0, lighten(base, 0.55));
    addStop(body, 0.45, base);
    addStop(body, 1, darken(base, 0.5));
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // The overlay goes on before the rim, so its highlights never wash out the dark edge.
    glassOverlay(cr, cx, cy, r);

    // Insetting by half the line width keeps the rim inside the radius: with r = 20 it covers 18.5
    // to 20.
    cairo_arc(cr, cx, cy, r - 0.75, 0, 2 * kPi);
    setColour(cr, darken(base, 0.6), 0.85);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(g, 0, c, alpha);
    // Falls quickly, then slowly: with alpha 1 and r = 100, opacity is 0.45 at 40 pixels and 0 at
    // 100.
    addStop(g, 0.4, c, alpha * 0.45);
    addStop(g, 1, c, 0);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(g);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top, alpha);
    addStop(p, 1, bottom, alpha);
    // Not wrapped in a save, so the gradient remains the context's source afterwards; the fill
    // also consumes the path.
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// ---- Text ---------------------------------------------------------------------------------

void selectFont(cairo_t* cr, const TextStyle& s) {
    // Changes the context's font, so callers here bracket it with save and restore. It must
    // precede any measuring.
    cairo_select_font_face(cr, s.serif ? "DejaVu Serif" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           s.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, s.size);
}

void drawTextAt(cairo_t* cr, const std::string& text, double x, double baseline,
                const TextStyle& s) {
    cairo_save(cr);
    selectFont(cr, s);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Round joins stop wide outlines from growing spikes at sharp glyph corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (s.shadow > 0) {
        cairo_move_to(cr, x + s.shadow * 0.4, baseline + s.shadow);
        cairo_text_path(cr, text.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        // The shadow is widened like the text, so its silhouette matches the outlined letters.
        if (s.outlineWidth > 0) {
            cairo_set_line_width(cr, s.outlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.c_str());
    if (s.outlineWidth > 0) {
        setColour(cr, s.outline);
        // A stroke straddles the glyph edge and the fill then covers its inner half, so a doubled
        // width of 6 leaves the requested 3 visible.
        cairo_set_line_width(cr, s.outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    if (s.gradient) {
        // y_bearing is measured from the baseline, negative upwards: baseline 100, bearing -24 and
        // height 30 span the gradient from 76 to 106.
        double top = baseline + e.y_bearing, bottom = top + e.height;
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
        addStop(p, 0, s.fill);
        addStop(p, 1, s.fill2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    } else {
        setColour(cr, s.fill);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& s) {
    cairo_save(cr);
    selectFont(cr, s);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    // Shifts the origin so the ink box's middle lands on the centre: bearing -24 and height 24 put
    // the baseline at cy + 12. The baseline therefore varies with the letters used, and outline
    // and shadow are not counted.
    drawTextAt(cr, text, cx - (e.x_bearing + e.width / 2), cy - (e.y_bearing + e.height / 2), s);
}

double drawParagraph(cairo_t* cr, const std::string& text, double x, double y, double w,
                     double lineHeight, const TextStyle& s) {
    std::vector<std::string> lines;
    cairo_save(cr);
    selectFont(cr, s);
    std::istringstream words(text);
    std::string word, line;
    // Splitting on whitespace collapses runs of spaces and drops line breaks in the text.
    while (words >> word) {
        std::string trial = line.empty() ? word : line + " " + word;
        cairo_text_extents_t e;
        cairo_text_extents(cr, trial.c_str(), &e);
        // A word wider than the box is still accepted on an empty line; otherwise a blank line
        // would be pushed before it. It then overflows equally on both sides.
        if (e.x_advance > w && !line.empty()) {
            lines.push_back(line);
            line = word;
        } else {
            line = trial;
        }
    }
    if (!line.empty()) lines.push_back(line);
    cairo_font_extents_t fe;
    // Must be read before the restore, while the paragraph's font is still selected.
    cairo_font_extents(cr, &fe);
    cairo_restore(cr);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        cairo_save(cr);
        selectFont(cr, s);
        cairo_text_extents_t e;
        cairo_text_extents(cr, lines[i].c_str(), &e);
        cairo_restore(cr);
        // y is the top of the box, so the first baseline sits one ascent below: y = 10, ascent 30
        // and line height 40 give 40, 80, 120.
        double baseline = y + fe.ascent + lineHeight * static_cast<double>(i);
        drawTextAt(cr, lines[i], x + (w - e.x_advance) / 2, baseline, s);
    }
    // Counts whole line heights, not ink; text without words draws nothing and returns 0.
    return lineHeight * static_cast<double>(lines.size());
}

}  // namespace ag
