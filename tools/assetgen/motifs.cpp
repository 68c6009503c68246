/*
 * Draws the pack's small pictures onto a Cairo context, each at a centre or rectangle chosen by
 * the caller and built back to front from overlapping fills and strokes. Some functions multiply
 * each coordinate by the size argument; others translate and scale the context so that one unit
 * equals that size, which makes their line widths scale as well. Each brackets its work in
 * cairo_save and cairo_restore, so colours, clips and transforms do not leak out. The path is not
 * covered by that bracket: most functions expect it empty on entry, and their last fill or stroke
 * empties it again. No state survives between calls, and the functions with random stars build
 * their own generator from a seed or a size.
 */
#include "motifs.h"

#include <algorithm>
#include <cmath>

#include "palette.h"

namespace ag {

// ---- Items and symbols --------------------------------------------------------------------

void coin(cairo_t* cr, double cx, double cy, double r) {
    // The dark disc is dropped by 0.08 r behind a face of 0.94 r, so the rim shows mostly
    // underneath. With r = 50 the rim ends at cy + 54 and the face at cy + 47, leaving 7 units,
    // while at the top the face slightly overlaps the rim.
    cairo_save(cr);
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * kPi);
    setColour(cr, kDarkGold);
    cairo_fill(cr);
    // The inner circle of the gradient sits up and to the left of the centre, which puts the light
    // there. The star below is shifted the same way, so both agree about where the light comes
    // from.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    addStop(p, 0, rgb(255, 250, 190));
    addStop(p, 0.5, rgb(255, 208, 60));
    addStop(p, 1, rgb(214, 140, 20));
    cairo_arc(cr, cx, cy, r * 0.94, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Destroying the pattern here drops just this function's reference. The context holds its own
    // until the source is replaced or restored, so the pairing of create and destroy can follow
    // the fill directly.
    cairo_pattern_destroy(p);
    cairo_arc(cr, cx, cy, r * 0.70, 0, 2 * kPi);
    setColour(cr, rgb(190, 120, 16), 0.9);
    // Below r = 12.5 the scaled width would drop under one unit, and the ring would fade on small
    // coins, so the width stops at 1.
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
    // Two stars make one embossed star: the darker, larger one stays visible as an edge at the
    // lower right of the lighter one, which is moved up and left.
    starPath(cr, cx, cy, r * 0.45, r * 0.2, 5);
    setColour(cr, rgb(200, 128, 18));
    cairo_fill(cr);
    starPath(cr, cx - r * 0.03, cy - r * 0.04, r * 0.42, r * 0.18, 5);
    setColour(cr, rgb(255, 236, 140));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The lit flag changes colours and bevel strength but no geometry, so a lit star can replace an
// unlit one of the same size without any shift.
void goldStar(cairo_t* cr, double cx, double cy, double r, bool lit) {
    cairo_save(cr);
    // With Cairo's default mitre joins the thick outline would grow long spikes at the star's
    // sharp points.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline is stroked before the face is filled, so the face covers its inner half. What
    // remains is a border 0.08 r wide outside the path, heavier below because this star is dropped
    // by 0.06 r.
    starPath(cr, cx, cy + r * 0.06, r, r * 0.5, 5);
    setColour(cr, lit ? rgb(140, 60, 10) : rgb(60, 50, 80));
    cairo_set_line_width(cr, r * 0.16);
    cairo_stroke(cr);
    starPath(cr, cx, cy, r * 0.96, r * 0.48, 5);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - r, cx, cy + r);
    if (lit) {
        addStop(p, 0, rgb(255, 250, 170));
        addStop(p, 0.55, rgb(255, 200, 40));
        addStop(p, 1, rgb(240, 130, 10));
    } else {
        addStop(p, 0, rgb(150, 140, 170));
        addStop(p, 1, rgb(90, 80, 110));
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Bevel: a lighter inner star towards the top.
    starPath(cr, cx, cy - r * 0.05, r * 0.55, r * 0.26, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, lit ? 0.35 : 0.15);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Three layers share alpha: a soft glow at 0.6 of it, a thin four-pointed star, and a white core.
// They overlap at the centre, so the middle is more opaque than alpha alone suggests.
void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_save(cr);
    glow(cr, cx, cy, r * 0.8, c, alpha * 0.6);
    starPath(cr, cx, cy, r, r * 0.18, 4);
    setColour(cr, c, alpha);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The lock hangs low around cy. With h = 100 the body runs from cy - 5 to cy + 50, while the outer
// edge of the shackle reaches up to about cy - 36, so allow for this when centring it.
void padlock(cairo_t* cr, double cx, double cy, double h) {
    cairo_save(cr);
    double w = h * 0.78;
    double bodyTop = cy - h * 0.05;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angles grow clockwise on screen because y points down, so the range from pi to 2 pi gives
    // the upper half of the circle. The body is drawn afterwards and covers the two ends.
    cairo_arc(cr, cx, bodyTop, w * 0.3, kPi, 2 * kPi);
    setColour(cr, rgb(70, 60, 90));
    cairo_set_line_width(cr, h * 0.16);
    // The same path is stroked twice, wide and dark, then narrow and light. Half the difference in
    // width, 0.035 h, is left as a border on each side. The preserving call is needed because a
    // plain stroke would clear the path.
    cairo_stroke_preserve(cr);
    setColour(cr, rgb(190, 190, 210));
    cairo_set_line_width(cr, h * 0.09);
    cairo_stroke(cr);
    roundedRect(cr, cx - w / 2, bodyTop, w, h * 0.55, h * 0.1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, bodyTop, 0, bodyTop + h * 0.55);
    addStop(p, 0, rgb(255, 220, 100));
    addStop(p, 1, rgb(200, 120, 20));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, rgb(110, 50, 10));
    cairo_set_line_width(cr, h * 0.05);
    cairo_stroke(cr);
    cairo_arc(cr, cx, bodyTop + h * 0.22, h * 0.07, 0, 2 * kPi);
    // The keyhole's slot is a second subpath filled together with the round hole. Both run
    // clockwise, so under the winding rule their overlap stays filled; reversing the order of
    // these points would cut it out.
    cairo_move_to(cr, cx - h * 0.03, bodyTop + h * 0.24);
    cairo_line_to(cr, cx + h * 0.03, bodyTop + h * 0.24);
    cairo_line_to(cr, cx + h * 0.04, bodyTop + h * 0.40);
    cairo_line_to(cr, cx - h * 0.04, bodyTop + h * 0.40);
    cairo_close_path(cr);
    setColour(cr, rgb(80, 36, 10));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The height h covers the whole bottle apart from line widths: the body ends at cy + 0.5 h and the
// cork starts at cy - 0.5 h. The liquid colour affects just the filling, not the glass or cork.
void potion(cairo_t* cr, double cx, double cy, double h, Rgb liquid) {
    cairo_save(cr);
    double r = h * 0.32;
    double by = cy + h * 0.5 - r;  // centre of the round body
    double neckW = h * 0.22, neckTop = cy - h * 0.40;
    // Glass outline: the neck joins the round body where its sides meet the circle.
    double meet = std::acos(std::min(1.0, neckW / 2 / r));
    cairo_new_path(cr);
    cairo_move_to(cr, cx - neckW / 2, neckTop);
    cairo_line_to(cr, cx + neckW / 2, neckTop);
    // The arc starts where the right side of the neck meets the circle, goes round the bottom, and
    // stops at the left side. Here meet is acos(0.11 / 0.32), about 70 degrees, so it runs from
    // -70 to 250 degrees. Closing the path then draws the left side of the neck, which comes out
    // vertical like the right one.
    cairo_arc(cr, cx, by, r, -meet, -kPi + meet + 2 * kPi);
    cairo_close_path(cr);
    // The stroke below clears the current path, so a copy is kept to serve as the clip for the
    // liquid. The copy belongs to this function and is freed once the clip is done with.
    cairo_path_t* glass = cairo_copy_path(cr);
    setColour(cr, rgb(220, 230, 255), 0.35);
    cairo_fill_preserve(cr);
    setColour(cr, rgb(50, 30, 80));
    cairo_set_line_width(cr, std::max(1.5, h * 0.045));
    cairo_stroke(cr);
    // Liquid: the lower part of the body.
    cairo_save(cr);
    cairo_append_path(cr, glass);
    cairo_clip(cr);
    // The rectangle is deliberately larger than the body, since the clip trims it to the glass.
    // Its top edge, a quarter radius above the centre, is the liquid's surface.
    cairo_rectangle(cr, cx - r - 2, by - r * 0.25, 2 * r + 4, 2 * r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, by - r * 0.25, 0, by + r);
    addStop(p, 0, lighten(liquid, 0.35));
    addStop(p, 1, darken(liquid, 0.25));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, cx - r * 0.3, by + r * 0.2, r * 0.12, 0, 2 * kPi);
    // Cairo joins this arc to the previous one with a straight line. The implicit closing of the
    // path runs back along that same line, so it encloses nothing and the fill shows two separate
    // bubbles. A stroke would reveal it.
    cairo_arc(cr, cx + r * 0.25, by + r * 0.45, r * 0.08, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
    // Restoring lifts the clip, without which the highlight and cork would be cut to the glass
    // outline.
    cairo_restore(cr);
    cairo_path_destroy(glass);
    // Highlight on the glass.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.45, by - r * 0.35);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, r * 0.28, r * 0.14);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // The unit circle becomes a tilted ellipse through the temporary transform. Path points are
    // fixed as they are added, so the shape survives the restore, whereas a colour set before it
    // would be lost.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
    // Cork.
    roundedRect(cr, cx - neckW * 0.62, neckTop - h * 0.1, neckW * 1.24, h * 0.12, h * 0.03);
    // The cork reaches 0.02 h below the top of the neck, which leaves no gap and hides the glass
    // line across the opening.
    setColour(cr, rgb(168, 110, 60));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(80, 46, 20));
    cairo_set_line_width(cr, std::max(1.0, h * 0.03));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The brim goes down first and the cone's base sits on its middle line, so the front half of the
// brim stays visible below the cone and the hat looks round.
void witchHat(cairo_t* cr, double cx, double cy, double h, Rgb band) {
    cairo_save(cr);
    double brimY = cy + h * 0.32, w = h * 1.1;
    // Brim.
    ellipsePath(cr, cx, brimY, w / 2, h * 0.12);
    setColour(cr, rgb(36, 18, 60));
    cairo_fill(cr);
    // Cone with a bent tip.
    cairo_move_to(cr, cx - w * 0.30, brimY);
    // The first curve climbs the left side to a tip leaning right at cx + 0.3 w, and the second
    // comes back down to the same x at the brim. The bend comes from the control points alone.
    cairo_curve_to(cr, cx - w * 0.22, cy - h * 0.05, cx - w * 0.05, cy - h * 0.35, cx + w * 0.30,
                   cy - h * 0.5);
    cairo_curve_to(cr, cx + w * 0.10, cy - h * 0.25, cx + w * 0.20, cy, cx + w * 0.30, brimY);
    cairo_close_path(cr);
    // The gradient runs from left to right, so its y values do not matter and are left at 0.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - w * 0.3, 0, cx + w * 0.3, 0);
    addStop(p, 0, rgb(88, 44, 140));
    addStop(p, 1, rgb(40, 18, 72));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Band and buckle.
    cairo_move_to(cr, cx - w * 0.29, brimY - h * 0.02);
    // The band is a plain four-sided shape whose corners are placed by hand near the cone's curved
    // sides. If the cone's curves change, these fractions have to be matched to them again.
    cairo_line_to(cr, cx + w * 0.295, brimY - h * 0.02);
    cairo_line_to(cr, cx + w * 0.285, brimY - h * 0.14);
    cairo_line_to(cr, cx - w * 0.265, brimY - h * 0.14);
    cairo_close_path(cr);
    setColour(cr, band);
    cairo_fill(cr);
    // The buckle is stroked, not filled, so the band colour shows through its middle. It is a
    // little taller than the band and overlaps both edges.
    cairo_rectangle(cr, cx - h * 0.07, brimY - h * 0.145, h * 0.14, h * 0.13);
    setColour(cr, kGold);
    cairo_set_line_width(cr, std::max(1.0, h * 0.035));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void flame(cairo_t* cr, double cx, double cy, double h) {
    cairo_save(cr);
    // Scales the flame about its base rather than its centre, so a smaller copy stands on the same
    // spot. For h = 100 the base is at cy + 45; scale 1 puts the tip at cy - 55 and scale 0.55
    // puts it at cy - 10. The two sides use different curves, which gives the flame its lean.
    auto shape = [&](double s) {
        double hh = h * s;
        double base = cy + h * 0.45;
        cairo_move_to(cr, cx, base - hh);
        cairo_curve_to(cr, cx + hh * 0.15, base - hh * 0.7, cx + hh * 0.48, base - hh * 0.5, cx + hh * 0.40,
                       base - hh * 0.22);
        cairo_curve_to(cr, cx + hh * 0.34, base - hh * 0.02, cx + hh * 0.15, base, cx, base);
        cairo_curve_to(cr, cx - hh * 0.15, base, cx - hh * 0.34, base - hh * 0.02, cx - hh * 0.40,
                       base - hh * 0.22);
        cairo_curve_to(cr, cx - hh * 0.46, base - hh * 0.48, cx - hh * 0.2, base - hh * 0.55, cx - hh * 0.08,
                       base - hh * 0.75);
        cairo_curve_to(cr, cx - hh * 0.02, base - hh * 0.85, cx - hh * 0.02, base - hh * 0.92, cx,
                       base - hh);
        cairo_close_path(cr);
    };
    shape(1.0);
    // The gradient's ends are the tip and base of the full-size flame; changing the base inside
    // the shape means changing these too.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - h * 0.55, 0, cy + h * 0.45);
    addStop(p, 0, rgb(255, 90, 20));
    addStop(p, 0.6, rgb(255, 150, 20));
    addStop(p, 1, rgb(255, 220, 80));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    shape(0.55);
    setColour(cr, rgb(255, 246, 170));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A full-size dark heart lowered by 0.04 of the size lies behind a front one at 0.92, which leaves
// a dark edge that is thickest at the bottom.
void heart(cairo_t* cr, double cx, double cy, double size) {
    cairo_save(cr);
    heartPath(cr, cx, cy + size * 0.04, size);
    setColour(cr, rgb(110, 10, 40));
    cairo_fill(cr);
    heartPath(cr, cx, cy, size * 0.92);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - size * 0.2, cy - size * 0.25, size * 0.05, cx, cy,
                                                     size * 0.6);
    addStop(p, 0, rgb(255, 150, 170));
    addStop(p, 0.5, rgb(240, 40, 80));
    addStop(p, 1, rgb(170, 10, 50));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, cx - size * 0.2, cy - size * 0.18);
    cairo_rotate(cr, -0.7);
    cairo_scale(cr, size * 0.12, size * 0.07);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The parts stack upwards from cy + 0.5 s. With s = 100 the body spans cy + 2 to cy + 50, the lid
// starts at cy - 14, and the loops of the bow are centred at cy - 22.
void giftBox(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    double w = s * 0.8, bodyH = s * 0.48, lidH = s * 0.16;
    double bodyTop = cy + s * 0.5 - bodyH;
    roundedRect(cr, cx - w / 2, bodyTop, w, bodyH, s * 0.04);
    fillVertical(cr, bodyTop, bodyTop + bodyH, rgb(150, 70, 220), rgb(80, 30, 140));
    roundedRect(cr, cx - w * 0.56, bodyTop - lidH, w * 1.12, lidH, s * 0.04);
    fillVertical(cr, bodyTop - lidH, bodyTop, rgb(180, 100, 240), rgb(110, 50, 180));
    // One rectangle and one gradient run over lid and body together, so the ribbon has no seam
    // where they meet. It must come after both.
    cairo_rectangle(cr, cx - s * 0.07, bodyTop - lidH, s * 0.14, bodyH + lidH);
    fillVertical(cr, bodyTop - lidH, bodyTop + bodyH, rgb(255, 230, 120), rgb(220, 150, 30));
    // Bow.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * s * 0.14, bodyTop - lidH - s * 0.08);
        // The sign of side turns the two loops in opposite directions, so they mirror each other
        // with their outer ends lower.
        cairo_rotate(cr, side * 0.5);
        cairo_scale(cr, s * 0.16, s * 0.09);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // The transform is undone before the outline is stroked. Under the uneven scale the pen
        // itself would be squashed and the line would vary in thickness around the loop.
        cairo_restore(cr);
        setColour(cr, rgb(255, 210, 70));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(150, 80, 10));
        cairo_set_line_width(cr, std::max(1.0, s * 0.02));
        cairo_stroke(cr);
    }
    // The knot is drawn last to cover the place where the two loops meet.
    cairo_arc(cr, cx, bodyTop - lidH - s * 0.06, s * 0.06, 0, 2 * kPi);
    setColour(cr, rgb(255, 190, 40));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The pages are painted first, shifted right, and the cover then hides all but a strip from 0.9 w
// to 0.98 w. The page lines fall inside that strip, at 0.15, 0.35, 0.55 and 0.75 of the height.
void spellBook(cairo_t* cr, double cx, double cy, double w) {
    cairo_save(cr);
    double h = w * 0.8, x = cx - w / 2, y = cy - h / 2;
    roundedRect(cr, x + w * 0.08, y + h * 0.06, w * 0.9, h * 0.92, w * 0.04);
    setColour(cr, rgb(250, 240, 215));
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, x + w * 0.9, y + h * (0.15 + 0.2 * i));
        cairo_line_to(cr, x + w * 0.97, y + h * (0.15 + 0.2 * i));
    }
    setColour(cr, rgb(190, 170, 140));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    roundedRect(cr, x, y, w * 0.9, h, w * 0.05);
    fillVertical(cr, y, y + h, rgb(132, 52, 170), rgb(70, 22, 110));
    // The cover's outline is built again for the stroke instead of relying on fillVertical to
    // leave its path behind. The two calls must keep the same arguments, or the border will drift
    // from the fill.
    roundedRect(cr, x, y, w * 0.9, h, w * 0.05);
    setColour(cr, rgb(40, 10, 60));
    cairo_set_line_width(cr, std::max(1.5, w * 0.025));
    cairo_stroke(cr);
    cairo_rectangle(cr, x + w * 0.06, y, w * 0.06, h);
    setColour(cr, rgb(60, 20, 90));
    cairo_fill(cr);
    roundedRect(cr, x + w * 0.2, y + h * 0.12, w * 0.6, h * 0.76, w * 0.04);
    setColour(cr, kGold, 0.9);
    cairo_set_line_width(cr, std::max(1.0, w * 0.02));
    cairo_stroke(cr);
    // This point is the centre of the gold frame and also (cx, cy). The cover itself is centred
    // further left, because its width is 0.9 w.
    goldStar(cr, x + w * 0.5, y + h * 0.5, w * 0.2);
    cairo_restore(cr);
}

void cauldron(cairo_t* cr, double cx, double cy, double w) {
    cairo_save(cr);
    double r = w * 0.42;
    double top = cy - w * 0.12;
    // The arc begins and ends 0.08 radians short of the horizontal, so closing it cuts the bowl
    // about 0.08 r below top. The rim ellipse is then laid over that cut.
    cairo_arc(cr, cx, top, r, 0.08, kPi - 0.08);
    cairo_close_path(cr);
    fillVertical(cr, top, top + r, rgb(70, 64, 90), rgb(20, 16, 30));
    ellipsePath(cr, cx, top, r * 1.08, r * 0.2);
    setColour(cr, rgb(40, 36, 56));
    cairo_fill(cr);
    // The brew is smaller than the rim and raised slightly, which leaves a dark ring of rim around
    // it, wider at the front.
    ellipsePath(cr, cx, top - r * 0.02, r * 0.92, r * 0.14);
    setColour(cr, rgb(100, 240, 120));
    cairo_fill(cr);
    // The remainder lifts the middle bubble: the three sit 0.12 r, 0.22 r and 0.12 r above the
    // top, at -0.4 r, 0 and 0.4 r across.
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, cx - r * 0.4 + i * r * 0.4, top - r * (0.12 + 0.1 * (i % 2)), r * 0.09, 0, 2 * kPi);
        setColour(cr, rgb(160, 255, 160), 0.9);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void videoIcon(cairo_t* cr, double cx, double cy, double w, Rgb c) {
    cairo_save(cr);
    double h = w * 0.6;
    roundedRect(cr, cx - w / 2, cy - h / 2, w * 0.68, h, w * 0.1);
    setColour(cr, c);
    cairo_fill(cr);
    // The camera body ends at cx + 0.18 w, so starting the lens at 0.22 w leaves a gap of 0.04 w
    // between them. The lens takes the colour still set from the body.
    cairo_move_to(cr, cx + w * 0.22, cy);
    cairo_line_to(cr, cx + w * 0.5, cy - h * 0.45);
    cairo_line_to(cr, cx + w * 0.5, cy + h * 0.45);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_move_to(cr, cx - w * 0.26, cy - h * 0.26);
    cairo_line_to(cr, cx - w * 0.26, cy + h * 0.26);
    cairo_line_to(cr, cx + w * 0.06, cy);
    cairo_close_path(cr);
    setColour(cr, rgb(200, 40, 60));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Here t is half the thickness of a bar, so the bars are 0.32 s wide. The outline adds 0.08 s on
// each side, making the whole sign 1.16 s across.
void plusSign(cairo_t* cr, double cx, double cy, double s, Rgb fill, Rgb outline) {
    cairo_save(cr);
    double t = s * 0.16;
    auto path = [&] {
        cairo_rectangle(cr, cx - s / 2, cy - t, s, 2 * t);
        cairo_rectangle(cr, cx - t, cy - s / 2, 2 * t, s);
    };
    path();
    setColour(cr, outline);
    cairo_set_line_width(cr, s * 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The shape is built afresh because the stroke consumed it. Filling last also covers the
    // outline's inner half and the lines where the bars cross, leaving one clean border.
    path();
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Here s is the distance between the ends of the strokes, not the full size. The dark stroke is
// 0.42 s wide with round caps, so the sign covers 1.42 s each way.
void crossSign(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - s / 2, cy - s / 2);
    cairo_line_to(cr, cx + s / 2, cy + s / 2);
    cairo_move_to(cr, cx + s / 2, cy - s / 2);
    cairo_line_to(cr, cx - s / 2, cy + s / 2);
    setColour(cr, darken(fill, 0.6));
    cairo_set_line_width(cr, s * 0.42);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_set_line_width(cr, s * 0.26);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void tick(cairo_t* cr, double cx, double cy, double s, Rgb fill) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // All three points belong to one line, so the elbow gets a round join instead of two
    // overlapping caps. The two strokes leave a dark border of 0.07 s on each side.
    cairo_move_to(cr, cx - s * 0.45, cy);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.35);
    cairo_line_to(cr, cx + s * 0.5, cy - s * 0.4);
    setColour(cr, darken(fill, 0.65));
    cairo_set_line_width(cr, s * 0.34);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_set_line_width(cr, s * 0.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void cloudPuff(cairo_t* cr, double cx, double cy, double w, double h, Rgb c, double alpha) {
    cairo_save(cr);
    struct P {
        // Centres are fractions of the width and height, but the radius is a fraction of the
        // smaller of w and 1.8 h, which keeps the puffs round. For 200 by 100 that base is 180, so
        // a 0.30 puff has radius 54.
        double x, y, r;
    };
    const P puffs[] = {{-0.30, 0.12, 0.22}, {-0.12, -0.05, 0.30}, {0.12, -0.12, 0.30},
                       {0.32, 0.08, 0.22},  {0.0, 0.18, 0.26},    {-0.38, 0.25, 0.14},
                       {0.40, 0.26, 0.14}};
    auto path = [&](double dy) {
        for (const P& p : puffs) {
            // Without a fresh subpath Cairo would join each circle to the next by a line, and
            // those lines would enclose and fill an area between the puffs.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + p.x * w, cy + p.y * h + dy, p.r * std::min(w, h * 1.8), 0, 2 * kPi);
        }
    };
    // The circles overlap heavily, and an even-odd rule inherited from the caller would punch
    // holes where they do. Filling them as one path also keeps a translucent cloud even; separate
    // fills would be denser at each overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    path(h * 0.05);
    setColour(cr, darken(c, 0.3), alpha * 0.5);
    cairo_fill(cr);
    path(0);
    // The puffs can rise above this range: at 200 by 100 the highest reaches cy - 66, while the
    // gradient starts at cy - 50. Cairo continues the end colour beyond the last stop, so the top
    // stays evenly light.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - h * 0.5, 0, cy + h * 0.5);
    addStop(p, 0, lighten(c, 0.4), alpha);
    addStop(p, 1, darken(c, 0.12), alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// ---- Creatures ----------------------------------------------------------------------------

void seahorse(cairo_t* cr, double cx, double cy, double h, Rgb body) {
    // From here one unit is the full size h, line widths included: a width of 0.035 is 3.5 units
    // at h = 100. The animal faces right, and the fin, tail and crown come before the body so that
    // it covers their roots.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, h, h);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Starts at the top of the head and runs clockwise: along the snout, down the belly, then back
    // up the spine. Closing it matters for the stroke, which would otherwise leave a break at the
    // head.
    auto bodyPath = [&] {
        cairo_move_to(cr, 0.00, -0.46);
        cairo_curve_to(cr, 0.10, -0.47, 0.15, -0.40, 0.13, -0.33);
        cairo_line_to(cr, 0.34, -0.29);
        cairo_curve_to(cr, 0.37, -0.28, 0.37, -0.22, 0.34, -0.21);
        cairo_line_to(cr, 0.12, -0.20);
        cairo_curve_to(cr, 0.08, -0.12, 0.24, -0.02, 0.21, 0.10);
        cairo_curve_to(cr, 0.19, 0.22, 0.08, 0.30, -0.02, 0.28);
        cairo_curve_to(cr, -0.12, 0.26, -0.16, 0.14, -0.14, 0.02);
        cairo_curve_to(cr, -0.12, -0.10, -0.16, -0.22, -0.10, -0.32);
        cairo_curve_to(cr, -0.07, -0.40, -0.06, -0.45, 0.00, -0.46);
        cairo_close_path(cr);
    };
    Rgb dark = darken(body, 0.55);
    // Dorsal fin.
    cairo_move_to(cr, -0.12, -0.10);
    cairo_curve_to(cr, -0.30, -0.06, -0.30, 0.06, -0.13, 0.12);
    cairo_close_path(cr);
    setColour(cr, lighten(body, 0.45));
    cairo_fill_preserve(cr);
    setColour(cr, dark);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
    // Tail curl.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -0.04, 0.25);
    cairo_curve_to(cr, -0.12, 0.36, -0.08, 0.47, 0.02, 0.46);
    cairo_curve_to(cr, 0.10, 0.45, 0.10, 0.36, 0.03, 0.37);
    setColour(cr, dark);
    cairo_set_line_width(cr, 0.13);
    // The tail is an open line, not an outline, so its thickness comes from the pen: 0.13 dark
    // under 0.08 of body colour leaves 0.025 of border per side.
    cairo_stroke_preserve(cr);
    setColour(cr, body);
    cairo_set_line_width(cr, 0.08);
    cairo_stroke(cr);
    // Crown.
    for (int i = 0; i < 3; ++i) {
        // The spikes step right by 0.06, with tips at -0.53, -0.51 and -0.49 to follow the slope
        // of the head. They are not closed, so the fill closes them but the stroke leaves their
        // bases undrawn.
        double x = -0.06 + i * 0.06;
        cairo_move_to(cr, x - 0.03, -0.43 + i * 0.01);
        cairo_line_to(cr, x - 0.01, -0.53 + i * 0.02);
        cairo_line_to(cr, x + 0.03, -0.43 + i * 0.01);
    }
    setColour(cr, lighten(body, 0.3));
    cairo_fill_preserve(cr);
    setColour(cr, dark);
    cairo_set_line_width(cr, 0.025);
    cairo_stroke(cr);
    // Body.
    bodyPath();
    cairo_pattern_t* p = cairo_pattern_create_linear(-0.15, -0.4, 0.22, 0.3);
    addStop(p, 0, lighten(body, 0.45));
    addStop(p, 1, body);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, dark);
    cairo_set_line_width(cr, 0.035);
    cairo_stroke(cr);
    // Belly rings.
    for (int i = 0; i < 4; ++i) {
        double y = -0.08 + i * 0.08;
        // The comparison counts as 1 for the first ring, which therefore starts at 0.08 instead of
        // 0.05. The right ends move in from 0.19 to 0.13 as the rings go down.
        cairo_move_to(cr, 0.05 + 0.03 * (i == 0), y);
        cairo_curve_to(cr, 0.10, y + 0.02, 0.15, y + 0.01, 0.19 - 0.02 * i, y - 0.01);
    }
    setColour(cr, dark, 0.55);
    cairo_set_line_width(cr, 0.02);
    cairo_stroke(cr);
    // Eye.
    cairo_arc(cr, 0.05, -0.33, 0.055, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // The pupil is moved towards the snout so that the eye looks ahead; moving it back to 0.05
    // would give a blank stare.
    cairo_arc(cr, 0.065, -0.33, 0.03, 0, 2 * kPi);
    setColour(cr, rgb(20, 10, 30));
    cairo_fill(cr);
    cairo_arc(cr, 0.075, -0.345, 0.01, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

void skull(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_arc(cr, 0, -0.08, 0.38, 0, 2 * kPi);
    roundedRect(cr, -0.22, 0.12, 0.44, 0.3, 0.08);
    setColour(cr, c);
    // The round head reaches down to 0.30 and the jaw starts at 0.12, so they overlap in a single
    // path. An even-odd rule left by the caller would turn that overlap into a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    Rgb hole = darken(c, 0.8);
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, side * 0.15, -0.04, 0.11, 0.12);
        setColour(cr, hole);
        cairo_fill(cr);
    }
    // No colour is set for the nose or the teeth: they use the one left from the eye sockets, so a
    // colour change placed between them would affect both.
    cairo_move_to(cr, 0, 0.08);
    cairo_line_to(cr, -0.05, 0.17);
    cairo_line_to(cr, 0.05, 0.17);
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * 0.08, 0.27);
        cairo_line_to(cr, i * 0.08, 0.4);
    }
    cairo_set_line_width(cr, 0.035);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void bat(cairo_t* cr, double cx, double cy, double w, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w, w);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        // One wing is described, and a horizontal scale of -1 mirrors it for the left side. The
        // points are stored as drawn, so both wings remain in the path after the transform is
        // restored.
        cairo_scale(cr, side, 1);
        cairo_move_to(cr, 0.02, -0.10);
        cairo_curve_to(cr, 0.12, -0.24, 0.32, -0.28, 0.50, -0.16);
        cairo_curve_to(cr, 0.44, -0.06, 0.42, 0.02, 0.44, 0.10);
        cairo_curve_to(cr, 0.36, 0.02, 0.29, 0.03, 0.25, 0.11);
        cairo_curve_to(cr, 0.19, 0.03, 0.12, 0.03, 0.08, 0.13);
        cairo_curve_to(cr, 0.06, 0.08, 0.03, 0.08, 0.02, 0.10);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_scale(cr, 0.11, 0.16);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_move_to(cr, -0.08, -0.08);
    cairo_line_to(cr, -0.07, -0.22);
    cairo_line_to(cr, -0.02, -0.12);
    cairo_close_path(cr);
    cairo_move_to(cr, 0.08, -0.08);
    cairo_line_to(cr, 0.07, -0.22);
    cairo_line_to(cr, 0.02, -0.12);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColour(cr, c);
    cairo_fill(cr);
    // The eyes need a fill of their own after the body, since they use a different colour and must
    // lie on top.
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 0.04, -0.05, 0.022, 0, 2 * kPi);
        setColour(cr, rgb(255, 220, 60));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void ghost(cairo_t* cr, double cx, double cy, double h) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, h, h);
    cairo_move_to(cr, -0.34, 0.42);
    cairo_line_to(cr, -0.34, -0.08);
    // The control points lie at -0.55 but the curve does not touch them; its top is (2 * -0.08 + 6
    // * -0.55) / 8, about -0.43. That is why the gradient below begins at -0.45.
    cairo_curve_to(cr, -0.34, -0.55, 0.34, -0.55, 0.34, -0.08);
    cairo_line_to(cr, 0.34, 0.42);
    // Draws the hem from right to left in four steps of 0.17. The control points at 0.34 pull each
    // step into an arch, and the ends alternate between 0.42 and 0.38, so the hem looks ragged.
    for (int i = 0; i < 4; ++i) {
        double x0 = 0.34 - i * 0.17;
        cairo_curve_to(cr, x0 - 0.03, 0.34, x0 - 0.14, 0.34, x0 - 0.17, 0.42 - (i % 2) * 0.04);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -0.45, 0, 0.45);
    addStop(p, 0, {1, 1, 1});
    addStop(p, 1, rgb(200, 190, 240));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, rgb(90, 70, 140));
    cairo_set_line_width(cr, 0.035);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, side * 0.12, -0.1, 0.06, 0.09);
        setColour(cr, rgb(40, 20, 70));
        cairo_fill(cr);
    }
    ellipsePath(cr, 0, 0.08, 0.06, 0.05);
    setColour(cr, rgb(40, 20, 70));
    cairo_fill(cr);
    cairo_restore(cr);
}

void butterfly(cairo_t* cr, double cx, double cy, double w) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w, w);
    struct Wing {
        double x, y, rx, ry, rot;
    };
    // Wings are listed for the right side, upper one first, so the lower wing overlaps it. Each is
    // a unit circle that is stretched, turned, moved into place and then mirrored.
    const Wing wings[] = {{0.22, -0.14, 0.24, 0.17, -0.5}, {0.18, 0.15, 0.16, 0.12, 0.5}};
    for (int side = -1; side <= 1; side += 2) {
        for (const Wing& wg : wings) {
            cairo_save(cr);
            // Mirroring comes first in the code so that it applies last to the points. That way it
            // flips the offset and the rotation too, and the left wings become true reflections.
            cairo_scale(cr, side, 1);
            cairo_translate(cr, wg.x, wg.y);
            cairo_rotate(cr, wg.rot);
            cairo_scale(cr, wg.rx, wg.ry);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            // The gradient is set after the wing's own transform is undone and is centred beside
            // the body. Upper and lower wing therefore share one spread of colour outwards instead
            // of each having its own.
            cairo_pattern_t* p = cairo_pattern_create_radial(side * 0.1, 0, 0.02, side * 0.1, 0, 0.45);
            addStop(p, 0, rgb(255, 240, 140));
            addStop(p, 0.45, rgb(255, 120, 200));
            addStop(p, 1, rgb(140, 60, 230));
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            setColour(cr, rgb(60, 20, 90));
            cairo_set_line_width(cr, 0.025);
            cairo_stroke(cr);
        }
        // Placed at the centre of the upper wing and drawn after the lower one, which could
        // otherwise cover part of it.
        cairo_arc(cr, side * 0.22, -0.14, 0.05, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_scale(cr, 0.045, 0.26);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    setColour(cr, rgb(50, 20, 70));
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 0, -0.22);
        cairo_curve_to(cr, side * 0.04, -0.34, side * 0.1, -0.38, side * 0.14, -0.4);
    }
    // The antennae are stroked in the body colour, which is still the current source.
    cairo_set_line_width(cr, 0.025);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void threeEyes(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    // Each row holds an x and y offset and a radius, all as fractions of r. The top eye comes last
    // because it overlaps the other two and should sit in front of them.
    const double eyes[3][3] = {{-0.42, -0.05, 0.30}, {0.42, -0.05, 0.30}, {0.0, -0.40, 0.34}};
    for (const auto& e : eyes) {
        double ex = cx + e[0] * r, ey = cy + e[1] * r, er = e[2] * r;
        cairo_arc(cr, ex, ey, er, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        setColour(cr, rgb(30, 40, 20));
        cairo_set_line_width(cr, std::max(1.0, r * 0.05));
        cairo_stroke(cr);
        // The iris, pupil and glint use the same offsets in all the eyes, so they look in one
        // direction. The shift is a fraction of the eye's own radius and keeps the iris inside the
        // white.
        cairo_arc(cr, ex + er * 0.15, ey + er * 0.15, er * 0.5, 0, 2 * kPi);
        setColour(cr, rgb(200, 30, 60));
        cairo_fill(cr);
        cairo_arc(cr, ex + er * 0.18, ey + er * 0.18, er * 0.25, 0, 2 * kPi);
        setColour(cr, rgb(10, 10, 10));
        cairo_fill(cr);
        cairo_arc(cr, ex - er * 0.05, ey - er * 0.05, er * 0.12, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    // Grin.
    cairo_move_to(cr, cx - r * 0.4, cy + r * 0.38);
    // The curve forms the lower lip, and closing the path draws a straight upper one. The fangs
    // start 0.02 r below that line, which leaves a thin dark edge above them.
    cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.62, cx + r * 0.2, cy + r * 0.62, cx + r * 0.4, cy + r * 0.38);
    cairo_close_path(cr);
    setColour(cr, rgb(40, 10, 30));
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i) {
        double tx = cx - r * 0.18 + i * r * 0.36;
        cairo_move_to(cr, tx - r * 0.07, cy + r * 0.40);
        cairo_line_to(cr, tx + r * 0.07, cy + r * 0.40);
        cairo_line_to(cr, tx, cy + r * 0.50);
        cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

void mouseFace(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // Ears come first so that the head hides their lower parts, and the nose comes last, over the
    // face.
    Rgb fur = rgb(170, 165, 190), furDark = rgb(90, 80, 110);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 0.28, -0.22, 0.2, 0, 2 * kPi);
        setColour(cr, fur);
        cairo_fill_preserve(cr);
        setColour(cr, furDark);
        cairo_set_line_width(cr, 0.03);
        cairo_stroke(cr);
        cairo_arc(cr, side * 0.28, -0.22, 0.12, 0, 2 * kPi);
        setColour(cr, rgb(255, 170, 200));
        cairo_fill(cr);
    }
    ellipsePath(cr, 0, 0.06, 0.32, 0.3);
    // The limits -0.24 and 0.36 are the top and bottom of the head ellipse, 0.06 plus or minus
    // 0.30. Moving or resizing the head means updating them.
    fillVertical(cr, -0.24, 0.36, lighten(fur, 0.3), fur);
    ellipsePath(cr, 0, 0.06, 0.32, 0.3);
    setColour(cr, furDark);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 0.12, 0.0, 0.055, 0, 2 * kPi);
        setColour(cr, rgb(20, 10, 30));
        cairo_fill(cr);
        // The glint's offset is not multiplied by side, so both eyes catch the light on the right
        // instead of mirroring each other.
        cairo_arc(cr, side * 0.12 + 0.015, -0.015, 0.018, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        // The whiskers spread outwards: their inner ends are 0.03 apart and their outer ends 0.07.
        // The top one goes from y = 0.13 to 0.05, and the lowest stays level at 0.19.
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, side * 0.12, 0.16 + k * 0.03);
            cairo_line_to(cr, side * 0.42, 0.12 + k * 0.07);
        }
        setColour(cr, furDark);
        cairo_set_line_width(cr, 0.012);
        cairo_stroke(cr);
    }
    cairo_arc(cr, 0, 0.14, 0.05, 0, 2 * kPi);
    setColour(cr, rgb(255, 110, 150));
    cairo_fill(cr);
    cairo_restore(cr);
}

void frogFace(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    Rgb skin = rgb(90, 200, 80), dark = rgb(30, 90, 30);
    // Only the bulges behind the eyes are drawn here. The head then covers their lower parts, and
    // the whites and pupils wait until after the head so that they stay whole.
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 0.2, -0.2, 0.15, 0, 2 * kPi);
        setColour(cr, skin);
        cairo_fill_preserve(cr);
        setColour(cr, dark);
        cairo_set_line_width(cr, 0.03);
        cairo_stroke(cr);
    }
    ellipsePath(cr, 0, 0.08, 0.44, 0.3);
    fillVertical(cr, -0.22, 0.38, lighten(skin, 0.25), skin);
    ellipsePath(cr, 0, 0.08, 0.44, 0.3);
    setColour(cr, dark);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 0.2, -0.2, 0.1, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_arc(cr, side * 0.2 + 0.02, -0.19, 0.055, 0, 2 * kPi);
        setColour(cr, rgb(20, 20, 20));
        cairo_fill(cr);
        cairo_arc(cr, side * 0.3, 0.14, 0.06, 0, 2 * kPi);
        // The cheeks are partly transparent, so the skin's gradient tints them.
        setColour(cr, rgb(255, 140, 150), 0.7);
        cairo_fill(cr);
    }
    cairo_move_to(cr, -0.22, 0.12);
    cairo_curve_to(cr, -0.1, 0.26, 0.1, 0.26, 0.22, 0.12);
    setColour(cr, dark);
    cairo_set_line_width(cr, 0.035);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void owlFace(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    Rgb feather = rgb(160, 100, 60), dark = rgb(70, 40, 20);
    // Ear tufts and body.
    cairo_move_to(cr, -0.34, -0.18);
    // The outline climbs the left tuft, crosses the flat top of the head, descends the right tuft,
    // and returns around the belly in two mirrored curves.
    cairo_line_to(cr, -0.30, -0.42);
    cairo_line_to(cr, -0.12, -0.30);
    cairo_line_to(cr, 0.12, -0.30);
    cairo_line_to(cr, 0.30, -0.42);
    cairo_line_to(cr, 0.34, -0.18);
    cairo_curve_to(cr, 0.42, 0.1, 0.30, 0.44, 0, 0.44);
    cairo_curve_to(cr, -0.30, 0.44, -0.42, 0.1, -0.34, -0.18);
    cairo_close_path(cr);
    fillVertical(cr, -0.42, 0.44, lighten(feather, 0.2), darken(feather, 0.2));
    // The same outline is spelled out again for the stroke. The two copies must stay identical, so
    // any change to the fill's shape has to be repeated here.
    cairo_move_to(cr, -0.34, -0.18);
    cairo_line_to(cr, -0.30, -0.42);
    cairo_line_to(cr, -0.12, -0.30);
    cairo_line_to(cr, 0.12, -0.30);
    cairo_line_to(cr, 0.30, -0.42);
    cairo_line_to(cr, 0.34, -0.18);
    cairo_curve_to(cr, 0.42, 0.1, 0.30, 0.44, 0, 0.44);
    cairo_curve_to(cr, -0.30, 0.44, -0.42, 0.1, -0.34, -0.18);
    cairo_close_path(cr);
    setColour(cr, dark);
    cairo_set_line_width(cr, 0.03);
    cairo_stroke(cr);
    // Belly.
    ellipsePath(cr, 0, 0.22, 0.2, 0.18);
    setColour(cr, rgb(240, 210, 160));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        // Both eye rings have radius 0.14 at 0.15 from the middle, which leaves a gap of 0.02
        // between them. A larger ring would make the right one overlap the left.
        cairo_arc(cr, side * 0.15, -0.08, 0.14, 0, 2 * kPi);
        setColour(cr, rgb(255, 170, 40));
        cairo_fill(cr);
        cairo_arc(cr, side * 0.15, -0.08, 0.1, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_arc(cr, side * 0.15, -0.07, 0.06, 0, 2 * kPi);
        setColour(cr, rgb(20, 10, 10));
        cairo_fill(cr);
    }
    cairo_move_to(cr, -0.05, 0.0);
    cairo_line_to(cr, 0.05, 0.0);
    cairo_line_to(cr, 0, 0.1);
    cairo_close_path(cr);
    setColour(cr, rgb(255, 190, 40));
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---- UI pieces ----------------------------------------------------------------------------

void candyButton(cairo_t* cr, double x, double y, double w, double h, Rgb base, bool pressed) {
    // Shadow, lip and pressed movement all stay within the given height. With h = 100 the lip is 9
    // and the face 90 high; pressing moves the face down by 5.4, so the visible lip shrinks from 9
    // to 3.6 and the outer size does not change.
    cairo_save(cr);
    double lip = std::max(3.0, h * 0.09);
    // The second limit keeps narrow buttons from getting corners that take up their whole width;
    // from w = 1.5 h upwards the height decides.
    double r = std::min(h * 0.45, w * 0.3);
    double press = pressed ? lip * 0.6 : 0;
    // Soft shadow and the darker lip under the face.
    roundedRect(cr, x + 1, y + lip + 1, w - 2, h - lip - 1, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    roundedRect(cr, x, y + lip * 0.5, w, h - lip * 0.5 - 1, r);
    setColour(cr, darken(base, 0.45));
    cairo_fill(cr);
    // Face.
    double fy = y + press, fh = h - lip - 1;
    roundedRect(cr, x, fy, w, fh, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, fy, 0, fy + fh);
    // A pressed face starts less bright and ends darker than the base colour, so the state is
    // visible even where the movement is just a unit or two.
    addStop(p, 0, lighten(base, pressed ? 0.12 : 0.3));
    addStop(p, 1, pressed ? darken(base, 0.12) : base);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Gloss band.
    roundedRect(cr, x + w * 0.06, fy + fh * 0.07, w * 0.88, fh * 0.42, r * 0.7);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, fy, 0, fy + fh * 0.5);
    addStop(g, 0, {1, 1, 1}, 0.55);
    addStop(g, 1, {1, 1, 1}, 0.06);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The outline is inset by one unit to keep the line on the face. Up to h of about 66 its
    // half-width is at most 1 and it stays inside; at h = 100 the line is 3 wide and extends half
    // a unit past the edge.
    roundedRect(cr, x + 1, fy + 1, w - 2, fh - 2, r);
    setColour(cr, darken(base, 0.6));
    cairo_set_line_width(cr, std::max(1.5, h * 0.03));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The dark disc, dropped by 0.08 r, reaches cy + 1.08 r, so the button needs a little more room
// below than above. The rim is stroked after the gloss to keep its line unbroken.
void roundButton(cairo_t* cr, double cx, double cy, double r, Rgb base) {
    cairo_save(cr);
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * kPi);
    setColour(cr, darken(base, 0.5));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.96, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    addStop(p, 0, lighten(base, 0.35));
    addStop(p, 1, base);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ellipsePath(cr, cx, cy - r * 0.45, r * 0.65, r * 0.36);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r * 0.85, 0, cy - r * 0.1);
    addStop(g, 0, {1, 1, 1}, 0.6);
    addStop(g, 1, {1, 1, 1}, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, cx, cy, r * 0.96, 0, 2 * kPi);
    setColour(cr, darken(base, 0.6));
    cairo_set_line_width(cr, std::max(1.5, r * 0.06));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void windowPanel(cairo_t* cr, double x, double y, double w, double h) {
    // The given rectangle includes the shadow: the frame itself is w - 2 by h - 6. Both sides
    // should be at least 40, where r is 4.8 and the frame 8, because the cloth's corner radius, r
    // - 0.6 * frame, is then exactly 0.
    cairo_save(cr);
    double r = std::min(36.0, std::min(w, h) * 0.12);
    double frame = std::max(8.0, std::min(w, h) * 0.035);
    roundedRect(cr, x + 3, y + 6, w - 6, h - 6, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundedRect(cr, x, y, w - 2, h - 6, r);
    cairo_pattern_t* f = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(f, 0, rgb(255, 226, 120));
    addStop(f, 0.5, rgb(220, 150, 40));
    addStop(f, 1, rgb(150, 80, 20));
    cairo_set_source(cr, f);
    cairo_fill(cr);
    cairo_pattern_destroy(f);
    // Width and height lose the shadow's share as well as two frame widths. For 600 by 400 the
    // frame is 14, so the cloth measures 570 by 366 with a corner radius of 27.6.
    double ix = x + frame, iy = y + frame, iw = w - 2 - 2 * frame, ih = h - 6 - 2 * frame;
    roundedRect(cr, ix, iy, iw, ih, r - frame * 0.6);
    cairo_pattern_t* b = cairo_pattern_create_radial(ix + iw / 2, iy + ih * 0.3, 10, ix + iw / 2,
                                                     iy + ih * 0.5, std::max(iw, ih) * 0.75);
    addStop(b, 0, rgb(112, 56, 160));
    addStop(b, 1, rgb(46, 18, 78));
    cairo_set_source(cr, b);
    cairo_fill(cr);
    cairo_pattern_destroy(b);
    // Faint stars on the cloth.
    Rng rng(static_cast<std::uint64_t>(w * 131 + h * 7));
    // The generator is seeded from the panel's size, so equal sizes get the same stars wherever
    // they are placed. The clip keeps stars near the edge from spilling onto the frame.
    cairo_save(cr);
    roundedRect(cr, ix, iy, iw, ih, r - frame * 0.6);
    cairo_clip(cr);
    // One star per 5000 square units, rounded down: the 570 by 366 cloth gets 41, and very small
    // panels may get none.
    int stars = static_cast<int>(iw * ih / 5000);
    for (int i = 0; i < stars; ++i) {
        // The draws happen in this written order, and the picture depends on it. Moving two of
        // them into the arguments of one call would leave their order to the compiler and could
        // change the output between builds.
        double sx = ix + rng.uniform(0, iw), sy = iy + rng.uniform(0, ih), sr = rng.uniform(2, 5);
        starPath(cr, sx, sy, sr, sr * 0.4, 5);
        cairo_set_source_rgba(cr, 1, 0.9, 1, rng.uniform(0.05, 0.14));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Drawn after the clip is lifted and after the stars, so the edge line lies over any star that
    // touches it.
    roundedRect(cr, ix + 1, iy + 1, iw - 2, ih - 2, r - frame * 0.6);
    setColour(cr, rgb(30, 10, 50), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, x + 1, y + 1, w - 4, h - 8, r);
    setColour(cr, rgb(110, 50, 10));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Corner studs.
    double inset = frame * 0.5 + r * 0.3;
    // The right and lower studs subtract the extra 2 and 6 so that they match the frame and not
    // the shadow.
    const double corners[4][2] = {{x + inset, y + inset},
                                  {x + w - 2 - inset, y + inset},
                                  {x + inset, y + h - 6 - inset},
                                  {x + w - 2 - inset, y + h - 6 - inset}};
    for (const auto& c : corners) {
        cairo_arc(cr, c[0], c[1], frame * 0.75, 0, 2 * kPi);
        setColour(cr, rgb(120, 60, 10));
        cairo_fill(cr);
        cairo_arc(cr, c[0], c[1], frame * 0.55, 0, 2 * kPi);
        // The bright point is moved by a fixed 2 units. The frame is at least 8, so the gem's
        // radius is at least 4.4 and the point, about 2.8 from the centre, stays inside it as a
        // simple radial gradient needs.
        cairo_pattern_t* gem = cairo_pattern_create_radial(c[0] - 2, c[1] - 2, 0, c[0], c[1], frame * 0.55);
        addStop(gem, 0, rgb(220, 170, 255));
        addStop(gem, 1, rgb(120, 40, 200));
        cairo_set_source(cr, gem);
        cairo_fill(cr);
        cairo_pattern_destroy(gem);
    }
    cairo_restore(cr);
}

void parchment(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    // As with the window, the shadow takes part of the given size: the sheet is w - 2 by h - 4,
    // and the shadow ends exactly at y + h.
    double r = std::min(24.0, std::min(w, h) * 0.1);
    roundedRect(cr, x + 2, y + 4, w - 4, h - 4, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    roundedRect(cr, x, y, w - 2, h - 4, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(x + w / 2, y + h / 2, std::min(w, h) * 0.2, x + w / 2,
                                                     y + h / 2, std::max(w, h) * 0.7);
    addStop(p, 0, rgb(252, 242, 214));
    addStop(p, 1, rgb(222, 190, 140));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, rgb(140, 90, 50));
    // The line is centred on the sheet's edge, so half of it, 1.5 units, lies outside x and y.
    // Leave that margin when the sheet is drawn at the border of a picture.
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints an opaque background from the current origin over w by h, so it has to come before
// anything else in that area. The same seed and size give the same sky, and raising the star count
// adds new stars without moving the earlier ones.
void starrySky(cairo_t* cr, int w, int h, Rgb top, Rgb bottom, unsigned seed, int stars) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, top, bottom);
    Rng rng(seed);
    for (int i = 0; i < stars; ++i) {
        // The position, opacity and radius are drawn before the choice below, and neither branch
        // draws more. The sequence therefore stays in step whichever kind of star comes out.
        double x = rng.uniform(0, w), y = rng.uniform(0, h), a = rng.uniform(0.25, 0.9);
        double r = rng.uniform(0.6, 1.8);
        // About one star in fourteen becomes a sparkle. It is enlarged 3.5 times, to a radius
        // between 2.1 and 6.3, because its thin points would hardly show at the size of a plain
        // dot.
        if (rng.below(14) == 0) {
            sparkle(cr, x, y, r * 3.5, rgb(255, 240, 255), a);
        } else {
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 1, 0.95, 1, a);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

}  // namespace ag
