// The small sprite sheets that animations register at start: the second textures of the
// cut-scenes, the magic-ball effect textures, the win-star burst, the pointing hand and
// the current-level glow. Every frame name carries its sheet's stem, because all frames
// share one registry.

#include <cmath>
#include <string>

#include "motifs.h"
#include "output.h"
#include "palette.h"

namespace ag {
namespace {

// Paints back to front: two dark tails, the rounded panel over them, then the text. At 420 x 120
// tail is 54, so each tail reaches 86.4 inwards while the panel begins at 54; the 32.4 of overlap
// hides the tails' square inner ends.
void ribbonBanner(cairo_t* cr, double w, double h, const std::string& text, Rgb base) {
    cairo_save(cr);
    double tail = h * 0.45;
    for (int side = -1; side <= 1; side += 2) {
        double x0 = side < 0 ? 0 : w, x1 = side < 0 ? tail * 1.6 : w - tail * 1.6;
        cairo_move_to(cr, x0, h * 0.3);
        cairo_line_to(cr, x1, h * 0.3);
        cairo_line_to(cr, x1, h * 0.95);
        cairo_line_to(cr, x0, h * 0.95);
        // The sign of side turns this offset inwards at both ends: x is 0 + 27 on the left and w -
        // 27 on the right for a tail of 54. That cuts the swallowtail notch.
        cairo_line_to(cr, x0 + side * -tail * 0.5, h * 0.62);
        cairo_close_path(cr);
        setColour(cr, darken(base, 0.35));
        cairo_fill(cr);
    }
    roundedRect(cr, tail, h * 0.08, w - 2 * tail, h * 0.72, h * 0.12);
    fillVertical(cr, h * 0.08, h * 0.8, lighten(base, 0.3), base);
    // The panel outline is laid down again for the gold stroke, because the path is not expected
    // to survive fillVertical.
    roundedRect(cr, tail, h * 0.08, w - 2 * tail, h * 0.72, h * 0.12);
    setColour(cr, kGold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // 0.44 of the height is the middle of the panel, which spans 0.08 to 0.80, and not the middle
    // of the whole picture.
    drawText(cr, text, w / 2, h * 0.44, goldText(h * 0.4));
    cairo_restore(cr);
}

// Draws 16 rays of alternating length around a central glow, each with a sparkle on its tip. The
// picture is taken as square, so cx serves for both axes.
void firework(cairo_t* cr, double size, Rgb c) {
    double cx = size / 2;
    cairo_save(cr);
    glow(cr, cx, cx, size * 0.25, lighten(c, 0.5), 0.9);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 16; ++i) {
        double a = i * kPi / 8;
        // Even rays are the long ones. Their 0.46 plus the 0.04 sparkle size adds up to 0.5, half
        // the picture, so lengthening either would push the tips past the edge: at 128 that is
        // 58.88 + 5.12 = 64.
        double r0 = size * 0.12, r1 = size * (i % 2 ? 0.36 : 0.46);
        cairo_move_to(cr, cx + r0 * std::cos(a), cx + r0 * std::sin(a));
        cairo_line_to(cr, cx + r1 * std::cos(a), cx + r1 * std::sin(a));
        // The gradient is rebuilt for each ray because it has to end at that ray's own r1, which
        // differs between long and short rays.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cx, r0, cx, cx, r1);
        addStop(p, 0, {1, 1, 1}, 0.9);
        addStop(p, 1, c, 0.8);
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, size * 0.03);
        cairo_stroke(cr);
        // Cairo keeps its own reference to the current source, so dropping this one after use
        // frees nothing too early and avoids leaking a pattern per ray.
        cairo_pattern_destroy(p);
        sparkle(cr, cx + r1 * std::cos(a), cx + r1 * std::sin(a), size * 0.04, lighten(c, 0.5));
    }
    cairo_restore(cr);
}

// The hand is modelled around the origin in units of a 120-high picture, then centred, turned
// about 26 degrees anticlockwise and scaled. At h = 120 one unit is one pixel; at 240 the shapes
// and the line widths would both double. Only h sets the scale, so w merely centres the hand.
void pointingHand(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.5);
    cairo_rotate(cr, -0.45);
    double s = h / 120.0;
    cairo_scale(cr, s, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Only lays down the path, so that the same five overlapping shapes can be stroked first and
    // filled afterwards.
    auto hand = [&] {
        roundedRect(cr, -9, -54, 18, 60, 9);      // index finger
        roundedRect(cr, -24, -8, 50, 46, 16);     // fist
        roundedRect(cr, 6, -16, 16, 30, 8);       // middle knuckle
        roundedRect(cr, -34, 0, 18, 26, 9);       // thumb
        roundedRect(cr, -16, 34, 34, 20, 5);      // cuff
    };
    // The winding rule fills the overlapping shapes as one silhouette; the even-odd rule would
    // leave holes where two of them overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    hand();
    setColour(cr, kInk);
    // The stroke comes before the fill on purpose. It also runs along the seams inside the hand,
    // and the fill then covers those and the inner half of the line, leaving an outline 4 units
    // wide around the silhouette.
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    hand();
    fillVertical(cr, -54, 54, {1, 1, 1}, rgb(220, 214, 240));
    // The cuff is the last shape of the hand, repeated here to be recoloured. Its position and
    // size must match the ones in the lambda.
    roundedRect(cr, -16, 34, 34, 20, 5);
    setColour(cr, rgb(150, 70, 220));
    cairo_fill(cr);
    cairo_move_to(cr, -4, 10);
    cairo_line_to(cr, 18, 10);
    cairo_move_to(cr, -4, 22);
    cairo_line_to(cr, 18, 22);
    setColour(cr, rgb(150, 140, 180));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws a strong outer ring and a weaker inner one: at size 80 the radii are 35.2 and 24, the
// opacities 0.85 and 0.55, and the line widths 4 and 3. The source and line width stay changed on
// return, as nothing is saved.
void tapRing(cairo_t* cr, double size) {
    double c = size / 2;
    for (int i = 0; i < 2; ++i) {
        cairo_arc(cr, c, c, size * (0.44 - 0.14 * i), 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85 - 0.3 * i);
        cairo_set_line_width(cr, 4 - i);
        cairo_stroke(cr);
    }
}

// Collects every wedge into one path and fills it once with a gradient that fades to nothing at
// the picture's edge, so the rays have no hard outer rim.
void rays(cairo_t* cr, double size, Rgb c, int count) {
    double cx = size / 2;
    cairo_save(cr);
    for (int i = 0; i < count; ++i) {
        double a = i * 2 * kPi / count;
        cairo_move_to(cr, cx, cx);
        // The arc spans 45 percent of each ray's share of the circle. With 12 rays the share is 30
        // degrees, so a ray is 13.5 degrees wide and the gap 16.5. Cairo joins the centre point to
        // the start of the arc by itself.
        cairo_arc(cr, cx, cx, cx, a - kPi / count * 0.45, a + kPi / count * 0.45);
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cx, 0, cx, cx, cx);
    addStop(p, 0, lighten(c, 0.6), 0.9);
    addStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The gradient runs across the height, clear at top and bottom and almost white in the middle, so
// the beam lies horizontally with soft long sides.
void beam(cairo_t* cr, double w, double h, Rgb c) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(p, 0, c, 0);
    addStop(p, 0.5, lighten(c, 0.8), 0.95);
    addStop(p, 1, c, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The seed comes from the width alone, not from a clock, so a beam of 480 starts from seed 480
    // in every run. The ranges below keep sparkle centres 10 from the ends and in the middle 40
    // percent of the height.
    Rng rng(static_cast<std::uint64_t>(w));
    for (int i = 0; i < 14; ++i) sparkle(cr, rng.uniform(10, w - 10), rng.uniform(h * 0.3, h * 0.7), rng.uniform(4, 8));
    cairo_restore(cr);
}

struct SheetDef {
    std::string sheet;  // path of the ".plist"
    std::vector<Sprite> sprites;
};

// The path must end in ".plist": six characters are cut off without a check and ".png" is put in
// their place, so "Anis/win/UI_CGCG1.plist" gives "Anis/win/UI_CGCG1.png" beside it. Only the
// sprites are moved out of def, which leaves def.sheet valid for the same call.
void writeSmallSheet(const Output& out, SheetDef def) {
    std::string image = def.sheet.substr(0, def.sheet.size() - 6) + ".png";
    writeSheet(out, def.sheet, image, std::move(def.sprites), 512);
}

}  // namespace

// Only appends jobs; nothing is drawn until a job is called with an Output. The lambdas capture
// nothing, so they can outlive this call. Each sprite gives its size twice, once for the sheet and
// once to the drawing function, and the two must agree or the picture is cut off or leaves a gap.
void addSheetJobs(std::vector<Job>& jobs) {
    jobs.push_back({"cut-scene textures", [](const Output& out) {
        writeSmallSheet(out, {"Anis/SJDBXX/SJDBXX1.plist",
                              {{"SJDBXX1_banner.png", 420, 120,
                                [](cairo_t* cr) { ribbonBanner(cr, 420, 120, "Pop them all!", rgb(150, 60, 220)); }},
                               {"SJDBXX1_burst.png", 128, 128,
                                [](cairo_t* cr) { firework(cr, 128, rgb(255, 200, 80)); }}}});
        writeSmallSheet(out, {"Anis/JJXJL/JJXJL1.plist",
                              {{"JJXJL1_banner.png", 420, 120,
                                [](cairo_t* cr) { ribbonBanner(cr, 420, 120, "Free the ghost!", rgb(60, 120, 220)); }},
                               {"JJXJL1_ghost.png", 110, 120, [](cairo_t* cr) { ghost(cr, 55, 62, 110); }}}});
        writeSmallSheet(out, {"Anis/win/UI_CGCG1.plist",
                              {{"UI_CGCG1_banner.png", 460, 130,
                                [](cairo_t* cr) { ribbonBanner(cr, 460, 130, "Well brewed!", rgb(210, 60, 150)); }},
                               {"UI_CGCG1_firework_gold.png", 160, 160,
                                [](cairo_t* cr) { firework(cr, 160, rgb(255, 200, 60)); }},
                               {"UI_CGCG1_firework_mint.png", 160, 160,
                                [](cairo_t* cr) { firework(cr, 160, kMint); }},
                               {"UI_CGCG1_firework_pink.png", 160, 160,
                                [](cairo_t* cr) { firework(cr, 160, rgb(255, 110, 200)); }}}});
    }});

    jobs.push_back({"magic-ball textures", [](const Output& out) {
        writeSmallSheet(out, {"Ani2018/MFQ_Effect/MFQ_Effect1.plist",
                              {{"MFQ_Effect1_orb.png", 96, 96, [](cairo_t* cr) {
                                    glow(cr, 48, 48, 48, rgb(170, 90, 255), 0.9);
                                    // The small pale glow goes on after the wide purple one, to
                                    // make a bright core.
                                    glow(cr, 48, 48, 24, rgb(240, 220, 255), 1.0);
                                }}}});
        writeSmallSheet(out, {"Ani2018/MFQ_Effect/MFQ_Effect2.plist",
                              {{"MFQ_Effect2_ring.png", 110, 110, [](cairo_t* cr) {
                                    // Radius 46 plus half the line width reaches 49 of the 55
                                    // available, and the size 8 sparkles centred on the ring reach
                                    // 54. A larger ring would run out of the sprite.
                                    cairo_arc(cr, 55, 55, 46, 0, 2 * kPi);
                                    setColour(cr, kMint, 0.9);
                                    cairo_set_line_width(cr, 6);
                                    cairo_stroke(cr);
                                    for (int i = 0; i < 6; ++i)
                                        sparkle(cr, 55 + 46 * std::cos(i * kPi / 3), 55 + 46 * std::sin(i * kPi / 3), 8);
                                }}}});
        writeSmallSheet(out, {"Ani2018/MFQ_Effect/MFQ_Effect3.plist",
                              {{"MFQ_Effect3_spark.png", 48, 48, [](cairo_t* cr) {
                                    sparkle(cr, 24, 24, 22, rgb(255, 240, 200));
                                }},
                               {"MFQ_Effect3_star.png", 48, 48, [](cairo_t* cr) {
                                    glow(cr, 24, 24, 24, rgb(255, 150, 240), 0.8);
                                    // starPath only builds the outline; the fill below paints it,
                                    // over the glow drawn first.
                                    starPath(cr, 24, 24, 18, 8, 5);
                                    setColour(cr, rgb(255, 230, 255));
                                    cairo_fill(cr);
                                }}}});
        writeSmallSheet(out, {"Ani2018/MFQ_Effect/MFQ_Effect4.plist",
                              {{"MFQ_Effect4_beam.png", 480, 64,
                                [](cairo_t* cr) { beam(cr, 480, 64, rgb(170, 90, 255)); }}}});
    }});

    jobs.push_back({"win and hint textures", [](const Output& out) {
        writeSmallSheet(out, {"Particle/Win/UI_XJ_Effect0.plist",
                              {{"UI_XJ_Effect0_burst.png", 130, 130,
                                [](cairo_t* cr) { rays(cr, 130, rgb(255, 210, 80), 12); }},
                               {"UI_XJ_Effect0_sparkle.png", 40, 40,
                                [](cairo_t* cr) { sparkle(cr, 20, 20, 18, rgb(255, 250, 210)); }}}});
        writeSmallSheet(out, {"Anis/UI_XSYD_Am/UI_XSYD_Am0.plist",
                              {{"UI_XSYD_Am0_hand.png", 100, 120, [](cairo_t* cr) { pointingHand(cr, 100, 120); }},
                               {"UI_XSYD_Am0_ring.png", 80, 80, [](cairo_t* cr) { tapRing(cr, 80); }}}});
        writeSmallSheet(out, {"Particle/guankai/guanka0.plist",
                              {{"guanka0_glow.png", 140, 140,
                                [](cairo_t* cr) { glow(cr, 70, 70, 70, rgb(255, 230, 120), 0.9); }},
                               {"guanka0_rays.png", 140, 140,
                                [](cairo_t* cr) { rays(cr, 140, rgb(255, 220, 120), 10); }}}});
    }});
}

}  // namespace ag
