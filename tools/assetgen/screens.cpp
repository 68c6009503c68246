// Full-screen pictures: the three level backgrounds and the level map (three pages that
// tile vertically, its bottom, its top and the cloud band).
//
// Map pages are 720 x 1280 and stack without a seam: every page starts and ends in the
// same ground colour, and the road crosses both edges at x = 360. The road follows
// mapRoadX() below; a level button placed on the road of a page at picture row y
// (counted from the page's top) sits at x = mapRoadX(y).

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "motifs.h"
#include "output.h"
#include "palette.h"

namespace ag {
namespace {

constexpr int kW = 720, kH = 1280;

// One full sine wave spans the page, so the road has the same position and the same slant at both
// edges and joins its neighbour without a kink. It runs from 360 at y = 0 to 570 at 320, back
// through 360 at 640, to 150 at 960. Rows outside the page continue the wave, which lets the road
// be drawn past the edges.
double mapRoadX(double y) { return 360 + 210 * std::sin(2 * kPi * y / kH); }

// Cairo has cubic curves only; a quadratic one through (x1, y1) ends at (x2, y2).
void quadTo(cairo_t* cr, double x1, double y1, double x2, double y2) {
    double x0, y0;
    cairo_get_current_point(cr, &x0, &y0);
    cairo_curve_to(cr, x0 + 2.0 / 3 * (x1 - x0), y0 + 2.0 / 3 * (y1 - y0), x2 + 2.0 / 3 * (x1 - x2),
                   y2 + 2.0 / 3 * (y1 - y2), x2, y2);
}

// ---- Scenery ------------------------------------------------------------------------------

void moon(cairo_t* cr, double cx, double cy, double r) {
    glow(cr, cx, cy, r * 3.2, rgb(255, 240, 200), 0.35);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    // The gradient's small inner circle is shifted up and left by 0.3 of the radius, which makes
    // the disc look lit from that side. It must stay inside the outer circle for the shading to
    // spread smoothly.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    addStop(p, 0, rgb(255, 252, 235));
    addStop(p, 1, rgb(240, 220, 170));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Crater rows hold an x offset, a y offset and a radius, as fractions of the moon's radius.
    // The farthest reaches about half way out, so none crosses the rim at any size.
    const double craters[3][3] = {{-0.3, 0.1, 0.18}, {0.25, -0.25, 0.12}, {0.2, 0.35, 0.1}};
    for (const auto& c : craters) {
        cairo_arc(cr, cx + c[0] * r, cy + c[1] * r, c[2] * r, 0, 2 * kPi);
        setColour(cr, rgb(220, 196, 150), 0.5);
        cairo_fill(cr);
    }
}

// The ridge is two sine waves weighted 0.6 and 0.4, so it stays within base plus or minus amp:
// base 1110 and amp 45 give rows 1065 to 1155. The shape is closed along the picture's bottom and
// covers what lies below the ridge, so scenes must draw their layers from back to front.
void hills(cairo_t* cr, double base, double amp, Rgb c, unsigned seed, double alpha = 1.0) {
    Rng rng(seed);
    // Phases and frequencies are drawn from the seed in this order, and swapping the draws would
    // reshape the hills. Neighbouring layers get different seeds so that their ridges do not run
    // parallel.
    double p1 = rng.uniform(0, 6), p2 = rng.uniform(0, 6), f1 = rng.uniform(1.2, 2.2), f2 = rng.uniform(3, 5);
    cairo_move_to(cr, 0, kH);
    // The step of 8 divides the width of 720 evenly, so the last point falls exactly on the right
    // edge. A step that did not would end the ridge early and slope straight to the corner.
    for (int x = 0; x <= kW; x += 8) {
        double t = static_cast<double>(x) / kW;
        double y = base - amp * (0.6 * std::sin(t * f1 * kPi + p1) + 0.4 * std::sin(t * f2 * kPi + p2));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    setColour(cr, c, alpha);
    cairo_fill(cr);
}

void pine(cairo_t* cr, double x, double base, double h, Rgb c) {
    cairo_rectangle(cr, x - h * 0.04, base - h * 0.15, h * 0.08, h * 0.15);
    setColour(cr, darken(c, 0.3));
    cairo_fill(cr);
    // Three tiers start 0.22 of the height apart and are 0.42 tall, so they overlap, and the lower
    // ones are wider. They turn the same way, so one fill merges them without holes. The lowest
    // ends at 0.14 of the height above the base, just under the trunk's top at 0.15, which leaves
    // no gap.
    for (int i = 0; i < 3; ++i) {
        double top = base - h + i * h * 0.22, w = h * (0.22 + 0.1 * i);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + w, top + h * 0.42);
        cairo_line_to(cr, x - w, top + h * 0.42);
        cairo_close_path(cr);
    }
    setColour(cr, c);
    cairo_fill(cr);
}

// The height covers only the wall; the roof adds 1.6 widths, so a tower of width 62 and height 250
// is about 349 tall. The roof's tip lies 0.1 widths right of the middle, which makes it lean.
void tower(cairo_t* cr, double x, double base, double w, double h, Rgb c, Rgb window) {
    cairo_rectangle(cr, x - w / 2, base - h, w, h);
    setColour(cr, c);
    cairo_fill(cr);
    cairo_move_to(cr, x - w * 0.7, base - h);
    cairo_line_to(cr, x + w * 0.1, base - h - w * 1.6);
    cairo_line_to(cr, x + w * 0.7, base - h);
    cairo_close_path(cr);
    // The roof reuses the wall colour set above, which is still the current source.
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // The windows' top edges sit at 0.3, 0.55 and 0.8 of the wall's height, but their size
        // follows the width. A very low, wide tower would make them run into each other.
        double wy = base - h * (0.3 + 0.25 * i);
        roundedRect(cr, x - w * 0.12, wy, w * 0.24, w * 0.34, w * 0.12);
        setColour(cr, window);
        cairo_fill(cr);
        glow(cr, x, wy + w * 0.17, w * 0.5, window, 0.35);
    }
}

void roundTree(cairo_t* cr, double x, double base, double h, Rgb c) {
    cairo_rectangle(cr, x - h * 0.06, base - h * 0.4, h * 0.12, h * 0.4);
    setColour(cr, rgb(60, 36, 40));
    cairo_fill(cr);
    const double blobs[5][3] = {{0, -0.62, 0.3}, {-0.2, -0.5, 0.22}, {0.2, -0.5, 0.22}, {-0.1, -0.78, 0.2}, {0.12, -0.75, 0.2}};
    for (const auto& b : blobs) {
        // A new sub-path keeps cairo from joining each blob to the end of the last one with a
        // straight line. The overlapping circles then fill as one crown under a shared gradient.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + b[0] * h, base + b[1] * h, b[2] * h, 0, 2 * kPi);
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, base - h, 0, base - h * 0.3);
    addStop(p, 0, lighten(c, 0.25));
    addStop(p, 1, darken(c, 0.25));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The stalk ends at 0.55 of the height and the cap begins at 0.5, so the cap, drawn second, hides
// the joint. The cap's control points lie at 1.05, but the curve itself peaks near 0.91 of the
// height.
void mushroom(cairo_t* cr, double x, double base, double h, Rgb cap) {
    cairo_move_to(cr, x - h * 0.12, base);
    cairo_curve_to(cr, x - h * 0.1, base - h * 0.4, x - h * 0.08, base - h * 0.5, x - h * 0.06, base - h * 0.55);
    cairo_line_to(cr, x + h * 0.06, base - h * 0.55);
    cairo_curve_to(cr, x + h * 0.08, base - h * 0.5, x + h * 0.1, base - h * 0.4, x + h * 0.12, base);
    cairo_close_path(cr);
    setColour(cr, rgb(240, 230, 210));
    cairo_fill(cr);
    cairo_move_to(cr, x - h * 0.45, base - h * 0.5);
    cairo_curve_to(cr, x - h * 0.4, base - h * 1.05, x + h * 0.4, base - h * 1.05, x + h * 0.45, base - h * 0.5);
    cairo_close_path(cr);
    fillVertical(cr, base - h, base - h * 0.5, lighten(cap, 0.3), cap);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, x - h * 0.2 + i * h * 0.2, base - h * (0.7 + 0.08 * (i % 2)), h * 0.06, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
    glow(cr, x, base - h * 0.6, h * 0.9, lighten(cap, 0.4), 0.25);
}

// Three overlapping ellipses form the ribs, and the right one is drawn last. The body is 0.9 of
// the given height and the stem brings the total to 1.02, so at 60 the pumpkin stands about 61
// tall from its base.
void pumpkin(cairo_t* cr, double x, double base, double h) {
    double r = h * 0.45;
    for (int i = -1; i <= 1; ++i) {
        ellipsePath(cr, x + i * r * 0.5, base - r, r * 0.62, r);
        fillVertical(cr, base - 2 * r, base, rgb(255, 170, 50), rgb(210, 90, 20));
    }
    cairo_rectangle(cr, x - h * 0.05, base - 2 * r - h * 0.12, h * 0.1, h * 0.16);
    setColour(cr, rgb(70, 110, 40));
    cairo_fill(cr);
    // Face.
    cairo_move_to(cr, x - r * 0.5, base - r * 1.2);
    cairo_line_to(cr, x - r * 0.25, base - r * 1.45);
    cairo_line_to(cr, x - r * 0.1, base - r * 1.2);
    cairo_close_path(cr);
    cairo_move_to(cr, x + r * 0.5, base - r * 1.2);
    cairo_line_to(cr, x + r * 0.25, base - r * 1.45);
    cairo_line_to(cr, x + r * 0.1, base - r * 1.2);
    cairo_close_path(cr);
    cairo_move_to(cr, x - r * 0.55, base - r * 0.8);
    cairo_curve_to(cr, x - r * 0.2, base - r * 0.45, x + r * 0.2, base - r * 0.45, x + r * 0.55, base - r * 0.8);
    cairo_curve_to(cr, x + r * 0.2, base - r * 0.65, x - r * 0.2, base - r * 0.65, x - r * 0.55, base - r * 0.8);
    cairo_close_path(cr);
    setColour(cr, rgb(255, 240, 140));
    cairo_fill(cr);
    glow(cr, x, base - r, r * 1.6, rgb(255, 200, 80), 0.25);
}

void crystal(cairo_t* cr, double x, double base, double h, Rgb c) {
    // Shard rows give the sideways offset, the height and the half width as fractions of the
    // crystal's height. The tall middle one comes first, so the two short ones stand in front of
    // it.
    const double shards[3][3] = {{0, 1.0, 0.18}, {-0.2, 0.65, 0.13}, {0.22, 0.7, 0.12}};
    for (const auto& s : shards) {
        double sx = x + s[0] * h, sh = s[1] * h, sw = s[2] * h;
        cairo_move_to(cr, sx - sw, base);
        cairo_line_to(cr, sx - sw, base - sh * 0.75);
        cairo_line_to(cr, sx, base - sh);
        cairo_line_to(cr, sx + sw, base - sh * 0.75);
        cairo_line_to(cr, sx + sw, base);
        cairo_close_path(cr);
        // The gradient spans one shard's own width, so each gets a light left side and a darker
        // right one and their edges stay visible where they overlap.
        cairo_pattern_t* p = cairo_pattern_create_linear(sx - sw, 0, sx + sw, 0);
        addStop(p, 0, lighten(c, 0.6), 0.95);
        addStop(p, 1, c, 0.95);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    glow(cr, x, base - h * 0.5, h, lighten(c, 0.5), 0.3);
}

// Here y is the centre, not the ground line that the plants and buildings use as their base.
void pond(cairo_t* cr, double x, double y, double w, double h) {
    ellipsePath(cr, x, y, w / 2, h / 2);
    // The gradient is round although the pond is flat, so the long ends reach the dark colour
    // while the near and far banks do not. For 120 x 52, a bank 26 from the centre is only about
    // 39% of the way there.
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 4, x, y, w / 2);
    addStop(p, 0, rgb(90, 140, 220));
    addStop(p, 1, rgb(30, 50, 110));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ellipsePath(cr, x + w * 0.12, y - h * 0.1, w * 0.08, h * 0.08);
    setColour(cr, rgb(255, 246, 210), 0.7);
    cairo_fill(cr);
}

void grassTuft(cairo_t* cr, double x, double base, double h, Rgb c) {
    // Five blades share one path. Their roots are 0.12 of the height apart but their tips 0.3, so
    // the tuft fans out: at height 30 the outer tips lean to 18 on either side. The second curve
    // of a blade starts where the first ended, so their order matters.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, x + i * h * 0.12 - h * 0.05, base);
        quadTo(cr, x + i * h * 0.2, base - h * 0.6, x + i * h * 0.3, base - h);
        quadTo(cr, x + i * h * 0.15, base - h * 0.5, x + i * h * 0.12 + h * 0.05, base);
        cairo_close_path(cr);
    }
    setColour(cr, c);
    cairo_fill(cr);
}

void firefly(cairo_t* cr, double x, double y, Rgb c) {
    glow(cr, x, y, 14, c, 0.6);
    cairo_arc(cr, x, y, 2, 0, 2 * kPi);
    setColour(cr, lighten(c, 0.7));
    cairo_fill(cr);
}


// The 60 pixel side margin is wider than the largest bat size of 44, so none is cut by the
// picture's edge. Bats are placed independently and may overlap.
void bats(cairo_t* cr, unsigned seed, int count, double y0, double y1) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i)
        bat(cr, rng.uniform(60, kW - 60), rng.uniform(y0, y1), rng.uniform(24, 44), rgb(30, 12, 40));
}

// ---- Level backgrounds ----------------------------------------------------------------------

void backgroundTower(cairo_t* cr) {
    starrySky(cr, kW, kH, kNightTop, rgb(96, 42, 124), 101, 260);
    moon(cr, 560, 170, 58);
    hills(cr, 1110, 45, rgb(64, 30, 96), 1);
    tower(cr, 112, 1120, 62, 250, rgb(38, 16, 60), rgb(255, 210, 110));
    tower(cr, 176, 1130, 40, 160, rgb(38, 16, 60), rgb(255, 210, 110));
    hills(cr, 1185, 30, rgb(44, 20, 70), 2);
    for (int i = 0; i < 9; ++i) pine(cr, 300 + i * 52, 1200 - (i % 3) * 10, 90 + (i % 4) * 18, rgb(30, 14, 50));
    hills(cr, 1250, 16, rgb(26, 10, 44), 3);
    bats(cr, 7, 3, 260, 420);
}

void backgroundForest(cairo_t* cr) {
    starrySky(cr, kW, kH, rgb(10, 26, 48), rgb(28, 92, 100), 202, 160);
    moon(cr, 150, 150, 40);
    hills(cr, 1130, 35, rgb(18, 60, 70), 4);
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 4; ++i) {
            // The trees are mirrored: x runs 20, 66, 112, 158 from the left and 700, 654, 608, 562
            // from the right. Heights fall from 360 to 180 towards the middle, which frames the
            // scene and keeps its centre open. Their base is the picture's bottom, and the hills
            // drawn next cover the trunks.
            double x = side ? kW - 20 - i * 46 : 20 + i * 46;
            pine(cr, x, 1280, 360 - i * 60, rgb(12, 40, 50));
        }
    }
    hills(cr, 1210, 20, rgb(14, 44, 52), 5);
    Rng rng(303);
    for (int i = 0; i < 34; ++i) firefly(cr, rng.uniform(20, kW - 20), rng.uniform(700, 1240), rgb(200, 255, 140));
    mushroom(cr, 250, 1255, 70, rgb(160, 80, 230));
    mushroom(cr, 300, 1262, 44, rgb(90, 220, 200));
    mushroom(cr, 480, 1258, 60, rgb(230, 90, 160));
}

void backgroundDusk(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, kW, kH);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kH);
    addStop(p, 0, rgb(34, 12, 58));
    addStop(p, 0.55, rgb(120, 40, 110));
    addStop(p, 0.85, rgb(230, 110, 90));
    addStop(p, 1, rgb(255, 170, 90));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rng rng(404);
    for (int i = 0; i < 120; ++i) {
        // The stars stay above row 600, in the dark part of the sky, well away from the bright
        // horizon.
        cairo_arc(cr, rng.uniform(0, kW), rng.uniform(0, 600), rng.uniform(0.5, 1.6), 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 0.95, 1, rng.uniform(0.2, 0.8));
        cairo_fill(cr);
    }
    // The light is laid down before the hills and the castle, so they stand against it as
    // silhouettes.
    glow(cr, 360, 1130, 260, rgb(255, 210, 120), 0.5);
    hills(cr, 1120, 40, rgb(80, 30, 70), 6);
    // Castle.
    Rgb castle = rgb(50, 18, 50);
    cairo_rectangle(cr, 250, 1010, 220, 140);
    setColour(cr, castle);
    cairo_fill(cr);
    // The side towers overlap the ends of the wall, which spans x 250 to 470, and hide its
    // corners. The taller middle tower follows them and stands in front.
    tower(cr, 260, 1150, 50, 200, castle, rgb(255, 220, 120));
    tower(cr, 460, 1150, 50, 220, castle, rgb(255, 220, 120));
    tower(cr, 360, 1150, 64, 280, castle, rgb(255, 220, 120));
    hills(cr, 1200, 24, rgb(56, 20, 50), 7);
    hills(cr, 1255, 12, rgb(34, 10, 34), 8);
    pumpkin(cr, 110, 1262, 60);
    pumpkin(cr, 610, 1266, 48);
    bats(cr, 9, 5, 620, 900);
}

void backgroundTitle(cairo_t* cr) {
    starrySky(cr, kW, kH, rgb(18, 8, 44), rgb(120, 50, 150), 707, 300);
    moon(cr, 360, 560, 120);
    hills(cr, 1000, 50, rgb(70, 30, 110), 10);
    Rgb castle = rgb(44, 16, 70);
    cairo_rectangle(cr, 120, 900, 150, 110);
    setColour(cr, castle);
    cairo_fill(cr);
    tower(cr, 120, 1010, 46, 190, castle, rgb(255, 220, 120));
    tower(cr, 270, 1010, 46, 240, castle, rgb(255, 220, 120));
    tower(cr, 195, 1010, 58, 300, castle, rgb(255, 220, 120));
    hills(cr, 1090, 40, rgb(50, 20, 84), 11);
    for (int i = 0; i < 7; ++i) pine(cr, 420 + i * 50, 1110 - (i % 2) * 12, 110 + (i % 3) * 20, rgb(34, 14, 58));
    hills(cr, 1200, 26, rgb(30, 10, 52), 12);
    // Bubbles drifting up from the valley.
    Rng rng(708);
    const auto& colours = bubbleColours();
    for (int i = 0; i < 26; ++i) {
        double r = rng.uniform(8, 26);
        // The bubble is drawn into a group of its own and then painted at one opacity. Fading its
        // parts separately would let the lower ones show through the highlights.
        cairo_push_group(cr);
        // The side margin of 30 exceeds the largest radius of 26, so no bubble is cut off. The
        // colour index cycles through the first five entries, so the palette must hold at least
        // that many.
        glossyBubble(cr, rng.uniform(30, kW - 30), rng.uniform(160, 1150), r, colours[i % 5].base);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, rng.uniform(0.45, 0.85));
    }
}

// ---- Map ------------------------------------------------------------------------------------

constexpr Rgb kGroundEdge = rgb(40, 58, 74);

// The ground colour fills the middle of a page; the seed fixes where its patches, scenery and
// fireflies go, so a new seed rearranges the page.
struct MapTheme {
    Rgb ground;
    unsigned seed;
};

// The theme colour holds from 30% to 70% of the height, rows 384 to 896 on a full page, and blends
// into the shared edge colour outside that.
void mapGround(cairo_t* cr, int h, Rgb mid) {
    cairo_rectangle(cr, 0, 0, kW, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(p, 0, kGroundEdge);
    addStop(p, 0.3, mid);
    addStop(p, 0.7, mid);
    addStop(p, 1, kGroundEdge);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The road is three strokes of one line, from wide to narrow: a translucent dark rim of 100, a
// mauve band of 84 and a pale centre of 56. That leaves 8 pixels of rim and 14 of band on each
// side. The caller gives the course as a function of the row, so pages and end pieces share this
// code.
void road(cairo_t* cr, double y0, double y1, const std::function<double(double)>& xAt) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroking clears the path, so the line is traced anew for each of the three widths.
    auto path = [&] {
        cairo_new_path(cr);
        // The small allowance of 0.1 keeps rounding from dropping the last point. From -20 to 1300
        // the line takes 165 steps of 8 and ends exactly at 1300.
        for (double y = y0; y <= y1 + 0.1; y += 8) {
            if (y == y0)
                cairo_move_to(cr, xAt(y), y);
            else
                cairo_line_to(cr, xAt(y), y);
        }
    };
    path();
    setColour(cr, rgb(30, 22, 44), 0.6);
    cairo_set_line_width(cr, 100);
    cairo_stroke(cr);
    path();
    setColour(cr, rgb(186, 160, 200));
    cairo_set_line_width(cr, 84);
    cairo_stroke(cr);
    path();
    setColour(cr, rgb(214, 196, 226));
    cairo_set_line_width(cr, 56);
    cairo_stroke(cr);
    // On a page that starts at -20 the first sparkle falls on row 0 and the last on row 1280. Two
    // stacked pages thus put one at the same spot on their common edge and its halves meet;
    // another spacing or start could leave half a sparkle there.
    for (double y = y0 + 20; y < y1; y += 64) sparkle(cr, xAt(y), y, 5, {1, 1, 1}, 0.7);
    cairo_restore(cr);
}

// The page number must be 0, 1 or 2, as it indexes the theme table directly. The ground is painted
// first, then its patches, the road, the scenery and the fireflies, with one generator running
// through them, so an added random draw shifts what follows.
void mapPage(cairo_t* cr, int page) {
    const MapTheme themes[3] = {{rgb(46, 100, 78), 11}, {rgb(64, 60, 120), 22}, {rgb(100, 66, 62), 33}};
    const MapTheme& th = themes[page];
    mapGround(cr, kH, th.ground);
    Rng rng(th.seed);
    // Lighter patches of ground.
    for (int i = 0; i < 24; ++i) {
        // Patches keep 60 pixels from the top and bottom while their half height is at most 50, so
        // none touches an edge and breaks the match with the next page.
        double x = rng.uniform(0, kW), y = rng.uniform(60, kH - 60);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rng.uniform(40, 110), rng.uniform(20, 50));
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // The unit circle is added while the scale is active and keeps its stretched shape after
        // the restore, because cairo's path is not part of the saved state.
        cairo_restore(cr);
        setColour(cr, lighten(th.ground, 0.12), 0.35);
        cairo_fill(cr);
    }
    // Starting and ending 20 pixels outside the picture keeps the rounded line ends out of sight,
    // so the road meets the edges at full width.
    road(cr, -20, kH + 20, mapRoadX);
    // Scenery away from the road, drawn from the back (top) to the front.
    struct Spot {
        double x, y;
        int kind;
    };
    std::vector<Spot> spots;
    // Places are tried at random and kept if they pass both tests. The 600 tries bound the loop,
    // so a page may end up with fewer than 30 spots when free ground runs short.
    for (int tries = 0; tries < 600 && spots.size() < 30; ++tries) {
        double x = rng.uniform(30, kW - 30), y = rng.uniform(110, kH - 60);
        // The distance is measured sideways at the spot's own row. As the road's rim reaches about
        // 50 from its middle, 120 leaves room for half the width of a tree or pond.
        if (std::abs(x - mapRoadX(y)) < 120) continue;
        bool clear = true;
        for (const Spot& s : spots)
            if (std::hypot(s.x - x, s.y - y) < 95) clear = false;
        if (!clear) continue;
        spots.push_back({x, y, rng.below(4)});
    }
    // Spots higher on the page count as farther away, so they are drawn first and the nearer ones
    // overlap them.
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.y < b.y; });
    for (const Spot& s : spots) {
        // Page and kind combine into one number, four to a page: page 1 with kind 2 gives 6, a
        // dark blue pine. The default stands for 11, the last kind of page 2. A fifth kind would
        // need a larger factor as well as new cases.
        switch (page * 4 + s.kind) {
            case 0: roundTree(cr, s.x, s.y, 110, rgb(40, 120, 80)); break;
            case 1: mushroom(cr, s.x, s.y, 52, rgb(170, 80, 230)); break;
            case 2: grassTuft(cr, s.x, s.y, 30, lighten(th.ground, 0.3)); break;
            case 3: pine(cr, s.x, s.y, 120, rgb(24, 70, 56)); break;
            case 4: crystal(cr, s.x, s.y, 70, rgb(110, 200, 255)); break;
            // The pond is placed by its centre, so it is raised by 20 to bring its near bank close
            // to the spot's row: 26 below the centre, it ends 6 under it.
            case 5: pond(cr, s.x, s.y - 20, 120, 52); break;
            case 6: pine(cr, s.x, s.y, 120, rgb(34, 40, 90)); break;
            case 7: mushroom(cr, s.x, s.y, 48, rgb(90, 220, 200)); break;
            case 8: pumpkin(cr, s.x, s.y, 60); break;
            case 9: roundTree(cr, s.x, s.y, 110, rgb(170, 80, 40)); break;
            case 10: grassTuft(cr, s.x, s.y, 30, rgb(170, 120, 70)); break;
            default: mushroom(cr, s.x, s.y, 52, rgb(230, 80, 80)); break;
        }
    }
    for (int i = 0; i < 14; ++i) firefly(cr, rng.uniform(20, kW - 20), rng.uniform(80, kH - 80), rgb(255, 240, 150));
}

// All sizes follow the width: at 110 the walls are 66 high and the ridge is 148.5 above the base.
// The roof starts slightly below the wall's top and overhangs both sides, which hides the joint.
void cottage(cairo_t* cr, double x, double base, double w) {
    cairo_rectangle(cr, x - w / 2, base - w * 0.6, w, w * 0.6);
    fillVertical(cr, base - w * 0.6, base, rgb(150, 100, 80), rgb(100, 60, 50));
    cairo_move_to(cr, x - w * 0.65, base - w * 0.55);
    cairo_line_to(cr, x + w * 0.1, base - w * 1.35);
    cairo_line_to(cr, x + w * 0.65, base - w * 0.55);
    cairo_close_path(cr);
    setColour(cr, rgb(70, 30, 110));
    cairo_fill(cr);
    roundedRect(cr, x - w * 0.12, base - w * 0.36, w * 0.24, w * 0.36, w * 0.1);
    setColour(cr, rgb(60, 30, 30));
    cairo_fill(cr);
    roundedRect(cr, x + w * 0.2, base - w * 0.45, w * 0.18, w * 0.16, 3);
    setColour(cr, rgb(255, 220, 110));
    cairo_fill(cr);
    glow(cr, x + w * 0.29, base - w * 0.37, w * 0.35, rgb(255, 220, 110), 0.4);
}

void mapBottom(cairo_t* cr, int h) {
    cairo_rectangle(cr, 0, 0, kW, h);
    fillVertical(cr, 0, h, kGroundEdge, rgb(26, 36, 50));
    // The sine is zero at row 0, so the road enters at x = 360 and meets the page above. It stops
    // at 70% of the height, and the cottage drawn next stands over its end.
    road(cr, -20, h * 0.7, [h](double y) { return 360 + 30 * std::sin(y / h * kPi); });
    cottage(cr, 372, h - 16, 110);
    grassTuft(cr, 120, h - 20, 36, rgb(70, 110, 90));
    grassTuft(cr, 600, h - 30, 30, rgb(70, 110, 90));
    mushroom(cr, 210, h - 30, 50, rgb(170, 80, 230));
    mushroom(cr, 540, h - 40, 40, rgb(90, 220, 200));
}

void mapTop(cairo_t* cr, int h) {
    cairo_rectangle(cr, 0, 0, kW, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(p, 0, kNightTop);
    addStop(p, 0.45, kNightMid);
    addStop(p, 0.75, rgb(50, 60, 90));
    addStop(p, 1, kGroundEdge);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rng rng(505);
    for (int i = 0; i < 70; ++i) {
        cairo_arc(cr, rng.uniform(0, kW), rng.uniform(0, h * 0.5), rng.uniform(0.6, 1.6), 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 0.95, 1, rng.uniform(0.3, 0.9));
        cairo_fill(cr);
    }
    moon(cr, 600, 70, 34);
    // Mountains behind the castle.
    cairo_move_to(cr, 0, h * 0.75);
    const double peaks[][2] = {{80, 0.48}, {170, 0.62}, {270, 0.42}, {450, 0.44}, {560, 0.6}, {650, 0.46}, {720, 0.6}};
    for (const auto& pk : peaks) cairo_line_to(cr, pk[0], h * pk[1]);
    cairo_line_to(cr, kW, h * 0.8);
    cairo_line_to(cr, 0, h * 0.8);
    cairo_close_path(cr);
    setColour(cr, rgb(44, 36, 80));
    cairo_fill(cr);
    // The wave is measured from the bottom, so the road leaves at x = 360 and joins the page
    // below. Its upper end is rounded and lies at the castle's foot; the walls and towers are
    // drawn afterwards to cover it.
    road(cr, h * 0.55, h + 20, [h](double y) { return 360 + 40 * std::sin((h - y) / h * kPi); });
    Rgb castle = rgb(64, 30, 100);
    cairo_rectangle(cr, 290, h * 0.3, 140, h * 0.25);
    setColour(cr, castle);
    cairo_fill(cr);
    tower(cr, 290, h * 0.56, 40, h * 0.3, castle, rgb(255, 220, 120));
    tower(cr, 430, h * 0.56, 40, h * 0.3, castle, rgb(255, 220, 120));
    tower(cr, 360, h * 0.56, 54, h * 0.4, castle, rgb(255, 220, 120));
}

// A nearly opaque strip is laid first, and two rows of puffs then hide its straight upper and
// lower edges. At height 300 the strip runs from 105 to 225 and the rows centre on 96 and 216. The
// lower row is darker, which shades the underside.
void cloudBand(cairo_t* cr, int h) {
    Rng rng(606);
    cairo_rectangle(cr, 0, h * 0.35, kW, h * 0.4);
    fillVertical(cr, h * 0.35, h * 0.75, rgb(230, 226, 250), rgb(200, 196, 236), 0.95);
    for (int i = 0; i < 9; ++i) {
        // Centres are 100 apart and shift by at most 20 each, so neighbours are never more than
        // 140 apart and puffs 220 wide always overlap. The first and last centres lie outside the
        // picture, so the band runs through both sides.
        double x = -40 + i * 100 + rng.uniform(-20, 20);
        cloudPuff(cr, x, h * 0.32 + rng.uniform(-15, 15), 220, 150, rgb(240, 236, 255));
        cloudPuff(cr, x + 50, h * 0.72 + rng.uniform(-15, 15), 220, 150, rgb(214, 208, 246));
    }
}

}  // namespace

// The jobs only record what to draw; a canvas is created when one runs. The names are the output
// paths, so renaming a job here also moves its picture.
void addScreenJobs(std::vector<Job>& jobs) {
    using Draw = void (*)(cairo_t*);
    const std::pair<const char*, Draw> backgrounds[] = {{"UI/GameUI/gameBg(0).jpg", backgroundTower},
                                                        {"UI/GameUI/gameBg(1).jpg", backgroundForest},
                                                        {"UI/GameUI/gameBg(2).jpg", backgroundDusk}};
    for (const auto& [name, draw] : backgrounds) {
        // The lambda needs its own copies, because it runs after the loop and the local table are
        // gone.
        std::string n = name;
        Draw d = draw;
        jobs.push_back({n, [n, d](const Output& out) {
            // These pictures are painted from edge to edge and pass false to the canvas. The cloud
            // band and the particle textures, which leave parts unpainted, do not.
            Canvas c(kW, kH, false);
            d(c.cr());
            out.png(n, c);
        }});
    }
    jobs.push_back({"UI/LoadUI/loadBg.png", [](const Output& out) {
        Canvas c(kW, kH, false);
        backgroundTitle(c.cr());
        out.png("UI/LoadUI/loadBg.png", c);
    }});
    for (int page = 0; page < 3; ++page) {
        std::string n = "Map/map(" + std::to_string(page) + ").jpg";
        // The page number is captured by value; a reference would point at a loop variable that no
        // longer exists when the job runs.
        jobs.push_back({n, [n, page](const Output& out) {
            Canvas c(kW, kH, false);
            mapPage(c.cr(), page);
            out.png(n, c);
        }});
    }
    // Each piece has a block of its own, so its canvas is released before the next is made. The
    // height is given twice, to the canvas and to the drawing function, and the two must agree
    // because the layout is worked out from it.
    jobs.push_back({"map ends", [](const Output& out) {
        {
            Canvas c(kW, 200, false);
            mapBottom(c.cr(), 200);
            out.png("Map/mapBottom.jpg", c);
        }
        {
            Canvas c(kW, 320, false);
            mapTop(c.cr(), 320);
            out.png("Map/mapTop.jpg", c);
        }
        {
            Canvas c(kW, 300);
            cloudBand(c.cr(), 300);
            out.png("Map/cloud.png", c);
        }
    }});
}

}  // namespace ag
