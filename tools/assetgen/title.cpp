// The loading (title) screen and the cloud curtain:
//
//   UI/LoadUI/loadBg.png          720 x 1280 background (drawn in screens.cpp)
//   UI/LoadUI/logo.png            620 x 260  the "Hexbrew" title
//   UI/LoadUI/girl.png            360 x 480  the witch on her broom
//   UI/LoadUI/startBtn.png        320 x 120  "PLAY" (and startBtn_pressed.png)
//   UI/LoadUI/loadBarBg.png       480 x 44   loading bar frame
//   UI/LoadUI/loadBarFill.png     464 x 28   loading bar fill
//   UI/LoadUI/loading.png         320 x 64   "Loading..."
//   UI/CloudLoadUI/cloud_0.png    520 x 1400 left half of the curtain (puffy right edge)
//   UI/CloudLoadUI/cloud_1.png    520 x 1400 right half (puffy left edge)
//   UI/CloudLoadUI/cloud_2.png    400 x 260  a single cloud

#include <cmath>
#include <string>

#include "motifs.h"
#include "output.h"
#include "palette.h"

namespace ag {
namespace {

// Adds an ellipse to the path without painting it, by drawing a unit circle under a stretched
// matrix. The restore does not touch the path, and it comes before any stroke, so the caller's
// outline keeps an even width. Both radii must be non-zero, since cairo rejects a matrix that
// cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double rot = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path, cairo would draw a line from the previous current point to the start
    // of the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

// Paints the current path and uses it up: the fill preserves it for the stroke, and the stroke
// clears it. Half the line width lies over the fill, so a width of 3 adds 1.5 around the shape.
void outlineFill(cairo_t* cr, Rgb fill, Rgb line, double width) {
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, line);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Paints strictly back to front, since later parts hide the ends of earlier ones; moving a block
// changes what overlaps. All coordinates are fixed for a 360 x 480 canvas. Line join, cap and
// source are left changed, which does no harm on the canvas of its own that the job below gives
// it.
void witchGirl(cairo_t* cr) {
    const Rgb ink = rgb(50, 20, 60), skin = rgb(255, 226, 204), hair = rgb(236, 100, 52);
    const Rgb dress = rgb(120, 50, 190), dressDark = rgb(70, 24, 120), gold = kGold;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

    // Sparkle trail behind the broom.
    for (int i = 0; i < 6; ++i) sparkle(cr, 16 + i * 9, 330 + (i % 2) * 26, 7 - i * 0.6, rgb(255, 240, 180), 0.9 - i * 0.1);

    // Braid (behind the body).
    cairo_move_to(cr, 232, 170);
    cairo_curve_to(cr, 262, 210, 258, 250, 246, 286);
    setColour(cr, ink);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    cairo_move_to(cr, 232, 170);
    cairo_curve_to(cr, 262, 210, 258, 250, 246, 286);
    // The same curve is stroked twice, 26 wide in ink and then 20 wide in colour, which leaves a
    // 3-wide border on each side. Stroking clears the path, so the curve has to be repeated, and
    // both copies must stay identical. Legs, broom handle, arms and wand are built the same way.
    setColour(cr, hair);
    cairo_set_line_width(cr, 20);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        double y = 196 + i * 24;
        cairo_move_to(cr, 240, y);
        cairo_line_to(cr, 262, y + 6);
    }
    setColour(cr, darken(hair, 0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipse(cr, 246, 292, 12, 9);
    outlineFill(cr, rgb(120, 240, 200), ink, 2.5);

    // Legs with striped stockings, then the boots.
    for (int leg = 0; leg < 2; ++leg) {
        // The legs spread downwards: they start at x 176 and 202, 26 apart, and end at 196 and
        // 230, 34 apart.
        double x0 = 176 + leg * 26, x1 = 196 + leg * 34;
        cairo_move_to(cr, x0, 360);
        cairo_line_to(cr, x1, 436);
        setColour(cr, ink);
        cairo_set_line_width(cr, 24);
        cairo_stroke(cr);
        cairo_move_to(cr, x0, 360);
        cairo_line_to(cr, x1, 436);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 18);
        cairo_stroke(cr);
        // Purple dashes of 8 over the white stroke leave white gaps of 8, which makes the stripes.
        double dash[] = {8, 8};
        cairo_set_dash(cr, dash, 2, 0);
        // Round caps would lengthen every dash by 9 at both ends, half the line width, and so
        // close the gaps of 8.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr, x0, 360);
        cairo_line_to(cr, x1, 436);
        setColour(cr, rgb(150, 70, 220));
        cairo_set_line_width(cr, 18);
        cairo_stroke(cr);
        // Dashing stays on until it is switched off, so without this the boot outlines and
        // everything after them would be dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The boot is placed relative to x1, the lower end of the leg, and is painted afterwards
        // to cover the end of the stocking.
        cairo_move_to(cr, x1 - 12, 430);
        cairo_curve_to(cr, x1 - 12, 458, x1 + 30, 462, x1 + 34, 448);
        cairo_curve_to(cr, x1 + 30, 436, x1 + 14, 436, x1 + 12, 426);
        cairo_close_path(cr);
        outlineFill(cr, rgb(70, 30, 50), ink, 3);
    }

    // Broom.
    cairo_move_to(cr, 60, 372);
    cairo_line_to(cr, 336, 336);
    setColour(cr, ink);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_move_to(cr, 60, 372);
    cairo_line_to(cr, 336, 336);
    setColour(cr, rgb(170, 110, 60));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // The bristles go over the handle and hide its left end.
    cairo_move_to(cr, 78, 358);
    cairo_curve_to(cr, 50, 350, 20, 346, 4, 340);
    cairo_line_to(cr, 8, 372);
    cairo_curve_to(cr, 20, 392, 50, 398, 82, 388);
    cairo_close_path(cr);
    outlineFill(cr, rgb(240, 200, 100), ink, 3);
    // The strands fan out: they are 5 apart at the binding, y 362 to 382, and 10 apart at the
    // tips, y 346 to 386.
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, 74, 362 + i * 5);
        cairo_line_to(cr, 14, 346 + i * 10);
    }
    setColour(cr, rgb(190, 140, 50));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 80, 354);
    cairo_line_to(cr, 84, 390);
    setColour(cr, gold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);

    // Dress.
    cairo_move_to(cr, 160, 214);
    cairo_line_to(cr, 226, 214);
    // Runs down the right side to the hem at 268, 372, which is where the first scallop starts.
    cairo_curve_to(cr, 240, 270, 262, 320, 268, 372);
    for (int i = 0; i < 5; ++i) {
        // Each scallop goes 30 to the left from where the last one ended, so five of them lead
        // from x 268 to 118. The control points at 384 pull the hem down to about 381. The left
        // side continues from the final point, so a change in count or width moves that corner as
        // well.
        double xa = 268 - i * 30;
        cairo_curve_to(cr, xa - 8, 384, xa - 22, 384, xa - 30, 372);
    }
    cairo_curve_to(cr, 130, 320, 148, 270, 160, 214);
    cairo_close_path(cr);
    // Only x matters in this gradient. The skirt reaches from 118 to 268, beyond the 140 to 260
    // given here, and cairo extends the end colours over the rest.
    cairo_pattern_t* dp = cairo_pattern_create_linear(140, 0, 260, 0);
    addStop(dp, 0, lighten(dress, 0.2));
    addStop(dp, 1, dressDark);
    cairo_set_source(cr, dp);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(dp);
    setColour(cr, ink);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // Belt with a star.
    cairo_move_to(cr, 152, 282);
    cairo_curve_to(cr, 180, 292, 220, 292, 244, 280);
    setColour(cr, gold);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    starPath(cr, 198, 289, 9, 4, 5);
    outlineFill(cr, rgb(255, 240, 150), ink, 1.5);
    // Collar.
    cairo_move_to(cr, 160, 216);
    // Two curves between the same end points, one bending lower than the other, enclose the
    // crescent of the collar.
    cairo_curve_to(cr, 176, 240, 210, 240, 226, 216);
    cairo_curve_to(cr, 210, 226, 176, 226, 160, 216);
    cairo_close_path(cr);
    outlineFill(cr, rgb(255, 250, 240), ink, 2);

    // Arms: the right one holds the broom, the left one waves a wand.
    cairo_move_to(cr, 222, 228);
    cairo_curve_to(cr, 244, 270, 252, 310, 264, 344);
    setColour(cr, ink);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    cairo_move_to(cr, 222, 228);
    cairo_curve_to(cr, 244, 270, 252, 310, 264, 344);
    setColour(cr, dress);
    cairo_set_line_width(cr, 20);
    cairo_stroke(cr);
    // Covers the round end of the sleeve at 264, 344. The broom handle passes through y 345 at
    // this x, so the hand sits on it; moving the broom or the arm means moving the hand too.
    cairo_arc(cr, 266, 346, 12, 0, 2 * kPi);
    outlineFill(cr, skin, ink, 3);
    cairo_move_to(cr, 164, 230);
    cairo_curve_to(cr, 140, 250, 120, 252, 104, 236);
    setColour(cr, ink);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    cairo_move_to(cr, 164, 230);
    cairo_curve_to(cr, 140, 250, 120, 252, 104, 236);
    setColour(cr, dress);
    cairo_set_line_width(cr, 20);
    cairo_stroke(cr);
    // The wand is painted before the hand at 100, 234, so that the fist closes over its lower end.
    cairo_move_to(cr, 98, 232);
    cairo_line_to(cr, 62, 190);
    setColour(cr, ink);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_move_to(cr, 98, 232);
    cairo_line_to(cr, 62, 190);
    setColour(cr, rgb(110, 60, 30));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The glow has to precede the star, or it would wash over the star's outline.
    glow(cr, 58, 184, 30, rgb(255, 240, 160), 0.8);
    starPath(cr, 58, 184, 16, 7, 5);
    outlineFill(cr, rgb(255, 230, 90), ink, 2.5);
    cairo_arc(cr, 100, 234, 12, 0, 2 * kPi);
    outlineFill(cr, skin, ink, 3);

    // Hair behind the face, the face, the fringe.
    ellipse(cr, 192, 160, 78, 70);
    outlineFill(cr, hair, ink, 4);
    cairo_arc(cr, 192, 158, 56, 0, 2 * kPi);
    // The inner circle is shifted up and to the left of the face centre, which puts the highlight
    // there. The outer radius of 60 exceeds the face's 56, so the blend does not quite finish
    // inside the face.
    cairo_pattern_t* sp = cairo_pattern_create_radial(176, 140, 8, 192, 158, 60);
    addStop(sp, 0, lighten(skin, 0.3));
    addStop(sp, 1, skin);
    cairo_set_source(cr, sp);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sp);
    setColour(cr, ink);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_move_to(cr, 134, 150);
    cairo_curve_to(cr, 136, 100, 248, 100, 250, 150);
    cairo_curve_to(cr, 236, 138, 226, 128, 220, 118);
    cairo_curve_to(cr, 212, 134, 198, 138, 186, 134);
    cairo_curve_to(cr, 176, 130, 168, 122, 164, 116);
    cairo_curve_to(cr, 158, 132, 148, 142, 134, 150);
    cairo_close_path(cr);
    outlineFill(cr, hair, ink, 3);

    // Eyes, cheeks, smile.
    for (int side = 0; side < 2; ++side) {
        // The eye centres are at x 172 and 214, on either side of the face centre at 192. Each eye
        // is layered from dark to light, with the white glints last.
        double ex = 172 + side * 42, ey = 164;
        ellipse(cr, ex, ey, 10, 14);
        setColour(cr, rgb(60, 24, 90));
        cairo_fill(cr);
        ellipse(cr, ex, ey + 5, 7, 7);
        setColour(cr, rgb(130, 80, 220));
        cairo_fill(cr);
        cairo_arc(cr, ex - 3, ey - 5, 4, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_arc(cr, ex + 3, ey + 6, 2, 0, 2 * kPi);
        // The second glint reuses the white source set for the first.
        cairo_fill(cr);
        cairo_move_to(cr, ex - 11, ey - 12);
        cairo_curve_to(cr, ex - 4, ey - 18, ex + 6, ey - 18, ex + 12, ey - 12);
        setColour(cr, ink);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The cheeks are pushed 12 outwards from the eyes, to x 160 and 226.
        ellipse(cr, ex + (side ? 12 : -12), 186, 10, 6);
        setColour(cr, rgb(255, 130, 150), 0.55);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 184, 190);
    cairo_curve_to(cr, 188, 198, 198, 198, 202, 190);
    setColour(cr, ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);

    // Hat.
    ellipse(cr, 192, 104, 110, 24, -0.08);
    outlineFill(cr, rgb(46, 20, 80), ink, 4);
    // The cone is painted after the brim, so its lower edge hides the middle of the brim.
    cairo_move_to(cr, 132, 104);
    cairo_curve_to(cr, 140, 60, 170, 30, 230, 18);
    cairo_curve_to(cr, 262, 12, 300, 24, 318, 54);
    cairo_curve_to(cr, 290, 40, 266, 42, 250, 52);
    cairo_curve_to(cr, 252, 70, 254, 84, 256, 96);
    cairo_close_path(cr);
    cairo_pattern_t* hp = cairo_pattern_create_linear(130, 0, 300, 0);
    addStop(hp, 0, rgb(110, 50, 170));
    addStop(hp, 1, rgb(50, 20, 90));
    cairo_set_source(cr, hp);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(hp);
    setColour(cr, ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The band follows the cone's lower edge and covers the seam between cone and brim; the star
    // is then set on top of it.
    cairo_move_to(cr, 136, 92);
    cairo_curve_to(cr, 170, 102, 220, 98, 255, 84);
    cairo_line_to(cr, 256, 98);
    cairo_curve_to(cr, 220, 112, 170, 114, 134, 104);
    cairo_close_path(cr);
    outlineFill(cr, rgb(120, 240, 200), ink, 2.5);
    starPath(cr, 196, 101, 11, 5, 5);
    outlineFill(cr, rgb(255, 230, 90), ink, 2);
    sparkle(cr, 318, 56, 10, rgb(255, 240, 180));
}

// Builds the title in layers: a soft oval glow, a blurred-looking halo of the same word, the word
// itself, then the ornaments. The glow and the text follow w and h, but the hat, bubbles and
// sparkles have fixed positions that suit 620 x 260.
void logo(cairo_t* cr, int w, int h) {
    TextStyle t;
    t.size = 116;
    t.serif = true;
    t.gradient = true;
    t.fill = rgb(255, 246, 180);
    t.fill2 = rgb(255, 150, 40);
    t.outline = rgb(70, 20, 100);
    t.outlineWidth = 11;
    t.shadow = 8;
    cairo_save(cr);
    cairo_translate(cr, w / 2.0, h * 0.55);
    // Stretches a glow of radius 1 into an oval, at 620 x 260 about 298 by 114 in half-axes.
    cairo_scale(cr, w * 0.48, h * 0.44);
    glow(cr, 0, 0, 1, rgb(200, 120, 255), 0.45);
    cairo_restore(cr);
    // An outer glow ring drawn as a wide soft outline.
    TextStyle halo = t;
    // The halo is a copy of the title style, so size and typeface stay the same and the letters
    // line up. Only the colours, the wider outline of 18 against 11, and the missing shadow and
    // gradient differ.
    halo.gradient = false;
    halo.fill = rgb(190, 110, 255);
    halo.outline = rgb(190, 110, 255);
    halo.outlineWidth = 18;
    halo.shadow = 0;
    // The halo is drawn opaque into a group and faded as a whole. Fading fill and outline
    // separately would show their overlap as darker bands.
    cairo_push_group(cr);
    drawText(cr, "Hexbrew", w / 2.0, h * 0.58, halo);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.45);
    drawText(cr, "Hexbrew", w / 2.0, h * 0.58, t);
    // A hat on the H and bubbles around the word.
    cairo_save(cr);
    cairo_translate(cr, 92, 60);
    cairo_rotate(cr, -0.25);
    witchHat(cr, 0, 0, 88, rgb(120, 240, 200));
    cairo_restore(cr);
    const auto& c = bubbleColours();
    const double bubbles[5][3] = {{540, 40, 22}, {590, 92, 14}, {28, 200, 16}, {570, 220, 18}, {300, 30, 12}};
    // Takes one palette entry per bubble, so bubbleColours() must hold at least five.
    for (int i = 0; i < 5; ++i) glossyBubble(cr, bubbles[i][0], bubbles[i][1], bubbles[i][2], c[i].base);
    sparkle(cr, 470, 60, 12);
    sparkle(cr, 140, 230, 10);
}

void loadBarFrame(cairo_t* cr, int w, int h) {
    // The inset of 2 is half the line width of 4, so the gold line ends exactly at the picture's
    // edge and is not cut off.
    roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    setColour(cr, rgb(30, 10, 50));
    cairo_fill_preserve(cr);
    setColour(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // At 480 x 44 the trough measures 464 x 28 with a corner radius of 14, the same size and
    // rounding as the picture from loadBarFill. Changing the inset of 8 means resizing that
    // picture as well.
    roundedRect(cr, 8, 8, w - 16, h - 16, (h - 16) / 2.0);
    setColour(cr, rgb(60, 30, 90));
    cairo_fill(cr);
}

void loadBarFill(cairo_t* cr, int w, int h) {
    roundedRect(cr, 0, 0, w, h, h / 2.0);
    fillVertical(cr, 0, h, rgb(180, 255, 220), rgb(40, 190, 150));
    cairo_save(cr);
    roundedRect(cr, 0, 0, w, h, h / 2.0);
    // The clip keeps the stripes and the gloss inside the rounded ends. It also clears the path,
    // so the stripes start from an empty one.
    cairo_clip(cr);
    // Each stripe is half of h wide, leans right by half of h and repeats every 1.2 h; at h = 28
    // that is 14 wide every 33.6. Starting at -h and running past w covers both ends of the bar.
    for (double x = -h; x < w + h; x += h * 1.2) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h * 0.5, h);
        cairo_line_to(cr, x + h, 0);
        cairo_line_to(cr, x + h * 0.5, 0);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 2, w, h * 0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}

// One half of the curtain: a wall of cloud whose inner edge is a column of puffs.
void curtainHalf(cairo_t* cr, int w, int h, bool left) {
    // Different seeds give the two halves different puffs, so they do not look like mirror images.
    Rng rng(left ? 901 : 902);
    // The flat wall stops 170 short of the inner side, at x 350 for the left half and 170 for the
    // right at a width of 520. The puffs need that strip to bulge into.
    double edge = left ? w - 170 : 170;
    cairo_rectangle(cr, left ? 0 : edge, 0, left ? edge : w - edge, h);
    // Runs from the outer side to the inner edge in both halves, so the cloud grows lighter
    // towards the place where they meet.
    cairo_pattern_t* p = cairo_pattern_create_linear(left ? 0 : w, 0, edge, 0);
    addStop(p, 0, rgb(200, 194, 236));
    addStop(p, 1, rgb(236, 232, 255));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Starts above the top and ends below the bottom so that no corner is left bare: at h = 1400
    // the steps run from -40 to 1400. The step of 120 is smaller than the puff height of 160,
    // which makes neighbours overlap.
    for (double y = -40; y < h + 60; y += 120) {
        double x = edge + rng.uniform(-15, 15);
        cloudPuff(cr, x, y + rng.uniform(-20, 20), 220, 160, rgb(240, 236, 255));
    }
    // Fainter puffs break up the flat wall. Their x range stays 40 behind the edge and 100 from
    // the outer side: 100 to 310 on the left, 210 to 420 on the right.
    for (int i = 0; i < 10; ++i)
        cloudPuff(cr, left ? rng.uniform(100, edge - 40) : rng.uniform(edge + 40, w - 100), rng.uniform(0, h), 200,
                  140, rgb(222, 216, 250), 0.7);
}

}  // namespace

// Appends two jobs that draw only when called. Each picture gets its own Canvas in its own scope,
// so no drawing state carries over and the canvas is released before the next one is made. The
// sizes passed to the drawing functions repeat those of the canvas and must change with them.
void addTitleJobs(std::vector<Job>& jobs) {
    jobs.push_back({"title pictures", [](const Output& out) {
        {
            Canvas c(620, 260);
            logo(c.cr(), 620, 260);
            out.png("UI/LoadUI/logo.png", c);
        }
        {
            Canvas c(360, 480);
            witchGirl(c.cr());
            out.png("UI/LoadUI/girl.png", c);
        }
        for (int pressed = 0; pressed < 2; ++pressed) {
            Canvas c(320, 120);
            candyButton(c.cr(), 4, 4, 312, 112, rgb(70, 200, 80), pressed != 0);
            // The pressed label sits 3 lower, at 55 and not 52, so the text moves with the button.
            drawText(c.cr(), "PLAY", 160, 52 + (pressed ? 3 : 0), whiteText(56));
            out.png(pressed ? "UI/LoadUI/startBtn_pressed.png" : "UI/LoadUI/startBtn.png", c);
        }
        {
            Canvas c(480, 44);
            loadBarFrame(c.cr(), 480, 44);
            out.png("UI/LoadUI/loadBarBg.png", c);
        }
        {
            Canvas c(464, 28);
            loadBarFill(c.cr(), 464, 28);
            out.png("UI/LoadUI/loadBarFill.png", c);
        }
        {
            Canvas c(320, 64);
            drawText(c.cr(), "Loading...", 160, 32, whiteText(38));
            out.png("UI/LoadUI/loading.png", c);
        }
    }});
    jobs.push_back({"cloud curtain", [](const Output& out) {
        // Side 0 is the left half and becomes cloud_0, side 1 the right half and cloud_1; the loop
        // index sets both the shape and the file name.
        for (int side = 0; side < 2; ++side) {
            Canvas c(520, 1400);
            curtainHalf(c.cr(), 520, 1400, side == 0);
            out.png("UI/CloudLoadUI/cloud_" + std::to_string(side) + ".png", c);
        }
        Canvas c(400, 260);
        cloudPuff(c.cr(), 200, 135, 390, 240, rgb(240, 236, 255));
        out.png("UI/CloudLoadUI/cloud_2.png", c);
    }});
}

}  // namespace ag
