#pragma once
// Drawing helpers shared by every picture of the pack: colours, a Cairo canvas that owns
// its surface, common paths (rounded boxes, stars, hearts) and the house looks (glossy
// bubbles, outlined text, glowing discs). Everything is plain Cairo.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ag {

// ---- Colours ------------------------------------------------------------------------------

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..1
};

constexpr Rgb rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
inline Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }
/// Hue in turns (0..1), saturation and value 0..1.
Rgb hsv(double h, double s, double v);

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double at, Rgb c, double alpha = 1.0);

// ---- Canvas -------------------------------------------------------------------------------

/// An image surface with its context. Opaque canvases (alpha = false) are written as
/// 24-bit PNGs, which keeps the big backgrounds small.
class Canvas {
public:
    Canvas(int width, int height, bool alpha = true);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// ---- Deterministic randomness ---------------------------------------------------------------

/// Small private generator (SplitMix64): the same seed gives the same pictures everywhere.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next();
    /// Uniform in [lo, hi).
    double uniform(double lo, double hi);
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t s_;
};

// ---- Paths --------------------------------------------------------------------------------

constexpr double kPi = 3.14159265358979323846;

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
/// Adds an axis-aligned ellipse (centre, radii) to the current path.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = -kPi / 2);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double rotation);
void gearPath(cairo_t* cr, double cx, double cy, double outer, double inner, int teeth);
void boltPath(cairo_t* cr, double cx, double cy, double h);

// ---- Looks --------------------------------------------------------------------------------

/// A glossy sphere: shaded body, dark rim, bounce light and a white highlight.
void glossyBubble(cairo_t* cr, double cx, double cy, double r, Rgb base);
/// Only the glass look (highlight and rim) over whatever was drawn inside the circle.
void glassOverlay(cairo_t* cr, double cx, double cy, double r, double strength = 1.0);
/// A soft radial glow fading to transparent at `r`.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha = 1.0);
/// Fills the current path with a vertical gradient from `top` to `bottom` between y0 and y1.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);

struct TextStyle {
    double size = 32;
    bool bold = true;
    bool serif = false;
    Rgb fill{1, 1, 1};
    Rgb fill2{1, 1, 1};   // bottom colour of a vertical gradient when `gradient`
    bool gradient = false;
    Rgb outline{0, 0, 0};
    double outlineWidth = 0;  // 0: no outline
    double shadow = 0;        // drop-shadow offset in pixels, 0: none
};

void selectFont(cairo_t* cr, const TextStyle& s);
/// Draws one line of text centred on (cx, cy), using the ink box of the text.
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& s);
/// Draws one line with its baseline at y, starting at x (left aligned).
void drawTextAt(cairo_t* cr, const std::string& text, double x, double baseline,
                const TextStyle& s);
/// Word-wrapped text in a box, centred line by line; returns the height used.
double drawParagraph(cairo_t* cr, const std::string& text, double x, double y, double w,
                     double lineHeight, const TextStyle& s);

}  // namespace ag
