// The board's frames: every bubble and board piece of "Bubble/GameBubble.plist", the
// frame animations of "Anis/FrameAni/FrameAni.plist", the five colour bubbles that
// are loaded as files and the colour-blind symbols drawn on them.
//
// Sizes follow the board: a cell is 720 / 11 = 65.45 px wide, so bubble-sized frames are
// 66 x 66 (shown at scale 1) and the colour bubbles, which the game scales by
// D / (width - 2), are 67 x 67.

#include <cmath>
#include <string>

#include "motifs.h"
#include "output.h"
#include "palette.h"

namespace ag {
namespace {

// The helpers below take their centre from kC, but many offsets and ranges, such as the 8 to 58 px
// spread of the lava plates, are plain pixels of a 66 px frame. Changing this size alone would
// shift the bubbles and leave those details behind.
constexpr int kCell = 66;
constexpr double kC = kCell / 2.0;  // centre of a cell-sized frame
// Centred on 33, the bubble spans 2 to 64 and leaves 2 px clear on each side for the smoothed
// edge.
constexpr double kR = 31.0;         // bubble radius inside a 66 px frame

// The drawing function is only stored here, not run. Whatever it needs must therefore live inside
// it, which is why the lambdas passed in below capture sizes and colours by value and not by
// reference.
Sprite sprite(std::string name, int w, int h, std::function<void(cairo_t*)> draw) {
    return Sprite{std::move(name), w, h, std::move(draw)};
}

// ---- Colour-blind symbols -------------------------------------------------------------------

constexpr int kSymbol = 48;  // the symbol pictures, drawn at about half a colour bubble

/// The outline of the symbol of colour `code` (0 drop, 1 leaf, 2 heart, 3 star, 4 moon),
/// centred on (c, c) within about s of it.
void colourSymbolPath(cairo_t* cr, int code, double c, double s) {
    // Only adds to the current path; the caller strokes or fills it. With c = 24 and s = 17, as
    // colourSymbol passes them, the drop runs from y = 7 down to 24 + 0.98 * 17 = 40.7, inside the
    // 48 px picture. Codes other than 0 to 3 end in the moon.
    switch (code) {
        case 0:  // a drop, point up
            cairo_move_to(cr, c, c - s);
            cairo_curve_to(cr, c + 0.18 * s, c - 0.55 * s, c + 0.68 * s, c - 0.1 * s, c + 0.68 * s, c + 0.3 * s);
            // With y pointing down, an arc from 0 to pi passes through the bottom. It starts
            // exactly where the right-hand curve ends, at (c + 0.68 s, c + 0.3 s), so no joining
            // line appears.
            cairo_arc(cr, c, c + 0.3 * s, 0.68 * s, 0, kPi);
            cairo_curve_to(cr, c - 0.68 * s, c - 0.1 * s, c - 0.18 * s, c - 0.55 * s, c, c - s);
            cairo_close_path(cr);
            break;
        case 1:  // a leaf, leaning right
            cairo_move_to(cr, c - 0.8 * s, c + 0.85 * s);
            cairo_curve_to(cr, c - 1.0 * s, c - 0.4 * s, c + 0.1 * s, c - 0.95 * s, c + 0.9 * s, c - 0.9 * s);
            cairo_curve_to(cr, c + 0.95 * s, c - 0.1 * s, c + 0.45 * s, c + 0.95 * s, c - 0.8 * s, c + 0.85 * s);
            cairo_close_path(cr);
            break;
        case 2:
            heartPath(cr, c, c + 0.05 * s, 1.9 * s);
            break;
        case 3:
            starPath(cr, c, c + 0.08 * s, 1.05 * s, 0.45 * s, 5);
            break;
        default: {  // a crescent moon opening to the upper right
            // The path is not part of what cairo saves and its points are already transformed when
            // added. The crescent therefore stays turned after the restore, while the caller's pen
            // is unaffected.
            cairo_save(cr);
            cairo_translate(cr, c, c);
            cairo_rotate(cr, -0.5);
            // Circle A (radius s) less circle B (0.85 s, 0.55 s to the right): they cross
            // at 58.2 degrees on A and 91.5 degrees on B.
            const double a = 58.2 * kPi / 180, b = 91.5 * kPi / 180;
            // Without a new sub-path, cairo would draw a straight line from any current point to
            // the start of the arc.
            cairo_new_sub_path(cr);
            // The first arc goes the long way round the left of A; the second comes back against
            // the angle along the left of B. Along the axis the moon reaches from -s to 0.55 s -
            // 0.85 s = -0.3 s, so it is 0.7 s thick, about 12 px at s = 17.
            cairo_arc(cr, 0, 0, s, a, 2 * kPi - a);
            cairo_arc_negative(cr, 0.55 * s, 0, 0.85 * s, 2 * kPi - b, b);
            cairo_close_path(cr);
            cairo_restore(cr);
            break;
        }
    }
}

void colourSymbol(cairo_t* cr, int code) {
    const double c = kSymbol / 2.0, s = 17;
    // A soft dark halo first, so that the white reads on yellow as well as on blue.
    colourSymbolPath(cr, code, c, s);
    setColour(cr, kInk, 0.55);
    cairo_set_line_width(cr, 7);
    // Round joins stop the sharp tips of the drop, leaf, star and moon from growing long mitred
    // spikes under the wide stroke. The setting also holds for the outline below.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The stroke above used up the path, so it is built again. The fill after it preserves the
    // path for the outline.
    colourSymbolPath(cr, code, c, s);
    setColour(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Still uses the ink colour set for the outline, so this must stay after that stroke.
    if (code == 1) {  // the leaf's midrib
        cairo_move_to(cr, c - 0.6 * s, c + 0.65 * s);
        cairo_curve_to(cr, c - 0.1 * s, c + 0.05 * s, c + 0.35 * s, c - 0.45 * s, c + 0.8 * s, c - 0.8 * s);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// ---- Special bubbles ----------------------------------------------------------------------

void rainbowBubble(cairo_t* cr, double cx, double cy, double r) {
    // The colour wheel and its shading are painted inside a circular clip; the glass and the rim
    // come after the restore, so that the clip does not cut them.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_clip(cr);
    const int wedges = 48;
    for (int i = 0; i < wedges; ++i) {
        // Each wedge is 7.5 degrees and starts from the top; wedge 12, with a quarter of the hues
        // behind it, begins at the right. The 1.05 makes each one overlap the next slightly, since
        // edges that merely touch would show as thin smoothed seams.
        double a0 = i * 2 * kPi / wedges - kPi / 2, a1 = (i + 1.05) * 2 * kPi / wedges - kPi / 2;
        cairo_move_to(cr, cx, cy);
        // The wedges run 2 px past the bubble so that the clip alone shapes the edge.
        cairo_arc(cr, cx, cy, r + 2, a0, a1);
        cairo_close_path(cr);
        setColour(cr, hsv(static_cast<double>(i) / wedges, 0.75, 1.0));
        cairo_fill(cr);
    }
    // The inner circle sits up and to the left, which puts the highlight there and darkens the
    // opposite rim. The paint call fills everything it is allowed to, so it relies on the clip
    // still being active.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    addStop(shade, 0, {1, 1, 1}, 0.55);
    addStop(shade, 0.5, {1, 1, 1}, 0.0);
    addStop(shade, 1, {0.1, 0, 0.2}, 0.45);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    // The context holds its own reference to the pattern once it is the source, so this only gives
    // up ours. The other gradients here follow the same rule.
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
    glassOverlay(cr, cx, cy, r);
    // Half of the 1.5 px stroke falls outside its radius, so drawing at r - 0.75 puts the outer
    // edge exactly on r.
    cairo_arc(cr, cx, cy, r - 0.75, 0, 2 * kPi);
    setColour(cr, rgb(70, 30, 110), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void blackBubble(cairo_t* cr) {
    glossyBubble(cr, kC, kC, kR, rgb(48, 38, 62));
    cairo_save(cr);
    starPath(cr, kC, kC + 2, 15, 6, 5);
    setColour(cr, rgb(170, 90, 255), 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_arc(cr, kC, kC + 2, 18, 0, 2 * kPi);
    setColour(cr, rgb(170, 90, 255), 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Drawn last, so that the gloss lies over the star and the ring and they seem to be inside the
    // bubble.
    glassOverlay(cr, kC, kC, kR, 0.5);
}

void bombBubble(cairo_t* cr) {
    cairo_save(cr);
    // The body is smaller than kR and moved down and left: it spans 6 to 58 across and 10 to 62
    // down. That frees the upper right corner for the fuse, which ends at (59, 2).
    double cx = kC - 1, cy = kC + 3, r = 26;
    glossyBubble(cr, cx, cy, r, rgb(44, 48, 78));
    // Cap and fuse.
    cairo_save(cr);
    cairo_translate(cr, cx + 15, cy - 19);
    cairo_rotate(cr, 0.7);
    roundedRect(cr, -6, -5, 12, 9, 2);
    // Restoring before the fill undoes the turn for later drawing but keeps the cap's path where
    // it was built.
    cairo_restore(cr);
    setColour(cr, rgb(120, 120, 140));
    cairo_fill(cr);
    cairo_move_to(cr, cx + 19, cy - 23);
    cairo_curve_to(cr, cx + 22, cy - 30, cx + 28, cy - 30, cx + 27, cy - 34);
    setColour(cr, rgb(160, 110, 60));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    sparkle(cr, cx + 27, cy - 33, 7, rgb(255, 200, 60));
    // A red warning band.
    cairo_save(cr);
    // Clipping to a circle 2 px inside the body lets the band be a plain rectangle of full width
    // whose ends follow the curve.
    cairo_arc(cr, cx, cy, r - 2, 0, 2 * kPi);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - r, cy + 3, 2 * r, 6);
    setColour(cr, rgb(230, 50, 50), 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

void swirlArrows(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        // Each third of the turn is 2.09 radians. The arc takes 1.5, and the head starts 0.12
        // further on with its tip about 0.3 beyond, so roughly 0.17 stays free before the next
        // arrow. A longer arc would run into it.
        double a0 = i * 2 * kPi / 3, a1 = a0 + 1.5;
        cairo_arc(cr, cx, cy, r, a0, a1);
        setColour(cr, darken(c, 0.5), 0.9);
        // The dark stroke goes under a narrower light one and shows as an edge. At r = 25 they are
        // 5.5 and 3.25 px wide, which leaves about 1.1 px of dark on each side.
        cairo_set_line_width(cr, r * 0.22);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r, a0, a1);
        setColour(cr, c);
        cairo_set_line_width(cr, r * 0.13);
        cairo_stroke(cr);
        double hx = cx + r * std::cos(a1 + 0.12), hy = cy + r * std::sin(a1 + 0.12);
        // (-sin, cos) is the derivative of the circle point, so it points towards growing angles,
        // clockwise on screen. The head is built from this tangent t and the outward normal n: tip
        // ahead along t, barbs to either side along n.
        double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
        double nx = std::cos(a1), ny = std::sin(a1);
        cairo_move_to(cr, hx + tx * r * 0.3, hy + ty * r * 0.3);
        cairo_line_to(cr, hx - tx * r * 0.08 + nx * r * 0.25, hy - ty * r * 0.08 + ny * r * 0.25);
        cairo_line_to(cr, hx - tx * r * 0.08 - nx * r * 0.25, hy - ty * r * 0.08 - ny * r * 0.25);
        cairo_close_path(cr);
        setColour(cr, c);
        cairo_fill_preserve(cr);
        setColour(cr, darken(c, 0.5));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void lavaBubble(cairo_t* cr, bool flames) {
    glossyBubble(cr, kC, kC, kR, rgb(240, 90, 20));
    cairo_save(cr);
    cairo_arc(cr, kC, kC, kR - 1, 0, 2 * kPi);
    cairo_clip(cr);
    // Separate seeds give the two lava frames different plates.
    Rng rng(flames ? 71 : 14);
    // Dark crust plates with glowing seams between them.
    for (int i = 0; i < 7; ++i) {
        // A plate can be centred at x = 58 with a radius near 11 and so reach past the frame. The
        // clip at kR - 1 cuts it off and keeps the bubble's rim uncovered.
        double x = rng.uniform(8, 58), y = rng.uniform(14, 60), r = rng.uniform(6, 11);
        polygonPath(cr, x, y, r, 5 + rng.below(2), rng.uniform(0, 6.28));
        setColour(cr, rgb(90, 24, 10), flames ? 0.45 : 0.75);
        cairo_fill_preserve(cr);
        setColour(cr, rgb(255, 210, 80), 0.9);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The flames come after the restore because they may leave the circle that confines the crust.
    if (flames) {
        glow(cr, kC, kC, 30, rgb(255, 200, 60), 0.6);
        flame(cr, kC, kC + 2, 34);
    }
    glassOverlay(cr, kC, kC, kR, 0.8);
}

void magicBall(cairo_t* cr) {
    glossyBubble(cr, kC, kC, kR, rgb(100, 40, 190));
    cairo_save(cr);
    cairo_arc(cr, kC, kC, kR - 2, 0, 2 * kPi);
    cairo_clip(cr);
    glow(cr, kC - 6, kC + 6, 22, rgb(120, 240, 220), 0.7);
    glow(cr, kC + 9, kC - 4, 18, rgb(255, 120, 220), 0.6);
    Rng rng(8);
    for (int i = 0; i < 10; ++i) {
        // The dots are spread over a square whose corners lie 32.5 px from the centre, beyond the
        // clip radius of 29. Some may therefore be cut or hidden, and ten is an upper limit for
        // what is seen.
        cairo_arc(cr, rng.uniform(10, 56), rng.uniform(10, 56), rng.uniform(0.6, 1.4), 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    sparkle(cr, kC, kC + 2, 15, rgb(255, 250, 200));
    glassOverlay(cr, kC, kC, kR, 0.8);
}

void lightningBubble(cairo_t* cr) {
    glossyBubble(cr, kC, kC, kR, rgb(90, 170, 250));
    glow(cr, kC, kC, 24, rgb(220, 250, 255), 0.6);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    boltPath(cr, kC, kC + 1, 38);
    setColour(cr, rgb(40, 60, 140));
    cairo_set_line_width(cr, 3);
    // The outline is stroked first and the path kept for the gradient fill, which then covers the
    // inner half of the stroke. Of the 3 px, 1.5 px remain visible around the bolt.
    cairo_stroke_preserve(cr);
    fillVertical(cr, kC - 19, kC + 20, rgb(255, 255, 220), rgb(255, 210, 40));
    cairo_restore(cr);
    glassOverlay(cr, kC, kC, kR, 0.6);
}

void blackHole(cairo_t* cr) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(kC, kC, 2, kC, kC, kR);
    addStop(p, 0, rgb(0, 0, 0));
    addStop(p, 0.45, rgb(30, 8, 50));
    addStop(p, 0.85, rgb(120, 50, 200));
    addStop(p, 1, rgb(200, 140, 255));
    cairo_arc(cr, kC, kC, kR, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Spiral arms (a four-fold spiral reads the same while it turns).
    cairo_arc(cr, kC, kC, kR - 1, 0, 2 * kPi);
    // The arms run out to kR, so the clip at kR - 1 trims their round ends just inside the rim.
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int arm = 0; arm < 4; ++arm) {
        double base = arm * kPi / 2;
        cairo_new_path(cr);
        for (int k = 0; k <= 40; ++k) {
            double t = k / 40.0;
            // Radius and angle both grow evenly with t, from 4 px to kR over 3.2 radians, a little
            // more than half a turn. Halfway, at k = 20, the point is 17.5 px out and 1.6 radians
            // past the arm's start.
            double a = base + t * 3.2, rr = 4 + t * (kR - 4);
            double x = kC + rr * std::cos(a), y = kC + rr * std::sin(a);
            if (k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        setColour(cr, rgb(230, 180, 255), 0.55);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // This disc has to follow the arms: they begin 4 px from the centre, and a radius of 6 hides
    // their starts.
    cairo_arc(cr, kC, kC, 6, 0, 2 * kPi);
    setColour(cr, rgb(0, 0, 0));
    cairo_fill(cr);
    cairo_arc(cr, kC, kC, kR - 0.75, 0, 2 * kPi);
    setColour(cr, rgb(60, 20, 100));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void cloudRotating(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        double a0 = i * 2 * kPi / 3;
        // The three arcs lie on growing radii and fade outwards. For r = 34 they are at 18.7, 23.8
        // and 28.9 px with opacities 0.75, 0.6 and 0.45. The outermost edge stays near 31 px,
        // inside the 35 px half frame.
        cairo_arc(cr, cx, cy, r * (0.55 + 0.15 * i), a0, a0 + 2.0);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.75 - 0.15 * i);
        cairo_set_line_width(cr, r * 0.12);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void seahorseBubble(cairo_t* cr, Rgb base, double grow, double alpha) {
    glossyBubble(cr, kC, kC, kR, base);
    // With nothing to grow, only the plain bubble is left and the second gloss is skipped too. The
    // return comes before the save, so the saved states stay balanced.
    if (grow <= 0) return;
    cairo_save(cr);
    // The seahorse is drawn opaque into a group of its own and faded as one picture. Applying
    // alpha to each part would let overlapping parts show through one another.
    cairo_push_group(cr);
    seahorse(cr, kC + 1, kC + 1, 46 * grow, lighten(base, 0.6));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    glassOverlay(cr, kC, kC, kR, 0.45);
}

void threeEyeBall(cairo_t* cr) {
    // The ball is smaller and sits 2 px low, so its top is at y = 6 and the horns, with tips at y
    // = 1, have room inside the frame.
    glossyBubble(cr, kC, kC + 2, 29, rgb(120, 196, 60));
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, kC + side * 12, kC - 22);
        cairo_line_to(cr, kC + side * 20, kC - 32);
        cairo_line_to(cr, kC + side * 22, kC - 18);
        cairo_close_path(cr);
        setColour(cr, rgb(250, 230, 200));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(80, 60, 40));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    threeEyes(cr, kC, kC + 6, 24);
}

void gearRing(cairo_t* cr, double cx, double cy, double outer) {
    cairo_save(cr);
    // Under the even-odd rule the inner circle becomes a hole whichever way the two outlines run.
    // The restore at the end returns the caller's own rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    gearPath(cr, cx, cy, outer, outer * 0.80, 6);
    // Keeps cairo from joining the gear's last point to the inner circle with a line, which would
    // show in the stroke.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, outer * 0.66, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - outer, cy - outer, cx + outer, cy + outer);
    addStop(p, 0, rgb(255, 220, 140));
    addStop(p, 0.5, rgb(200, 130, 50));
    addStop(p, 1, rgb(120, 70, 30));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, rgb(70, 36, 12));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3 - kPi / 2 + kPi / 6;
        // The rivets sit midway between the hole at 0.66 and the gear's inner radius at 0.80. At
        // outer = 37 that band is about 5 px wide, enough for a rivet 3.6 px across; a much
        // smaller gear would need smaller rivets.
        cairo_arc(cr, cx + outer * 0.73 * std::cos(a), cy + outer * 0.73 * std::sin(a), 1.8, 0, 2 * kPi);
        setColour(cr, rgb(90, 50, 20));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void gearBubble(cairo_t* cr) {
    glossyBubble(cr, kC, kC, kR, rgb(196, 140, 70));
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    gearPath(cr, kC, kC + 1, 19, 14, 8);
    cairo_new_sub_path(cr);
    cairo_arc(cr, kC, kC + 1, 6, 0, 2 * kPi);
    setColour(cr, rgb(90, 56, 30));
    cairo_fill(cr);
    cairo_restore(cr);
    glassOverlay(cr, kC, kC, kR, 0.7);
}

void virusBubble(cairo_t* cr) {
    glossyBubble(cr, kC, kC, kR, rgb(120, 170, 40));
    cairo_save(cr);
    Rng rng(62);
    for (int i = 0; i < 6; ++i) {
        // The farthest spot reaches 24 + 4 = 28 px from the centre, less than kR, so no clip is
        // needed here.
        double a = rng.uniform(0, 6.28), d = rng.uniform(14, 24);
        cairo_arc(cr, kC + d * std::cos(a), kC + d * std::sin(a), rng.uniform(2, 4), 0, 2 * kPi);
        setColour(cr, rgb(70, 110, 20), 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    skull(cr, kC, kC + 2, 34, rgb(240, 250, 220));
    glassOverlay(cr, kC, kC, kR, 0.6);
}

void energyRing(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.55, cx, cy, r);
    addStop(p, 0, rgb(120, 255, 240), 0);
    // Stops count from the inner gradient circle, not from the centre: 0.55 means r * (0.55 + 0.55
    // * 0.45), about 0.8 r. That is the brightest line, and the sparkles at 0.78 r sit almost on
    // it. Inside the inner circle the first stop continues, so the middle stays clear.
    addStop(p, 0.55, rgb(200, 255, 250), 0.9);
    addStop(p, 1, rgb(120, 200, 255), 0);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 4; ++i) {
        double a = i * kPi / 2 + kPi / 4;
        sparkle(cr, cx + r * 0.78 * std::cos(a), cy + r * 0.78 * std::sin(a), 5);
    }
    cairo_restore(cr);
}

void guideDot(cairo_t* cr, double size, Rgb c, bool light) {
    // Both variants keep nearly the same core: 8 / 2 - 0.6 = 3.4 px for the plain 8 px dot and 12
    // * 0.28 = 3.36 px for the lit 12 px one. The larger frame only makes room for the glow.
    double cx = size / 2, r = light ? size * 0.28 : size / 2 - 0.6;
    if (light) glow(cr, cx, cx, size / 2, lighten(c, 0.3), 0.9);
    cairo_arc(cr, cx, cx, r, 0, 2 * kPi);
    setColour(cr, c);
    cairo_fill(cr);
    cairo_arc(cr, cx - r * 0.25, cx - r * 0.25, r * 0.45, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
}

void halo(cairo_t* cr, double size, Rgb c, Rgb c2) {
    double cx = size / 2, r = size * 0.42;
    cairo_save(cr);
    // For size 96 the band runs from 31.4 to 48 px and is brightest near 37, fading to nothing at
    // both ends. The dashes at r = 40.3 lie inside it.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cx, r * 0.78, cx, cx, size / 2);
    addStop(p, 0, c, 0);
    addStop(p, 0.35, lighten(c, 0.4), 0.85);
    addStop(p, 0.6, c, 0.5);
    addStop(p, 1, c, 0);
    cairo_arc(cr, cx, cx, size / 2, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Dashes and sparkles show the turn.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3;
        // Each dash fills 0.5 of its 1.05 radian step, and the sparkle at 0.75 falls near the
        // middle of the gap that follows.
        cairo_arc(cr, cx, cx, r, a, a + 0.5);
        // The dashes alternate between the two colours. Passing the same colour twice, as the
        // bubble halos do, makes them uniform; the magic halo passes two.
        setColour(cr, lighten(i % 2 ? c2 : c, 0.6), 0.95);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        sparkle(cr, cx + r * std::cos(a + 0.75), cx + r * std::sin(a + 0.75), 4.5, lighten(c2, 0.7));
    }
    cairo_restore(cr);
}

void rainbowHalo(cairo_t* cr, double size) {
    double cx = size / 2;
    cairo_save(cr);
    for (int i = 0; i < 7; ++i) {
        cairo_arc(cr, cx, cx, size * 0.44 - i * 3.0, 0, 2 * kPi);
        setColour(cr, hsv(i / 7.0, 0.8, 1.0), 0.8);
        // The rings are 3 px apart but 3.2 px wide; the slight overlap closes the gaps between
        // colours.
        cairo_set_line_width(cr, 3.2);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        sparkle(cr, cx + size * 0.45 * std::cos(a), cx + size * 0.45 * std::sin(a), 4);
    }
    cairo_restore(cr);
}

void shieldBack(cairo_t* cr, double size) {
    // shieldHighlight works out its radius in the same way, so its reflections line up with this
    // rim. Change both together.
    double c = size / 2, r = size / 2 - 4;
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, r * 0.2, c, c, r);
    addStop(p, 0, {1, 1, 1}, 0.12);
    addStop(p, 0.8, {1, 1, 1}, 0.35);
    addStop(p, 1, {1, 1, 1}, 0.7);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // Uses up the circle kept by the fill, so that the honeycomb is cut to the disc.
    cairo_clip(cr);
    // Honeycomb.
    double hex = 16;
    for (int row = -1; row < 10; ++row) {
        for (int col = -1; col < 10; ++col) {
            // Flat-topped hexagons: columns are 24 px apart, rows 27.7 px, and odd columns drop by
            // half a row, 13.9 px. Column -1 counts as odd too, because -1 % 2 is -1 and not zero.
            // Starting at -1 covers the left and top edges.
            double x = col * hex * 1.5, y = row * hex * std::sqrt(3.0) + (col % 2 ? hex * 0.866 : 0);
            polygonPath(cr, x, y, hex, 6, 0);
        }
    }
    // The whole comb is one path stroked once. Stroking cell by cell would paint each shared edge
    // twice and make it more opaque than the outer ones.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The rim's 4 px stroke is centred on the clip circle, so its outer half would be cut away if
    // the clip stayed.
    cairo_reset_clip(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, r - 6, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void shieldHighlight(cairo_t* cr, double size) {
    double c = size / 2, r = size / 2 - 4;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angles grow clockwise on screen from the right, so this arc, 189 to 261 degrees, lies at the
    // upper left. The short one after it continues past the top in the same white, and the fainter
    // third answers at the lower right.
    cairo_arc(cr, c, c, r - 10, kPi * 1.05, kPi * 1.45);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, r - 10, kPi * 1.55, kPi * 1.65);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, r - 12, kPi * 0.15, kPi * 0.35);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    sparkle(cr, c + r * 0.55, c - r * 0.6, 10);
    sparkle(cr, c - r * 0.7, c + r * 0.45, 7);
    cairo_restore(cr);
}

// A cage outline (circle, triangle or hexagon) in metal, with bars when not lit.
void cage(cairo_t* cr, double size, int shape, bool light) {
    // The 5 px margin is half of the widest stroke, the 10 px lit glow, so the circle's glow just
    // touches the frame edge. The outline is a lambda because each stroke uses up the path and it
    // has to be built again.
    double c = size / 2, r = size / 2 - 5;
    auto outline = [&] {
        if (shape == 0)
            cairo_arc(cr, c, c, r, 0, 2 * kPi);
        else if (shape == 3)
            polygonPath(cr, c, c + r * 0.18, r * 1.05, 3, -kPi / 2);
        else
            polygonPath(cr, c, c, r, 6, 0);
    };
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (light) {
        outline();
        setColour(cr, rgb(255, 220, 90), 0.35);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        outline();
        setColour(cr, rgb(255, 250, 200), 0.95);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        // This branch returns early and so needs its own restore to match the save above.
        cairo_restore(cr);
        return;
    }
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    // The division drops the remainder and the loop draws one bar fewer: size 70 gives 3 and bars
    // at 23.3 and 46.7, while 165 gives 9 and eight bars. Below size 36 there are no bars, and the
    // loop body never divides by zero.
    int bars = static_cast<int>(size / 18);
    for (int i = 1; i < bars; ++i) {
        double x = size * i / bars;
        cairo_rectangle(cr, x - 1.8, 0, 3.6, size);
    }
    cairo_pattern_t* bp = cairo_pattern_create_linear(0, 0, size, 0);
    addStop(bp, 0, rgb(150, 150, 175), 0.9);
    addStop(bp, 0.5, rgb(235, 235, 250), 0.9);
    addStop(bp, 1, rgb(120, 120, 150), 0.9);
    // All bars are filled together, so one gradient runs across the whole cage and the middle bars
    // come out brightest.
    cairo_set_source(cr, bp);
    cairo_fill(cr);
    cairo_pattern_destroy(bp);
    cairo_restore(cr);
    // The frame follows the restore because the clip would cut its outer half. The 5 px metal
    // stroke over the 8 px dark one leaves a 1.5 px edge on each side, and covers the bar ends.
    outline();
    setColour(cr, rgb(50, 40, 70));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    outline();
    cairo_pattern_t* rp = cairo_pattern_create_linear(0, 0, 0, size);
    addStop(rp, 0, rgb(240, 240, 255));
    addStop(rp, 1, rgb(130, 120, 160));
    cairo_set_source(cr, rp);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_pattern_destroy(rp);
    cairo_restore(cr);
}

void freedAnimal(cairo_t* cr, double size, int which) {
    double c = size / 2;
    glow(cr, c, c, c, rgb(255, 250, 200), 0.6);
    if (which == 0)
        mouseFace(cr, c, c + size * 0.04, size * 0.9);
    else if (which == 1)
        frogFace(cr, c, c + size * 0.04, size * 0.9);
    else
        owlFace(cr, c, c, size * 0.9);
}

// ---- Frame animations ---------------------------------------------------------------------

void ballDie(cairo_t* cr, int frame, int frames) {
    // Runs from 0 on the first frame to 1 on the last, so at least two frames are needed or the
    // divisor is zero. Meanwhile the ring grows from 14 to 40 px and thins from 9.5 to 1.5 px; the
    // sparkles end 42 px out, within the 45 px half frame.
    double t = static_cast<double>(frame) / (frames - 1);
    double c = 45;
    cairo_save(cr);
    if (frame == 0) glow(cr, c, c, 34, {1, 1, 1}, 0.9);
    cairo_arc(cr, c, c, 14 + 26 * t, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9 * (1 - t * 0.85));
    cairo_set_line_width(cr, 8 * (1 - t) + 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4 + 0.3;
        double d = 10 + 32 * t;
        sparkle(cr, c + d * std::cos(a), c + d * std::sin(a), 7 * (1 - t) + 2,
                i % 2 ? rgb(255, 230, 255) : rgb(220, 250, 255), 1 - t * 0.8);
    }
    cairo_restore(cr);
}

void potSplash(cairo_t* cr, int frame, int frames) {
    double t = static_cast<double>(frame) / (frames - 1);
    double cx = 60, base = 100;
    cairo_save(cr);
    Rgb water = rgb(110, 240, 210);
    ellipsePath(cr, cx, base, 12 + 42 * t, 4 + 9 * t);
    setColour(cr, lighten(water, 0.5), 0.8 * (1 - t));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A crown that rises and sinks.
    double crown = std::sin(t * kPi) * 34;
    // The sine is zero on the first frame and practically zero on the last, where the crown would
    // be a flat sliver. In the eight-frame splash it is tallest at frames 3 and 4, about 33 px.
    if (crown > 1) {
        cairo_move_to(cr, cx - 26, base);
        for (int i = 0; i <= 6; ++i) {
            double x = cx - 26 + i * 52.0 / 6;
            // Odd points are the peaks and even ones the dips, at 0.45 of the height; the seven
            // points give three peaks.
            cairo_line_to(cr, x, base - (i % 2 ? crown : crown * 0.45));
        }
        cairo_line_to(cr, cx + 26, base);
        cairo_close_path(cr);
        fillVertical(cr, base - crown, base, lighten(water, 0.4), water, 0.85 * (1 - t * 0.6));
    }
    // Drops on arcs.
    for (int i = 0; i < 7; ++i) {
        double vx = (i - 3) * 15.0, vy = 150 + (i % 3) * 20.0;
        // The 170 * t * t term pulls each drop back down, so it meets the base again at t = vy /
        // 170. With vy = 150 that is t = 0.88: on the last frame y is 120, below the surface, and
        // the drop is skipped. With vy = 190 it is still in the air at y = 80.
        double x = cx + vx * t, y = base - vy * t + 170 * t * t;
        double r = 5.0 - std::abs(i - 3) * 0.6;
        if (y > base + 2) continue;
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        setColour(cr, water, 1 - t * 0.5);
        cairo_fill(cr);
        cairo_arc(cr, x - r * 0.3, y - r * 0.3, r * 0.35, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9 * (1 - t * 0.5));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// These counts set both the number of frames and how finely the motion is divided. The first two
// are passed to functions that divide by the count less one.
constexpr int kBallDieFrames = 6;
constexpr int kSplashFrames = 8;
constexpr int kSeahorseStartFrames = 6;
constexpr int kSeahorseEndFrames = 5;

}  // namespace

// Appends four jobs and draws nothing itself; the work happens when a job is called with its
// Output. Two jobs collect sprites and pass them to writeSheet as one sheet with its list, and two
// draw on canvases and write separate pictures. The jobs capture nothing, so they do not depend on
// this call still running.
void addBubbleJobs(std::vector<Job>& jobs) {
    jobs.push_back({"Bubble/GameBubble", [](const Output& out) {
        std::vector<Sprite> s;
        // Holds a reference to the sprite list, so it may only be used before the list is moved
        // into writeSheet at the end of this job.
        auto cell = [&](const std::string& name, std::function<void(cairo_t*)> f) {
            s.push_back(sprite(name, kCell, kCell, std::move(f)));
        };
        cell("00_blackBubble.png", blackBubble);
        cell("02_bubbleBrightness.png", [](cairo_t* cr) { glossyBubble(cr, kC, kC, kR, rgb(236, 234, 246)); });
        cell("08_rainbowBubble.png", [](cairo_t* cr) { rainbowBubble(cr, kC, kC, kR); });
        cell("09_bubble_bomb_down.png", bombBubble);
        cell("11_extraBubbleFall.png", [](cairo_t* cr) {
            cairo_arc(cr, kC, kC, kR, 0, 2 * kPi);
            setColour(cr, rgb(60, 220, 190), 0.25);
            cairo_fill(cr);
            swirlArrows(cr, kC, kC, 25, rgb(150, 255, 220));
        });
        cell("11_extraBubbleFall_addthree.png", [](cairo_t* cr) {
            TextStyle t = goldText(28);
            t.fill = rgb(220, 255, 200);
            t.fill2 = rgb(60, 200, 90);
            t.outline = rgb(20, 70, 30);
            drawText(cr, "+3", kC, kC, t);
        });
        cell("14_lavaBubbleDown.png", [](cairo_t* cr) { lavaBubble(cr, false); });
        cell("RYQ_1.png", [](cairo_t* cr) { lavaBubble(cr, true); });
        cell("Magic_ball.png", magicBall);
        cell("Balllighting.png", lightningBubble);
        cell("blackHole01.png", blackHole);
        for (const auto& c : bubbleColours()) {
            // The colour is copied out so that the stored drawing function owns it and does not
            // refer to the loop's element. The other loops do the same.
            Rgb base = c.base;
            cell(std::string("xiaohaima_") + c.pinyin + ".png",
                 [base](cairo_t* cr) { seahorseBubble(cr, base, 1.0, 1.0); });
        }
        cell("sanyanguai_jiluodiaoxia_qiu.png", threeEyeBall);
        cell("cl_zsw0.png", gearBubble);
        cell("bingdu_diaoluo.png", virusBubble);
        cell("addBall_Bubble.png", [](cairo_t* cr) {
            glossyBubble(cr, kC, kC, kR, rgb(90, 220, 200));
            plusSign(cr, kC, kC + 1, 26, {1, 1, 1}, rgb(20, 100, 80));
        });
        s.push_back(sprite("cl_zsw1.png", 76, 76, [](cairo_t* cr) { gearRing(cr, 38, 38, 37); }));
        s.push_back(sprite("bubbleCloud.png", 80, 80, [](cairo_t* cr) {
            cloudPuff(cr, 40, 42, 78, 56, rgb(236, 232, 255));
        }));
        s.push_back(sprite("bubbleCloudRotating.png", 70, 70, [](cairo_t* cr) { cloudRotating(cr, 35, 35, 34); }));
        s.push_back(sprite("game_BallEnergy.png", 70, 70, [](cairo_t* cr) { energyRing(cr, 35, 35, 35); }));
        s.push_back(sprite("720_1040.png", 720, 1040, [](cairo_t* cr) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
        }));
        s.push_back(sprite("RoofStars.png", 40, 40, [](cairo_t* cr) {
            glow(cr, 20, 20, 20, rgb(255, 230, 120), 0.7);
            goldStar(cr, 20, 21, 15);
        }));
        s.push_back(sprite("bat.png", 16, 16, [](cairo_t* cr) { bat(cr, 8, 8, 15, rgb(40, 20, 60)); }));
        s.push_back(sprite("AimLine_Dot_SourceB.png", 8, 8, [](cairo_t* cr) { guideDot(cr, 8, {1, 1, 1}, false); }));
        for (const auto& c : bubbleColours()) {
            Rgb base = lighten(c.base, 0.15);
            s.push_back(sprite(std::string(c.line) + "Line.png", 8, 8,
                               [base](cairo_t* cr) { guideDot(cr, 8, base, false); }));
            s.push_back(sprite(std::string(c.line) + "Line_light.png", 12, 12,
                               [base](cairo_t* cr) { guideDot(cr, 12, base, true); }));
            Rgb hb = c.base;
            s.push_back(sprite(std::string("aim_fx_halo_") + c.halo + ".png", 96, 96,
                               [hb](cairo_t* cr) { halo(cr, 96, hb, hb); }));
        }
        s.push_back(sprite("WhiteLine.png", 8, 8, [](cairo_t* cr) { guideDot(cr, 8, {1, 1, 1}, false); }));
        s.push_back(sprite("WhiteLine_light.png", 12, 12, [](cairo_t* cr) { guideDot(cr, 12, {1, 1, 1}, true); }));
        s.push_back(sprite("aim_fx_halo_magic.png", 96, 96,
                           [](cairo_t* cr) { halo(cr, 96, rgb(160, 80, 255), kMint); }));
        s.push_back(sprite("rainbow.png", 96, 96, [](cairo_t* cr) { rainbowHalo(cr, 96); }));
        s.push_back(sprite("hitModeShieldBack.png", 200, 200, [](cairo_t* cr) { shieldBack(cr, 200); }));
        s.push_back(sprite("hitModeShieldHighlight.png", 200, 200, [](cairo_t* cr) { shieldHighlight(cr, 200); }));
        struct CageDef {
            const char* name;
            int size, shape;
        };
        // The last number selects the outline in cage: 0 is the circle, 3 the triangle and
        // anything else the hexagon, so the entry named Pentagon gets six sides. Each entry makes
        // a barred frame and a lit one of equal size.
        const CageDef cages[] = {{"bubbleSaveGroupCircle", 70, 0},
                                 {"bubbleSaveGroupTriangle", 110, 3},
                                 {"bubbleSaveGroupPentagon", 165, 6}};
        for (const CageDef& c : cages) {
            int size = c.size, shape = c.shape;
            s.push_back(sprite(std::string(c.name) + ".png", size, size,
                               [size, shape](cairo_t* cr) { cage(cr, size, shape, false); }));
            s.push_back(sprite(std::string(c.name) + "Light.png", size, size,
                               [size, shape](cairo_t* cr) { cage(cr, size, shape, true); }));
        }
        s.push_back(sprite("mouseFree.png", 80, 80, [](cairo_t* cr) { freedAnimal(cr, 80, 0); }));
        s.push_back(sprite("frogFree.png", 90, 90, [](cairo_t* cr) { freedAnimal(cr, 90, 1); }));
        s.push_back(sprite("owlFree.png", 100, 100, [](cairo_t* cr) { freedAnimal(cr, 100, 2); }));
        s.push_back(sprite("Book.png", 100, 84, [](cairo_t* cr) { spellBook(cr, 50, 42, 96); }));
        s.push_back(sprite("lj_score.png", 120, 60, [](cairo_t* cr) {
            glow(cr, 60, 30, 40, rgb(255, 220, 120), 0.8);
            starPath(cr, 60, 30, 30, 18, 12, 0);
            setColour(cr, rgb(255, 200, 60), 0.85);
            cairo_fill(cr);
            starPath(cr, 60, 30, 20, 13, 12, 0.2);
            setColour(cr, rgb(255, 250, 200), 0.9);
            cairo_fill(cr);
        }));
        s.push_back(sprite("lj_lianxiao.png", 220, 70, [](cairo_t* cr) {
            drawText(cr, "COMBO", 110, 35, goldText(46));
        }));
        writeSheet(out, "Bubble/GameBubble.plist", "Bubble/GameBubble.png", std::move(s), 1024);
    }});

    jobs.push_back({"Anis/FrameAni", [](const Output& out) {
        std::vector<Sprite> s;
        for (int i = 0; i < kBallDieFrames; ++i)
            s.push_back(sprite("BallDie_" + std::to_string(i) + ".png", 90, 90,
                               [i](cairo_t* cr) { ballDie(cr, i, kBallDieFrames); }));
        for (int i = 0; i < kSplashFrames; ++i)
            s.push_back(sprite("UI_KBMS_" + std::to_string(i) + ".png", 120, 120,
                               [i](cairo_t* cr) { potSplash(cr, i, kSplashFrames); }));
        for (const auto& c : bubbleColours()) {
            Rgb base = c.base;
            for (int i = 0; i < kSeahorseStartFrames; ++i) {
                // Counting from i + 1 makes the first frame already visible, at t = 1/6, and the
                // last one full: size 0.3 + 0.7 = 1, opacity 1, no sparkle. That is the same
                // drawing as the still seahorse frame, so the animation can end on it without a
                // jump.
                double t = static_cast<double>(i + 1) / kSeahorseStartFrames;
                s.push_back(sprite(std::string(c.animFix) + "_haima_start_" + std::to_string(i) + ".png", kCell,
                                   kCell, [base, t, i](cairo_t* cr) {
                                       seahorseBubble(cr, base, 0.3 + 0.7 * t, t);
                                       // The sparkle moves one radian further round the bubble on
                                       // each frame.
                                       if (i < kSeahorseStartFrames - 1)
                                           sparkle(cr, kC + 18 * std::cos(t * 6), kC + 18 * std::sin(t * 6), 6);
                                   }));
            }
            for (int i = 0; i < kSeahorseEndFrames; ++i) {
                // Here t starts at 0, so the first frame equals the still one and also has no
                // sparkle. The last has t = 0.8: size 0.52 and opacity 0.2, so the seahorse is
                // faint but not gone.
                double t = static_cast<double>(i) / kSeahorseEndFrames;
                s.push_back(sprite(std::string(c.animFix) + "_haima_end_" + std::to_string(i) + ".png", kCell,
                                   kCell, [base, t, i](cairo_t* cr) {
                                       seahorseBubble(cr, base, 1.0 - 0.6 * t, 1.0 - t);
                                       if (i > 0) sparkle(cr, kC - 14 + 30 * t, kC - 12, 5 + 4 * t);
                                   }));
            }
        }
        writeSheet(out, "Anis/FrameAni/FrameAni.plist", "Anis/FrameAni/FrameAni.png", std::move(s), 1024);
    }});

    jobs.push_back({"UI/Bubbles", [](const Output& out) {
        for (const auto& c : bubbleColours()) {
            Canvas cv(67, 67);
            // The radius leaves 1 px on each side, so the drawn bubble is 65 px across, exactly
            // the width - 2 that the game's scale divides by. Another radius here would make these
            // bubbles too large or too small for their cells.
            glossyBubble(cv.cr(), 33.5, 33.5, 32.5, c.base);
            out.png(std::string("UI/Bubbles/win_") + c.english + ".png", cv);
        }
    }});

    jobs.push_back({"UI/ColourSymbols", [](const Output& out) {
        // The order must match the codes in colourSymbolPath, since the index picks both the shape
        // and the file name. Reordering the names alone would save a symbol under another colour's
        // name.
        static const char* const kNames[] = {"drop_blue", "leaf_green", "heart_red", "star_yellow", "moon_violet"};
        for (int code = 0; code < 5; ++code) {
            Canvas cv(kSymbol, kSymbol);
            colourSymbol(cv.cr(), code);
            out.png(std::string("UI/ColourSymbols/") + kNames[code] + ".png", cv);
        }
    }});
}

}  // namespace ag
