// The UI kit under "UI/Kit/": window panels, buttons, check boxes, bars, icons and the
// level screen's fixed pieces (bars, roof, launcher, pots). Layouts build their windows
// from these; text on them comes from labels.
//
// Buttons: btn_<colour>_<size>.png and btn_<colour>_<size>_pressed.png for the colours
// green, purple, orange, blue and red in the sizes large (260 x 96), medium (200 x 80)
// and small (140 x 64); btn_grey_<size>.png is the disabled look.
//
// The pot pictures are 720 x 300 and sit with their bottom edge on the screen's bottom:
// the four dividers stand at x = 155, 293, 425 and 562, the five mouths open at
// (73, 250), (221, 250), (357, 230), (492, 248) and (641, 250) counted from the bottom,
// and the catch line is 150 px above the bottom.

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "motifs.h"
#include "output.h"
#include "palette.h"

namespace ag {
namespace {

using Draw = std::function<void(cairo_t*, int, int)>;

// Makes a canvas of exactly w x h pixels, lets draw paint on it and writes the result under name.
// The size is handed on to draw so that a callback can fit its shapes to the picture. Callbacks
// that ignore it carry fixed coordinates and must be edited when the size in the call changes.
void picture(const Output& out, const std::string& name, int w, int h, const Draw& draw) {
    Canvas c(w, h);
    draw(c.cr(), w, h);
    out.png(name, c);
}

// The name becomes the middle part of the file name, so renaming an entry renames its pictures.
// Grey is not in the table because it gets one picture per size and no pressed one.
struct ButtonColour {
    const char* name;
    Rgb base;
};
// Five colours in three sizes with two states give 30 files; the grey ones add three more.
const ButtonColour kButtonColours[] = {{"green", rgb(70, 196, 76)},  {"purple", rgb(146, 74, 226)},
                                       {"orange", rgb(246, 142, 32)}, {"blue", rgb(50, 130, 235)},
                                       {"red", rgb(226, 56, 66)}};
// Size of the whole picture, not of the button face: the face is inset by 2 px on each side, so
// "large" has a face of 256 x 92.
struct ButtonSize {
    const char* name;
    int w, h;
};
const ButtonSize kButtonSizes[] = {{"large", 260, 96}, {"medium", 200, 80}, {"small", 140, 64}};

// ---- Icons ----------------------------------------------------------------------------------

void speaker(cairo_t* cr, double cx, double cy, double s, bool on) {
    // The outline is a small box on the left that widens into a horn, whose mouth stands at cx +
    // 0.05 s. Coordinates are fractions of s, so the shape scales as a whole; the line widths
    // below do too.
    cairo_move_to(cr, cx - s * 0.4, cy - s * 0.14);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.36);
    cairo_line_to(cr, cx + s * 0.05, cy + s * 0.36);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.4, cy + s * 0.14);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (on) {
        for (int i = 1; i <= 2; ++i) {
            // Sound waves centred on the horn's mouth. The angles run 0.8 rad to either side of
            // the x axis, so the arcs open to the right. Counting from 1 avoids a zero radius: s =
            // 50 gives radii of 8 and 16.
            cairo_arc(cr, cx + s * 0.05, cy, s * 0.16 * i, -0.8, 0.8);
            cairo_set_line_width(cr, s * 0.07);
            cairo_stroke(cr);
        }
    } else {
        // The cross takes the place of the waves, to the right of the horn.
        crossSign(cr, cx + s * 0.28, cy, s * 0.24, rgb(255, 90, 90));
    }
}

// Two tilted heads, two stems and a slanted beam are filled in white; the "off" look adds a red
// stroke on top.
void note(cairo_t* cr, double cx, double cy, double s, bool on) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_save(cr);
    // A unit circle under this transform becomes a tilted ellipse. Points are transformed when
    // they are added, and restoring the state does not drop the path, so both heads can be filled
    // together after the second restore.
    cairo_translate(cr, cx - s * 0.18, cy + s * 0.22);
    cairo_rotate(cr, -0.4);
    cairo_scale(cr, s * 0.13, s * 0.1);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + s * 0.2, cy + s * 0.14);
    cairo_rotate(cr, -0.4);
    cairo_scale(cr, s * 0.13, s * 0.1);
    // The path still has a current point here, so cairo_arc first adds a line from the first head
    // to this one. It encloses no area, since the fill closes the path back along the same line.
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    // Each stem ends at the height of its head's centre (0.22 s and 0.14 s below cy) and overlaps
    // the head's right side, so no gap shows between them.
    cairo_rectangle(cr, cx - s * 0.08, cy - s * 0.34, s * 0.06, s * 0.56);
    cairo_rectangle(cr, cx + s * 0.3, cy - s * 0.42, s * 0.06, s * 0.56);
    cairo_fill(cr);
    // The beam spans from the left edge of the first stem to the right edge of the second. Its
    // upper edge joins the two stem tops, so moving a stem means moving these corners too.
    cairo_move_to(cr, cx - s * 0.08, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.36, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.36, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.08, cy - s * 0.22);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (!on) {
        cairo_move_to(cr, cx - s * 0.4, cy - s * 0.4);
        cairo_line_to(cr, cx + s * 0.4, cy + s * 0.4);
        setColour(cr, rgb(255, 90, 90));
        cairo_set_line_width(cr, s * 0.09);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

/// The colour-blind switch: an eye whose iris holds three colours around the pupil.
void colourEye(cairo_t* cr, double cx, double cy, double s) {
    // Half the width and roughly half the height of the eye. The control points lie at 1.3 h
    // because a curve of this kind reaches only 3/4 of their height: 0.75 * 1.3 h = 0.975 h.
    const double w = s * 0.46, h = s * 0.3;
    cairo_move_to(cr, cx - w, cy);
    cairo_curve_to(cr, cx - w * 0.5, cy - h * 1.3, cx + w * 0.5, cy - h * 1.3, cx + w, cy);
    cairo_curve_to(cr, cx + w * 0.5, cy + h * 1.3, cx - w * 0.5, cy + h * 1.3, cx - w, cy);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    const Rgb wedges[] = {rgb(38, 110, 245), rgb(232, 38, 48), rgb(255, 204, 26)};
    const double r = s * 0.2;
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, cx, cy);
        // Each wedge covers a third of the circle, starting at the top (-kPi / 2) and going
        // clockwise. The move to the centre beforehand makes the arc open with a straight side,
        // and closing the path adds the other.
        cairo_arc(cr, cx, cy, r, -kPi / 2 + i * 2 * kPi / 3, -kPi / 2 + (i + 1) * 2 * kPi / 3);
        cairo_close_path(cr);
        setColour(cr, wedges[i]);
        cairo_fill(cr);
    }
    // Drawn last, so that the pupil hides the point where the three wedges meet.
    cairo_arc(cr, cx, cy, r * 0.42, 0, 2 * kPi);
    setColour(cr, kInk);
    cairo_fill(cr);
}

// The hole is cut by the even-odd rule, which leaves the inner circle empty whichever way the two
// outlines run. The new sub-path keeps the circle from being joined to the gear by a line. The
// fill rule stays set on the context, so it is put back to winding for whatever is drawn next.
void cog(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    gearPath(cr, cx, cy, s * 0.42, s * 0.32, 8);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, s * 0.13, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void exitArrow(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.38, cy - s * 0.38, s * 0.4, s * 0.76, s * 0.06);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.1, cy);
    // The shaft ends at 0.28 s, inside the head, which begins at 0.2 s. Its round cap reaches 0.34
    // s and is still covered, so shaft and head look like one piece.
    cairo_line_to(cr, cx + s * 0.28, cy);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + s * 0.44, cy);
    cairo_line_to(cr, cx + s * 0.2, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void playPause(cairo_t* cr, double cx, double cy, double s, bool play) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    if (play) {
        // The triangle reaches further right (0.34 s) than left (0.22 s) because its weight lies
        // near the upright side; centred by its bounds it would look shifted to the left.
        cairo_move_to(cr, cx - s * 0.22, cy - s * 0.32);
        cairo_line_to(cr, cx + s * 0.34, cy);
        cairo_line_to(cr, cx - s * 0.22, cy + s * 0.32);
        cairo_close_path(cr);
    } else {
        cairo_rectangle(cr, cx - s * 0.26, cy - s * 0.3, s * 0.18, s * 0.6);
        cairo_rectangle(cr, cx + s * 0.08, cy - s * 0.3, s * 0.18, s * 0.6);
    }
    cairo_fill(cr);
}

void clockFace(cairo_t* cr, double cx, double cy, double s) {
    cairo_arc(cr, cx, cy, s * 0.4, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Keeps the circle as the current path, so the ink outline below is stroked on the same edge.
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    // Both hands are one open line bent at the centre. They reuse the ink colour and line width
    // set for the rim, so a change there changes the hands as well.
    cairo_move_to(cr, cx, cy - s * 0.26);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx + s * 0.18, cy + s * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void bag(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.38, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.38, cy + s * 0.4);
    cairo_close_path(cr);
    fillVertical(cr, cy - s * 0.1, cy + s * 0.4, rgb(255, 200, 80), rgb(220, 120, 20));
    // With y pointing down, the angles from kPi to 2 * kPi give the upper half of the circle, so
    // the handle stands on the bag's top edge.
    cairo_arc(cr, cx, cy - s * 0.1, s * 0.18, kPi, 2 * kPi);
    setColour(cr, rgb(140, 70, 10));
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    // The coin covers 0.03 s to 0.31 s below cy, which stays inside the body's range of -0.1 s to
    // 0.4 s.
    coin(cr, cx, cy + s * 0.17, s * 0.14);
}

void infoMark(cairo_t* cr, double cx, double cy, double s, const char* text) {
    drawText(cr, text, cx, cy, whiteText(s * 0.6));
}

using Icon = std::function<void(cairo_t*, double, double, double)>;

// The name completes "UI/Kit/icon_<name>.png". The draw function receives the centre and a nominal
// size, and scales that size itself to suit the helper it calls.
struct IconDef {
    const char* name;
    Icon draw;
    bool onButton;  // drawn on a round purple button
};

// ---- Level screen pieces --------------------------------------------------------------------

void potRow(cairo_t* cr, bool front) {
    // Paints either the back layer (dark mouths and brew) or the front layer (bodies, rims, scores
    // and dividers). Both calls share the tables below, so the layers line up when laid over each
    // other, and something placed between them appears to sink into a pot. H has to equal the
    // height of the canvas, because the callbacks do not pass it in.
    const int H = 300;
    // The second number is a height above the bottom edge, while cairo counts down from the top.
    // The middle mouth at 230 therefore lies at y = 300 - 230 = 70, lower than its neighbours.
    const double mouths[5][2] = {{73, 250}, {221, 250}, {357, 230}, {492, 248}, {641, 250}};
    // The four dividers plus the two sides of the picture, so pot i lies between edges[i] and
    // edges[i + 1].
    const double edges[6] = {0, 155, 293, 425, 562, 720};
    const char* scores[5] = {"100", "500", "1000", "500", "100"};
    const Rgb brews[5] = {rgb(80, 160, 255), rgb(120, 240, 120), rgb(255, 120, 220), rgb(120, 240, 120),
                          rgb(80, 160, 255)};
    for (int i = 0; i < 5; ++i) {
        double cx = mouths[i][0], top = H - mouths[i][1];
        // Half the gap less 8 px, which leaves room for the divider. The middle pot gets (425 -
        // 293) / 2 - 8 = 58. The pot is centred on its mouth, which need not be the middle of the
        // gap: the first gap's middle is 77.5, its mouth is at 73.
        double half = (edges[i + 1] - edges[i]) / 2 - 8;
        if (!front) {
            // The inside of the pot and its glowing brew.
            ellipsePath(cr, cx, top, half, 18);
            setColour(cr, rgb(20, 12, 30));
            cairo_fill(cr);
            ellipsePath(cr, cx, top + 4, half * 0.86, 12);
            setColour(cr, brews[i]);
            cairo_fill(cr);
            glow(cr, cx, top, half * 1.1, brews[i], 0.5);
            continue;
        }
        // Body: from the rim down past the bottom edge.
        cairo_move_to(cr, cx - half, top);
        // The sides bulge through control points at 1.12 times the half width and then narrow to
        // 0.8. The base lies 10 px below the canvas, so the pot is cut off by the bottom edge and
        // leaves no gap there.
        cairo_curve_to(cr, cx - half * 1.12, top + 80, cx - half * 0.95, H - 20, cx - half * 0.8, H + 10);
        cairo_line_to(cr, cx + half * 0.8, H + 10);
        cairo_curve_to(cr, cx + half * 0.95, H - 20, cx + half * 1.12, top + 80, cx + half, top);
        cairo_close_path(cr);
        // Runs across the pot, with the light stop left of the middle to make it look round. Where
        // the body bulges past the ends of the gradient, cairo continues the end colours.
        cairo_pattern_t* p = cairo_pattern_create_linear(cx - half, 0, cx + half, 0);
        addStop(p, 0, rgb(40, 34, 60));
        addStop(p, 0.35, rgb(96, 86, 130));
        addStop(p, 1, rgb(24, 20, 36));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context holds its own reference to the source, so this only gives up ours; without
        // it one pattern would leak per pot.
        cairo_pattern_destroy(p);
        // Rim (the front half of the mouth).
        cairo_save(cr);
        cairo_translate(cr, cx, top);
        // Flattens a unit half circle into the rim. Angles 0 to kPi are the lower half, the side
        // facing the viewer. The state is restored before the stroke, as the 7 px pen would
        // otherwise be stretched along with the shape.
        cairo_scale(cr, half + 6, 18);
        cairo_arc(cr, 0, 0, 1, 0, kPi);
        cairo_restore(cr);
        setColour(cr, rgb(150, 140, 180));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // The scores are painted into the picture and do not follow a change of the points
        // elsewhere. The middle pot gets slightly larger text.
        drawText(cr, scores[i], cx, top + 70, goldText(i == 2 ? 34 : 30));
    }
    // Runs after the loop over the pots, so the dividers lie on top of the bodies and rims on both
    // sides.
    if (front) {
        // Dividers between the pots, up to the height of the mouths.
        for (int k = 1; k <= 4; ++k) {
            // Only the inner edges 1 to 4 carry a divider; 0 and 5 are the sides of the picture.
            double x = edges[k];
            // The post starts 25 px below the top of the picture and, being 285 px tall, ends 10
            // px under the bottom, which hides its lower rounded corners. The ball drawn next
            // covers the upper end.
            roundedRect(cr, x - 6, H - 275, 12, 285, 6);
            fillVertical(cr, H - 275, H, rgb(230, 190, 110), rgb(140, 90, 40));
            cairo_arc(cr, x, H - 275, 10, 0, 2 * kPi);
            setColour(cr, kGold);
            cairo_fill(cr);
        }
    }
}

// Radii are fractions of c, half the picture's side: at size 160 the disc has a radius of 59.2 and
// the stars sit at 68.8. Line widths and star sizes are fixed in pixels, so another size would
// change the proportions.
void launcher(cairo_t* cr, double size) {
    double c = size / 2;
    glow(cr, c, c, c, rgb(190, 120, 255), 0.6);
    cairo_arc(cr, c, c, c * 0.74, 0, 2 * kPi);
    setColour(cr, rgb(40, 16, 70));
    cairo_fill(cr);
    // The circle is built again because cairo_fill clears the path.
    cairo_arc(cr, c, c, c * 0.74, 0, 2 * kPi);
    setColour(cr, kGold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        // Twelve stars at steps of 30 degrees, each also given its own angle.
        double a = i * kPi / 6;
        starPath(cr, c + c * 0.86 * std::cos(a), c + c * 0.86 * std::sin(a), 6, 2.5, 4, a);
        setColour(cr, rgb(255, 230, 150));
        cairo_fill(cr);
    }
    cairo_arc(cr, c, c, c * 0.58, 0, 2 * kPi);
    setColour(cr, rgb(120, 240, 200), 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// One routine for both bars, mirrored by top: the gold strip lies on the lower edge of the top bar
// and on the upper edge of the bottom bar. The gradient is swapped with it, so the darker colour
// meets the strip in both cases.
void bar(cairo_t* cr, int w, int h, bool top) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, top ? rgb(70, 30, 110) : rgb(40, 16, 66), top ? rgb(40, 16, 66) : rgb(70, 30, 110), 0.92);
    double edge = top ? h - 6 : 0;
    cairo_rectangle(cr, 0, edge, w, 6);
    fillVertical(cr, edge, edge + 6, rgb(255, 226, 120), rgb(170, 100, 20));
    // Beads start 30 px in and repeat every 60 px. A width of 720 gives 12 beads with the last at
    // 690, the same margin on both sides; a width that is no multiple of 60 would lose that
    // symmetry.
    for (int x = 30; x < w; x += 60) {
        cairo_arc(cr, x, edge + 3, 5, 0, 2 * kPi);
        setColour(cr, rgb(200, 130, 255));
        cairo_fill(cr);
    }
}

}  // namespace

// Appends five jobs, each a label and a function that writes its pictures when it is given an
// Output; the drawing is left to whoever runs them. The job functions capture nothing, so they
// stay valid after this function returns, and none needs a picture made by another.
void addKitJobs(std::vector<Job>& jobs) {
    jobs.push_back({"kit panels", [](const Output& out) {
        const std::tuple<const char*, int, int> panels[] = {{"UI/Kit/panel_small.png", 420, 320},
                                                            {"UI/Kit/panel_medium.png", 560, 460},
                                                            {"UI/Kit/panel_large.png", 640, 760},
                                                            {"UI/Kit/panel_tall.png", 660, 1000}};
        // The callback takes its size from picture's arguments instead of capturing w and h, as
        // lambdas cannot portably capture structured bindings before C++20.
        for (const auto& [name, w, h] : panels)
            picture(out, name, w, h, [](cairo_t* cr, int pw, int ph) { windowPanel(cr, 0, 0, pw, ph); });
        picture(out, "UI/Kit/card.png", 480, 120,
                [](cairo_t* cr, int w, int h) { parchment(cr, 0, 0, w, h); });
        picture(out, "UI/Kit/slot.png", 110, 110, [](cairo_t* cr, int w, int h) {
            // The 3 px inset leaves room for the border, whose 3 px line reaches 1.5 px outside
            // the path.
            roundedRect(cr, 3, 3, w - 6, h - 6, 20);
            setColour(cr, rgb(24, 8, 40), 0.6);
            cairo_fill_preserve(cr);
            setColour(cr, rgb(200, 150, 255), 0.8);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
        picture(out, "UI/Kit/ribbon.png", 480, 96, [](cairo_t* cr, int w, int h) {
            double tail = 40;
            // The tails are drawn first so that the band covers their inner ends. At a width of
            // 480 the left tail runs from 0 to 72 and the right from 480 to 408, while the band
            // covers 40 to 440, an overlap of 32 px on each side.
            for (int side = 0; side < 2; ++side) {
                double x0 = side ? w : 0, x1 = side ? w - tail * 1.8 : tail * 1.8;
                cairo_move_to(cr, x0, h * 0.3);
                cairo_line_to(cr, x1, h * 0.3);
                cairo_line_to(cr, x1, h * 0.95);
                cairo_line_to(cr, x0, h * 0.95);
                // This point cuts the notch: it lies 24 px inwards from the outer edge, close to
                // half the height of the tail.
                cairo_line_to(cr, x0 + (side ? -tail * 0.6 : tail * 0.6), h * 0.62);
                cairo_close_path(cr);
                setColour(cr, rgb(110, 30, 100));
                cairo_fill(cr);
            }
            roundedRect(cr, tail, 6, w - 2 * tail, h * 0.74, 12);
            fillVertical(cr, 6, h * 0.8, rgb(230, 90, 170), rgb(170, 40, 120));
            roundedRect(cr, tail, 6, w - 2 * tail, h * 0.74, 12);
            setColour(cr, kGold);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
    }});

    jobs.push_back({"kit buttons", [](const Output& out) {
        for (const ButtonSize& s : kButtonSizes) {
            for (const ButtonColour& c : kButtonColours) {
                Rgb base = c.base;
                std::string stem = std::string("UI/Kit/btn_") + c.name + "_" + s.name;
                picture(out, stem + ".png", s.w, s.h,
                        [base](cairo_t* cr, int w, int h) { candyButton(cr, 2, 2, w - 4, h - 4, base); });
                // Same picture size and inset as the normal state, so the two can be exchanged
                // without the button moving or changing size.
                picture(out, stem + "_pressed.png", s.w, s.h,
                        [base](cairo_t* cr, int w, int h) { candyButton(cr, 2, 2, w - 4, h - 4, base, true); });
            }
            // Outside the colour loop, so there is one grey picture per size.
            picture(out, std::string("UI/Kit/btn_grey_") + s.name + ".png", s.w, s.h,
                    [](cairo_t* cr, int w, int h) { candyButton(cr, 2, 2, w - 4, h - 4, rgb(130, 126, 140)); });
        }
        for (int pressed = 0; pressed < 2; ++pressed) {
            picture(out, pressed ? "UI/Kit/btn_close_pressed.png" : "UI/Kit/btn_close.png", 72, 72,
                    [pressed](cairo_t* cr, int, int) {
                        // Pressing darkens the button and moves both the face and the cross down
                        // by 2 px, so the cross keeps its place on the face.
                        roundButton(cr, 36, 35 + pressed * 2, 32, pressed ? rgb(190, 40, 50) : rgb(230, 60, 70));
                        crossSign(cr, 36, 33 + pressed * 2, 26, {1, 1, 1});
                    });
        }
        picture(out, "UI/Kit/btn_round_purple.png", 96, 96,
                [](cairo_t* cr, int, int) { roundButton(cr, 48, 46, 44, rgb(146, 74, 226)); });
        picture(out, "UI/Kit/btn_round_green.png", 96, 96,
                [](cairo_t* cr, int, int) { roundButton(cr, 48, 46, 44, rgb(70, 196, 76)); });
        picture(out, "UI/Kit/btn_round_grey.png", 96, 96,
                [](cairo_t* cr, int, int) { roundButton(cr, 48, 46, 44, rgb(130, 126, 140)); });
    }});

    jobs.push_back({"kit controls", [](const Output& out) {
        // Shared by the empty and the ticked box, so their frames match exactly. The tick has the
        // same position in check_mark.png and check_box_on.png, so the mark laid over the empty
        // box gives the ticked picture.
        auto box = [](cairo_t* cr, int w, int h) {
            roundedRect(cr, 4, 4, w - 8, h - 8, 10);
            fillVertical(cr, 4, h - 4, rgb(250, 244, 255), rgb(200, 190, 230));
            roundedRect(cr, 4, 4, w - 8, h - 8, 10);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        };
        picture(out, "UI/Kit/check_box.png", 56, 56, box);
        picture(out, "UI/Kit/check_mark.png", 56, 56,
                [](cairo_t* cr, int, int) { tick(cr, 29, 27, 40, rgb(80, 220, 90)); });
        picture(out, "UI/Kit/check_box_on.png", 56, 56, [box](cairo_t* cr, int w, int h) {
            box(cr, w, h);
            tick(cr, 29, 27, 40, rgb(80, 220, 90));
        });
        picture(out, "UI/Kit/bar_frame.png", 400, 40, [](cairo_t* cr, int w, int h) {
            // The corner radius is half the inner height, which makes the ends full half circles.
            // The frame is 12 px wider and higher than the 388 x 28 fills below, so a fill placed
            // at (6, 6) is centred in it.
            roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
            setColour(cr, rgb(30, 10, 50));
            cairo_fill_preserve(cr);
            setColour(cr, kGold);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
        const std::pair<const char*, std::pair<Rgb, Rgb>> fills[] = {
            {"UI/Kit/bar_fill.png", {rgb(180, 255, 200), rgb(40, 180, 80)}},
            {"UI/Kit/bar_fill_gold.png", {rgb(255, 246, 170), rgb(240, 150, 20)}},
            {"UI/Kit/bar_fill_blue.png", {rgb(190, 230, 255), rgb(40, 120, 230)}},
            {"UI/Kit/bar_fill_pink.png", {rgb(255, 210, 240), rgb(220, 60, 160)}}};
        for (const auto& [name, colours] : fills) {
            // Copied into plain variables because the callback needs both colours, and capturing
            // the structured binding itself is not portable before C++20.
            Rgb top = colours.first, bottom = colours.second;
            picture(out, name, 388, 28, [top, bottom](cairo_t* cr, int w, int h) {
                roundedRect(cr, 0, 0, w, h, h / 2.0);
                fillVertical(cr, 0, h, top, bottom);
                // A see-through white strip in the upper part gives the gloss: at a height of 28
                // it is about 9 px tall and starts 3 px from the top.
                roundedRect(cr, 6, 3, w - 12, h * 0.32, h * 0.16);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
                cairo_fill(cr);
            });
        }
        picture(out, "UI/Kit/spinner.png", 80, 80, [](cairo_t* cr, int, int) {
            // Ten dots at steps of 36 degrees grow clockwise from radius 3 to 7.5 and from alpha
            // 0.2 to 0.92, so the picture reads as a trail when turned clockwise. The largest
            // reaches 28 + 7.5 = 35.5 px from the centre, inside the half width of 40.
            for (int i = 0; i < 10; ++i) {
                double a = i * kPi / 5;
                cairo_arc(cr, 40 + 28 * std::cos(a), 40 + 28 * std::sin(a), 3 + i * 0.5, 0, 2 * kPi);
                cairo_set_source_rgba(cr, 1, 1, 1, 0.2 + i * 0.08);
                cairo_fill(cr);
            }
        });
        picture(out, "UI/Kit/badge.png", 40, 40, [](cairo_t* cr, int, int) {
            roundButton(cr, 20, 19, 17, rgb(230, 50, 70));
        });
        picture(out, "UI/Kit/badge_plus.png", 40, 40, [](cairo_t* cr, int, int) {
            roundButton(cr, 20, 19, 17, rgb(70, 196, 76));
            plusSign(cr, 20, 18, 18, {1, 1, 1}, rgb(20, 90, 20));
        });
        picture(out, "UI/Kit/tip.png", 40, 40, [](cairo_t* cr, int, int) {
            roundButton(cr, 20, 19, 17, rgb(246, 142, 32));
            drawText(cr, "!", 20, 18, whiteText(26));
        });
        picture(out, "UI/Kit/dim.png", 16, 16, [](cairo_t* cr, int, int) {
            // Opaque black in one flat colour: it can be stretched to any size without a visible
            // change, and the strength of the dimming has to be set where it is shown.
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
        });
    }});

    jobs.push_back({"kit icons", [](const Output& out) {
        // The factors fit each helper's own idea of size into the 64 px picture. Icons on a button
        // use smaller ones to stay within its face: the star gets 0.44 * 64 = 28.2 when it stands
        // alone but 19.2 as "rate".
        const IconDef icons[] = {
            {"heart", [](cairo_t* cr, double x, double y, double s) { heart(cr, x, y, s * 0.86); }, false},
            {"coin", [](cairo_t* cr, double x, double y, double s) { coin(cr, x, y, s * 0.42); }, false},
            {"star", [](cairo_t* cr, double x, double y, double s) { goldStar(cr, x, y, s * 0.44); }, false},
            {"star_off", [](cairo_t* cr, double x, double y, double s) { goldStar(cr, x, y, s * 0.44, false); }, false},
            {"lock", [](cairo_t* cr, double x, double y, double s) { padlock(cr, x, y, s * 0.86); }, false},
            {"plus", [](cairo_t* cr, double x, double y, double s) { plusSign(cr, x, y, s * 0.7, {1, 1, 1}, rgb(20, 90, 20)); }, false},
            {"gift", [](cairo_t* cr, double x, double y, double s) { giftBox(cr, x, y, s * 0.9); }, false},
            {"potion_red", [](cairo_t* cr, double x, double y, double s) { potion(cr, x, y, s * 0.9, rgb(235, 50, 60)); }, false},
            {"potion_yellow", [](cairo_t* cr, double x, double y, double s) { potion(cr, x, y, s * 0.9, rgb(255, 200, 40)); }, false},
            {"potion_blue", [](cairo_t* cr, double x, double y, double s) { potion(cr, x, y, s * 0.9, rgb(50, 120, 245)); }, false},
            {"clock", [](cairo_t* cr, double x, double y, double s) { clockFace(cr, x, y, s); }, false},
            {"shop", [](cairo_t* cr, double x, double y, double s) { bag(cr, x, y, s); }, false},
            {"cauldron", [](cairo_t* cr, double x, double y, double s) { cauldron(cr, x, y, s); }, false},
            {"hat", [](cairo_t* cr, double x, double y, double s) { witchHat(cr, x, y, s * 0.9, kMint); }, false},
            {"video", [](cairo_t* cr, double x, double y, double s) { videoIcon(cr, x, y, s * 0.6); }, true},
            {"music", [](cairo_t* cr, double x, double y, double s) { note(cr, x, y, s * 0.7, true); }, true},
            {"music_off", [](cairo_t* cr, double x, double y, double s) { note(cr, x, y, s * 0.7, false); }, true},
            {"sound", [](cairo_t* cr, double x, double y, double s) { speaker(cr, x, y, s * 0.7, true); }, true},
            {"sound_off", [](cairo_t* cr, double x, double y, double s) { speaker(cr, x, y, s * 0.7, false); }, true},
            {"settings", [](cairo_t* cr, double x, double y, double s) { cog(cr, x, y, s * 0.75); }, true},
            {"colours", [](cairo_t* cr, double x, double y, double s) { colourEye(cr, x, y, s * 0.8); }, true},
            {"exit", [](cairo_t* cr, double x, double y, double s) { exitArrow(cr, x, y, s * 0.6); }, true},
            {"play", [](cairo_t* cr, double x, double y, double s) { playPause(cr, x, y, s * 0.6, true); }, true},
            {"pause", [](cairo_t* cr, double x, double y, double s) { playPause(cr, x, y, s * 0.6, false); }, true},
            {"info", [](cairo_t* cr, double x, double y, double s) { infoMark(cr, x, y, s, "i"); }, true},
            {"rate", [](cairo_t* cr, double x, double y, double s) { goldStar(cr, x, y, s * 0.3); }, true},
        };
        for (const IconDef& ic : icons) {
            Icon draw = ic.draw;
            bool onButton = ic.onButton;
            picture(out, std::string("UI/Kit/icon_") + ic.name + ".png", 64, 64, [draw, onButton](cairo_t* cr, int, int) {
                if (onButton) roundButton(cr, 32, 31, 29, rgb(146, 74, 226));
                // The button must be painted before the icon. On a button the icon's centre moves
                // up from 32 to 30, close to the button's own centre at 31; the nominal size stays
                // 64 in both cases.
                draw(cr, 32, onButton ? 30 : 32, 64);
            });
        }
    }});

    jobs.push_back({"level screen pieces", [](const Output& out) {
        // Both layers need the same canvas, and its height must stay equal to H in potRow.
        picture(out, "UI/Kit/pots_back.png", 720, 300, [](cairo_t* cr, int, int) { potRow(cr, false); });
        picture(out, "UI/Kit/pots_front.png", 720, 300, [](cairo_t* cr, int, int) { potRow(cr, true); });
        picture(out, "UI/Kit/launcher.png", 160, 160, [](cairo_t* cr, int, int) { launcher(cr, 160); });
        picture(out, "UI/Kit/swap.png", 80, 80, [](cairo_t* cr, int, int) {
            glow(cr, 40, 40, 40, rgb(255, 255, 255), 0.35);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int i = 0; i < 2; ++i) {
                // Each arc spans kPi - 0.9 rad, so 0.9 rad stays free before the other one begins.
                // The arrow head takes 11 px of that, about 0.4 rad at radius 28.
                double a0 = i * kPi + 0.4, a1 = a0 + kPi - 0.9;
                cairo_arc(cr, 40, 40, 28, a0, a1);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_set_line_width(cr, 6);
                cairo_stroke(cr);
                double hx = 40 + 28 * std::cos(a1), hy = 40 + 28 * std::sin(a1);
                // (tx, ty) points along the circle in the direction the arc was drawn, and (nx,
                // ny) points outwards. The head has its tip 11 px ahead of the arc's end and a
                // base 16 px wide across it, which covers the round line cap.
                double tx = -std::sin(a1), ty = std::cos(a1), nx = std::cos(a1), ny = std::sin(a1);
                cairo_move_to(cr, hx + tx * 11, hy + ty * 11);
                cairo_line_to(cr, hx + nx * 8, hy + ny * 8);
                cairo_line_to(cr, hx - nx * 8, hy - ny * 8);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        });
        picture(out, "UI/Kit/roof.png", 720, 40, [](cairo_t* cr, int w, int h) {
            cairo_rectangle(cr, 0, 0, w, h - 10);
            fillVertical(cr, 0, h - 10, rgb(80, 40, 120), rgb(40, 16, 66));
            // Teeth 24 px wide and 10 px deep hang from the beam; 720 / 24 = 30, so the row ends
            // with a whole tooth. Each is a sub-path of its own, and the fill closes those that
            // are still open.
            for (int x = 0; x < w; x += 24) {
                cairo_move_to(cr, x, h - 10);
                cairo_line_to(cr, x + 12, h);
                cairo_line_to(cr, x + 24, h - 10);
            }
            cairo_close_path(cr);
            setColour(cr, rgb(40, 16, 66));
            cairo_fill(cr);
            // The gold line covers the last 4 px of the beam, just above the teeth, and is
            // therefore drawn after both.
            cairo_rectangle(cr, 0, h - 14, w, 4);
            setColour(cr, kGold);
            cairo_fill(cr);
        });
        picture(out, "UI/Kit/top_bar.png", 720, 150, [](cairo_t* cr, int w, int h) { bar(cr, w, h, true); });
        picture(out, "UI/Kit/bottom_bar.png", 720, 130, [](cairo_t* cr, int w, int h) { bar(cr, w, h, false); });
    }});
}

}  // namespace ag
