// Pictures the game loads by file name: mode icons, map buttons and markers, the digit
// strip of the map, tutorial cards, item icons, revive and magic-school pictures,
// reward pictures and purchase messages.

#include <cmath>
#include <functional>
#include <string>

#include "motifs.h"
#include "output.h"
#include "palette.h"

namespace ag {
namespace {

using Draw = std::function<void(cairo_t*, int, int)>;

// Runs draw before it returns, so callers may pass lambdas that capture their locals by reference.
// The canvas lives only for this call, and draw receives its size in pixels.
void picture(const Output& out, const std::string& name, int w, int h, const Draw& draw) {
    Canvas c(w, h);
    draw(c.cr(), w, h);
    out.png(name, c);
}

// ---- Small emblems --------------------------------------------------------------------------

void bubbleTrio(cairo_t* cr, double cx, double cy, double s) {
    const auto& c = bubbleColours();
    // The lower two centres are 2.1 r apart and the top one is about 2 r from each, so the bubbles
    // just about touch. The group reaches 2.1 r above cy but only 1.6 r below, so a cy slightly
    // under the middle of the picture balances it.
    double r = s * 0.22;
    glossyBubble(cr, cx - r * 1.05, cy + r * 0.6, r, c[0].base);
    glossyBubble(cr, cx + r * 1.05, cy + r * 0.6, r, c[2].base);
    glossyBubble(cr, cx, cy - r * 1.1, r, c[3].base);
}

void fiveBubbles(cairo_t* cr, double cx, double cy, double s) {
    const auto& c = bubbleColours();
    double r = s * 0.16;
    // Offsets are in units of r and form a zigzag of five. The outer bubbles end at 2.9 r, so the
    // row is 5.8 * 0.16 = 0.93 s wide. Neighbours overlap, and each bubble covers part of the one
    // before it, so the order of the loop shows.
    const double at[5][2] = {{-1.9, 0.5}, {-0.95, -0.6}, {0, 0.5}, {0.95, -0.6}, {1.9, 0.5}};
    for (int i = 0; i < 5; ++i) glossyBubble(cr, cx + at[i][0] * r, cy + at[i][1] * r, r, c[i].base);
}

void elfFace(cairo_t* cr, double cx, double cy, double s) {
    // The bad elf of the boss levels: a grumpy horned imp.
    cairo_save(cr);
    // The side factor of -1 and 1 mirrors one set of points about cx. The horns come before the
    // head so that the head overlaps their lower edge.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * s * 0.18, cy - s * 0.25);
        cairo_line_to(cr, cx + side * s * 0.36, cy - s * 0.5);
        cairo_line_to(cr, cx + side * s * 0.34, cy - s * 0.16);
        cairo_close_path(cr);
        setColour(cr, rgb(250, 230, 190));
        cairo_fill(cr);
    }
    glossyBubble(cr, cx, cy + s * 0.04, s * 0.38, rgb(200, 60, 90));
    for (int side = -1; side <= 1; side += 2) {
        // The brow's outer end is higher than its inner end (y grows downwards), which gives the
        // frown.
        cairo_move_to(cr, cx + side * s * 0.26, cy - s * 0.12);
        cairo_line_to(cr, cx + side * s * 0.06, cy - s * 0.04);
        setColour(cr, rgb(40, 10, 20));
        cairo_set_line_width(cr, s * 0.05);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // The stroke above has cleared the path, so this arc starts a new one and no line joins
        // the brow to the eye.
        cairo_arc(cr, cx + side * s * 0.14, cy + s * 0.04, s * 0.06, 0, 2 * kPi);
        setColour(cr, rgb(255, 240, 90));
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx - s * 0.14, cy + s * 0.24);
    // The control points lie above both ends, so the middle of the mouth rises 0.06 s and its
    // corners droop. The round line caps set for the brows still apply here.
    cairo_curve_to(cr, cx - s * 0.05, cy + s * 0.16, cx + s * 0.05, cy + s * 0.16, cx + s * 0.14, cy + s * 0.24);
    setColour(cr, rgb(40, 10, 20));
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void wheelArrows(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2; ++i) {
        // Each arc sweeps pi - 0.8, about 134 degrees, and the second starts half a turn after the
        // first. That leaves 0.8 rad free after each arc for its arrowhead.
        double a0 = i * kPi + 0.3, a1 = a0 + kPi - 0.8;
        cairo_arc(cr, cx, cy, r, a0, a1);
        setColour(cr, kGold);
        cairo_set_line_width(cr, r * 0.16);
        cairo_stroke(cr);
        double hx = cx + r * std::cos(a1), hy = cy + r * std::sin(a1);
        // (tx, ty) is the direction of travel at the arc's end and (nx, ny) points away from the
        // centre. The tip goes 0.3 r ahead along the first, and the base corners lie 0.2 r to
        // either side along the second. The head's outer corner reaches 1.2 r, so a caller needs
        // that much room around the centre.
        double tx = -std::sin(a1), ty = std::cos(a1), nx = std::cos(a1), ny = std::sin(a1);
        cairo_move_to(cr, hx + tx * r * 0.3, hy + ty * r * 0.3);
        cairo_line_to(cr, hx + nx * r * 0.2, hy + ny * r * 0.2);
        cairo_line_to(cr, hx - nx * r * 0.2, hy - ny * r * 0.2);
        cairo_close_path(cr);
        // Uses the gold set for the arc, as stroking does not change the source colour.
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void rescueEmblem(cairo_t* cr, double cx, double cy, double s) {
    // The face goes first, so that the bars and the ring lie in front of it like a cage.
    mouseFace(cr, cx, cy + s * 0.04, s * 0.8);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, s * 0.46, 0, 2 * kPi);
    cairo_clip(cr);
    // Five bars stand 0.18 s apart, and the 0.025 s shift centres each 0.05 s bar on its position.
    // They are drawn at full height s and cut to the circle by the clip.
    for (int i = -2; i <= 2; ++i) cairo_rectangle(cr, cx + i * s * 0.18 - s * 0.025, cy - s / 2, s * 0.05, s);
    setColour(cr, rgb(220, 220, 235), 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    // The clip must be gone by now or it would cut the ring. The ring covers radii from 0.405 s to
    // 0.475 s, which hides the bar ends that the clip cut off at 0.46 s.
    cairo_arc(cr, cx, cy, s * 0.44, 0, 2 * kPi);
    setColour(cr, rgb(210, 210, 230));
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
}

void schoolTower(cairo_t* cr, double cx, double cy, double h) {
    cairo_save(cr);
    // base is the ground line, and all the tower's parts are measured upwards from it. The wall is
    // 0.55 h tall, so its top is at cy - 0.1 h.
    double w = h * 0.36, base = cy + h * 0.45;
    cairo_rectangle(cr, cx - w / 2, base - h * 0.55, w, h * 0.55);
    fillVertical(cr, base - h * 0.55, base, rgb(200, 180, 220), rgb(130, 110, 160));
    cairo_rectangle(cr, cx - w / 2, base - h * 0.55, w, h * 0.55);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The corner radius is half the door's width, which makes the top a half circle.
    roundedRect(cr, cx - w * 0.2, base - h * 0.25, w * 0.4, h * 0.25, w * 0.2);
    setColour(cr, rgb(70, 36, 30));
    cairo_fill(cr);
    cairo_arc(cr, cx, base - h * 0.42, w * 0.14, 0, 2 * kPi);
    setColour(cr, rgb(255, 220, 110));
    cairo_fill(cr);
    // Drawn last, as the roof, so that it lies over the top edge of the wall.
    witchHat(cr, cx, base - h * 0.72, h * 0.5, kGold);
    cairo_restore(cr);
}

// ---- Map buttons ----------------------------------------------------------------------------

void mapButton(cairo_t* cr, int w, int h, Rgb base, bool ring) {
    double cx = w / 2.0, cy = h / 2.0, r = w * 0.40;
    // The glow reaches 0.5 w while the button's radius is 0.4 w. Drawn first, it shows only as a
    // rim around the button: at 100 px that is 50 against 40.
    if (ring) glow(cr, cx, cy, w * 0.5, rgb(255, 230, 120), 0.8);
    roundButton(cr, cx, cy - 2, r, base);
    cairo_arc(cr, cx, cy - 2, r * 0.8, 0, 2 * kPi);
    setColour(cr, {1, 1, 1}, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void mapMarker(cairo_t* cr, int w, int h) {
    // The head's centre follows from its radius, so its top stays at y 4 whatever the width. For
    // 80x96, r is 30.4, cy is 34.4 and the tip is at y 93.
    double cx = w / 2.0, r = w * 0.38, cy = r + 4;
    cairo_save(cr);
    cairo_move_to(cr, cx, h - 3);
    cairo_line_to(cr, cx - r * 0.75, cy + r * 0.6);
    // The arc runs over the top of the head from the left shoulder to the right one; 0.78 and 2.22
    // are equally far from 1.5, which is straight up, so the pin is symmetrical. Closing the path
    // leads back to the tip.
    cairo_arc(cr, cx, cy, r, kPi * 0.78, kPi * 2.22);
    cairo_close_path(cr);
    // A mitred corner at the narrow tip would reach past the picture's lower edge; a round one
    // ends 2.5 px below the tip, at h - 0.5.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, rgb(90, 30, 10));
    cairo_set_line_width(cr, 5);
    // Keeps the path for the fill, which then covers the inner half of the 5 px line and leaves
    // 2.5 px of outline.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(p, 0, rgb(255, 236, 130));
    addStop(p, 1, rgb(226, 140, 30));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Gives up this function's own reference; the context holds another for as long as the pattern
    // is its source.
    cairo_pattern_destroy(p);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * kPi);
    setColour(cr, rgb(86, 34, 130));
    cairo_fill(cr);
    witchHat(cr, cx, cy + 2, r * 1.05, rgb(120, 240, 200));
    cairo_restore(cr);
}

// Centres character i in cell i: with 25 px cells '0' is at x 12.5 and '3' at 87.5. The string is
// split byte by byte, so chars must be plain ASCII.
void digitStrip(cairo_t* cr, int cellW, int cellH, const std::string& chars, const TextStyle& st) {
    for (std::size_t i = 0; i < chars.size(); ++i)
        drawText(cr, std::string(1, chars[i]), cellW * (i + 0.5), cellH / 2.0, st);
}

// ---- Cards and messages ---------------------------------------------------------------------

void guideCard(cairo_t* cr, int w, int h, const std::string& title, const std::string& body,
               const std::function<void(cairo_t*, double, double, double)>& icon) {
    parchment(cr, 4, 4, w - 8, h - 8);
    // The icon's size sets the columns. At 600x300 it is 126 px and spans x 24 to 150, the body
    // starts at x 166 with a width of 404, and the title is centred at about x 357, over the text
    // and not over the card.
    double iconSize = h * 0.42;
    icon(cr, 24 + iconSize / 2, h * 0.5, iconSize);
    TextStyle t = goldText(34);
    t.outline = rgb(80, 30, 90);
    drawText(cr, title, w * 0.5 + iconSize * 0.45, h * 0.2, t);
    TextStyle b = inkText(24);
    drawParagraph(cr, body, 40 + iconSize, h * 0.34, w - 70 - iconSize, 32, b);
}

void plaque(cairo_t* cr, int w, int h, const std::string& text, double size) {
    roundedRect(cr, 4, 4, w - 8, h - 8, h * 0.25);
    fillVertical(cr, 4, h - 4, rgb(110, 52, 160), rgb(54, 20, 90));
    roundedRect(cr, 4, 4, w - 8, h - 8, h * 0.25);
    setColour(cr, kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    TextStyle t = whiteText(size);
    // The start and the line step follow from the text size, not from the number of lines. For
    // size 28 on a 120 px plaque they are y 39 and 35 px, with 20 px kept free at each side.
    drawParagraph(cr, text, 20, h / 2.0 - size * 0.75, w - 40, size * 1.25, t);
}

// An icon gets a centre and a full size, the same three numbers as the other icon callbacks here.
// An empty function means a plain centred label.
void labelledButton(cairo_t* cr, int w, int h, Rgb base, const std::string& text,
                    const std::function<void(cairo_t*, double, double, double)>& icon = {}) {
    candyButton(cr, 2, 2, w - 4, h - 4, base);
    double textX = w / 2.0;
    if (icon) {
        icon(cr, h * 0.55, h * 0.44, h * 0.6);
        // Moves the label right to make room for the icon. On a 240x90 button the icon spans x
        // 22.5 to 76.5 and the text centre goes from 120 to 142.5.
        textX = w / 2.0 + h * 0.25;
    }
    drawText(cr, text, textX, h * 0.44, whiteText(h * 0.36));
}

// Paints one recipe from left to right: bubble, count, arrow, potion. The bubble and count are
// placed by height but the arrow and potion by width, so the picture must be wide enough to keep
// the count left of the arrow. At 380x100 the count is centred at x 155 and the arrow starts at
// about 213.
void formula(cairo_t* cr, int w, int h, Rgb bubble, const std::string& count, Rgb liquid) {
    roundedRect(cr, 2, 2, w - 4, h - 4, 18);
    setColour(cr, rgb(30, 10, 50), 0.55);
    cairo_fill(cr);
    glossyBubble(cr, h * 0.55, h / 2.0, h * 0.32, bubble);
    drawText(cr, count, h * 1.55, h / 2.0, whiteText(h * 0.34));
    cairo_move_to(cr, w * 0.56, h / 2.0);
    cairo_line_to(cr, w * 0.70, h / 2.0);
    setColour(cr, kGold);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The shaft ends at 0.70 w, inside the head that runs from 0.66 w to 0.72 w. At w 380 the head
    // is still about 6.7 px high there, enough to hide the end of the 6 px line.
    cairo_move_to(cr, w * 0.72, h / 2.0);
    cairo_line_to(cr, w * 0.66, h / 2.0 - 10);
    cairo_line_to(cr, w * 0.66, h / 2.0 + 10);
    cairo_close_path(cr);
    cairo_fill(cr);
    potion(cr, w * 0.85, h / 2.0, h * 0.8, liquid);
}

const Rgb kGreenButton = rgb(70, 190, 70);
const Rgb kPurpleButton = rgb(140, 70, 220);
const Rgb kOrangeButton = rgb(245, 140, 30);
const Rgb kGreyButton = rgb(130, 126, 140);
const Rgb kRedPotion = rgb(235, 50, 60), kYellowPotion = rgb(255, 200, 40), kBluePotion = rgb(50, 120, 245);

}  // namespace

// Only queues the work; nothing is drawn until a job is run. The job lambdas capture nothing and
// build their own tables, so they share no changing state and can run side by side. File names
// must differ between jobs, as two writers of one name would use the same ".part" file.
void addPictureJobs(std::vector<Job>& jobs) {
    jobs.push_back({"mode icons", [](const Output& out) {
        picture(out, "UI/GameUI/iconHoles.png", 72, 72, [](cairo_t* cr, int, int) { bubbleTrio(cr, 36, 38, 66); });
        picture(out, "UI/GameUI/iconSave.png", 72, 72, [](cairo_t* cr, int, int) { rescueEmblem(cr, 36, 36, 66); });
        picture(out, "UI/GameUI/iconGhost.png", 72, 72, [](cairo_t* cr, int, int) {
            // The arrows go first so that the ghost, 48 px high inside a ring of radius 31, stays
            // in front of them.
            wheelArrows(cr, 36, 36, 31);
            ghost(cr, 36, 37, 48);
        });
        picture(out, "UI/GameUI/iconHit.png", 72, 72, [](cairo_t* cr, int, int) { elfFace(cr, 36, 40, 66); });
        // The same emblems, smaller, for the map buttons (shown at scale 1.2).
        picture(out, "Map/classic.png", 44, 44, [](cairo_t* cr, int, int) { bubbleTrio(cr, 22, 23, 40); });
        picture(out, "Map/save.png", 44, 44, [](cairo_t* cr, int, int) { rescueEmblem(cr, 22, 22, 40); });
        picture(out, "Map/wheel.png", 44, 44, [](cairo_t* cr, int, int) {
            wheelArrows(cr, 22, 22, 19);
            ghost(cr, 22, 23, 29);
        });
        picture(out, "Map/hit.png", 44, 44, [](cairo_t* cr, int, int) { elfFace(cr, 22, 24, 40); });
    }});

    jobs.push_back({"map buttons", [](const Output& out) {
        picture(out, "UI/MapUI/curLevelBtn.png", 100, 100,
                [](cairo_t* cr, int w, int h) { mapButton(cr, w, h, rgb(250, 180, 40), true); });
        picture(out, "UI/MapUI/levelUnlockBtn.png", 100, 100,
                [](cairo_t* cr, int w, int h) { mapButton(cr, w, h, rgb(150, 70, 220), false); });
        picture(out, "UI/MapUI/levelLockBtn.png", 100, 100, [](cairo_t* cr, int w, int h) {
            mapButton(cr, w, h, rgb(110, 106, 124), false);
            // Sits at the lower right rim of the disc, spanning about 63 to 89, so that the middle
            // stays free.
            padlock(cr, 76, 76, 26);
        });
        picture(out, "Map/magicschool.png", 100, 100, [](cairo_t* cr, int w, int h) {
            mapButton(cr, w, h, rgb(60, 150, 200), false);
            schoolTower(cr, 50, 46, 66);
        });
        using Icon = std::function<void(cairo_t*, double, double, double)>;
        // The position in this array becomes the number in the file name, so reordering it changes
        // which emblem a levelIcon file shows. The array's size and the loop's limit below must
        // change together: an entry left out would be an empty function, which throws when called.
        const Icon icons[6] = {
            [](cairo_t* cr, double x, double y, double s) { fiveBubbles(cr, x, y, s); },
            [](cairo_t* cr, double x, double y, double s) { flame(cr, x, y, s); },
            [](cairo_t* cr, double x, double y, double s) {
                glossyBubble(cr, x, y, s * 0.42, rgb(240, 90, 20));
                flame(cr, x, y + s * 0.04, s * 0.5);
            },
            [](cairo_t* cr, double x, double y, double s) {
                glossyBubble(cr, x, y, s * 0.42, rgb(100, 40, 190));
                sparkle(cr, x, y, s * 0.26, rgb(255, 250, 200));
            },
            [](cairo_t* cr, double x, double y, double s) {
                for (int i = 0; i < 5; ++i) {
                    // Five upper half circles with radii from 0.42 s down to 0.18 s. The step of
                    // 0.06 s equals the line width, so the bands touch without a gap. The centre
                    // is 0.2 s lower because only the upper half is drawn.
                    cairo_arc(cr, x, y + s * 0.2, s * (0.42 - i * 0.06), kPi, 2 * kPi);
                    setColour(cr, hsv(i / 6.0, 0.8, 1.0));
                    cairo_set_line_width(cr, s * 0.06);
                    cairo_stroke(cr);
                }
            },
            [](cairo_t* cr, double x, double y, double s) { butterfly(cr, x, y, s); },
        };
        for (int i = 0; i < 6; ++i) {
            Icon icon = icons[i];
            picture(out, "UI/MapUI/levelIcon(" + std::to_string(i) + ").png", 100, 100,
                    [icon](cairo_t* cr, int w, int h) {
                        mapButton(cr, w, h, rgb(60, 40, 110), false);
                        icon(cr, 50, 48, 56);
                    });
        }
        picture(out, "UI/MapUI/MapUI(10).png", 80, 96, [](cairo_t* cr, int w, int h) { mapMarker(cr, w, h); });
        picture(out, "UI/MapUI/star.png", 36, 36, [](cairo_t* cr, int, int) { goldStar(cr, 18, 19, 16); });
        picture(out, "UI/ShopUI/ShopUI(6).png", 40, 40, [](cairo_t* cr, int, int) { coin(cr, 20, 19, 18); });
        // Level numbers under the map buttons: ten cells of 25 x 31, '0' first.
        picture(out, "UI/Num/num(3).png", 250, 31, [](cairo_t* cr, int, int) {
            TextStyle t = whiteText(26);
            // Replaces the 26 * 0.08 = 2.08 px that whiteText sets.
            t.outlineWidth = 2.5;
            // The cell size must match the picture: 10 * 25 = 250 wide and 31 high. Each digit's
            // value is also its cell number.
            digitStrip(cr, 25, 31, "0123456789", t);
        });
    }});

    jobs.push_back({"tutorial cards", [](const Output& out) {
        using Icon = std::function<void(cairo_t*, double, double, double)>;
        struct Card {
            const char* name;
            const char* title;
            const char* body;
            Icon icon;
        };
        // The loop below makes one picture for each entry, so a new card needs only a line here.
        const Card cards[] = {
            {"UI/GuideUI/lead_first_0.png", "Aim and shoot",
             "Drag to aim, let go to shoot. Three or more bubbles of one colour pop!",
             [](cairo_t* cr, double x, double y, double s) { bubbleTrio(cr, x, y, s); }},
            {"UI/GuideUI/lead_first_1.png", "Swap bubbles", "Tap the launcher to swap your bubble for the next one.",
             [](cairo_t* cr, double x, double y, double s) {
                 // The bubble's radius of 0.26 s leaves a clear band inside the arrows at 0.42 s.
                 wheelArrows(cr, x, y, s * 0.42);
                 glossyBubble(cr, x, y, s * 0.26, bubbleColours()[1].base);
             }},
            {"UI/GuideUI/lead_first_2.png", "Earn stars", "Score points to fill the star bar and win up to three stars.",
             [](cairo_t* cr, double x, double y, double s) { goldStar(cr, x, y, s * 0.45); }},
            {"UI/GuideUI/Lead/lead_rainbow.png", "Rainbow bubble",
             "It matches any colour it touches. Shoot it into the gap!",
             [](cairo_t* cr, double x, double y, double s) {
                 glossyBubble(cr, x, y, s * 0.45, rgb(255, 120, 200));
                 sparkle(cr, x, y, s * 0.3);
             }},
            {"UI/GuideUI/Lead/lead_fire.png", "Fire ball", "It burns straight through every bubble in its way.",
             [](cairo_t* cr, double x, double y, double s) { flame(cr, x, y, s); }},
            {"UI/GuideUI/Lead/lead_magic.png", "Magic ball", "It clears the whole row where it lands.",
             [](cairo_t* cr, double x, double y, double s) {
                 glossyBubble(cr, x, y, s * 0.45, rgb(100, 40, 190));
                 sparkle(cr, x, y, s * 0.3, rgb(255, 250, 200));
             }},
            {"UI/GuideUI/Lead/lead_save.png", "Rescue the pets",
             "Pop the bubbles around a cage to set the animal inside free.",
             [](cairo_t* cr, double x, double y, double s) { rescueEmblem(cr, x, y, s); }},
            {"UI/GuideUI/Lead/lead_ghost.png", "Spin the wheel",
             "Every hit turns the cluster. Clear it to free the ghost in the middle.",
             [](cairo_t* cr, double x, double y, double s) {
                 wheelArrows(cr, x, y, s * 0.45);
                 ghost(cr, x, y, s * 0.7);
             }},
            {"UI/GuideUI/Lead/lead_boss.png", "Bad elves",
             "Hit an elf's shield with its colour. Beat every elf to win the level.",
             [](cairo_t* cr, double x, double y, double s) { elfFace(cr, x, y + s * 0.05, s); }},
        };
        for (const Card& c : cards) {
            std::string title = c.title, body = c.body;
            Icon icon = c.icon;
            // Capturing by reference works because picture draws before title, body and icon go
            // out of scope.
            picture(out, c.name, 600, 300,
                    [&](cairo_t* cr, int w, int h) { guideCard(cr, w, h, title, body, icon); });
        }
    }});

    jobs.push_back({"item icons", [](const Output& out) {
        using Icon = std::function<void(cairo_t*, double, double, double)>;
        // All measures in these icons are fractions of s, so one drawing serves both the 200 px
        // and the 80 px pictures. Here the bubbles move down 0.08 s to make room for the "+5",
        // whose text is 61 px at s 190 and 24 px at s 76.
        const Icon addBalls = [](cairo_t* cr, double x, double y, double s) {
            fiveBubbles(cr, x, y + s * 0.08, s);
            TextStyle t = goldText(s * 0.32);
            drawText(cr, "+5", x, y - s * 0.28, t);
        };
        const Icon lava = [](cairo_t* cr, double x, double y, double s) {
            glossyBubble(cr, x, y, s * 0.44, rgb(240, 90, 20));
            flame(cr, x, y + s * 0.04, s * 0.55);
        };
        const Icon sprite = [](cairo_t* cr, double x, double y, double s) {
            glow(cr, x, y, s * 0.5, rgb(255, 200, 255), 0.6);
            butterfly(cr, x, y, s * 0.95);
        };
        const Icon rainbow = [](cairo_t* cr, double x, double y, double s) {
            cairo_save(cr);
            // The clip gives the ball its round edge; the wedges below reach out to s, well past
            // it.
            cairo_arc(cr, x, y, s * 0.44, 0, 2 * kPi);
            cairo_clip(cr);
            for (int i = 0; i < 36; ++i) {
                cairo_move_to(cr, x, y);
                // The wedges are 10 degrees apart but 11 degrees wide. The extra degree lies under
                // the next wedge and keeps thin seams from showing between the colours.
                cairo_arc(cr, x, y, s, i * kPi / 18, (i + 1.1) * kPi / 18);
                cairo_close_path(cr);
                setColour(cr, hsv(i / 36.0, 0.75, 1.0));
                cairo_fill(cr);
            }
            cairo_restore(cr);
            // Comes after the restore, so the clip does not cut the overlay.
            glassOverlay(cr, x, y, s * 0.44);
        };
        const Icon fire = [](cairo_t* cr, double x, double y, double s) {
            glow(cr, x, y, s * 0.5, rgb(255, 160, 40), 0.7);
            flame(cr, x, y, s * 0.9);
        };
        const Icon magic = [](cairo_t* cr, double x, double y, double s) {
            glossyBubble(cr, x, y, s * 0.44, rgb(100, 40, 190));
            sparkle(cr, x, y, s * 0.3, rgb(255, 250, 200));
        };
        const std::pair<const char*, Icon> big[] = {{"UI/PropIcons/show_get_props_add.png", addBalls},
                                                    {"UI/PropIcons/show_get_props_lava.png", lava},
                                                    {"UI/PropIcons/show_get_props_sprite.png", sprite}};
        for (const auto& [name, draw] : big) {
            // A structured binding cannot be captured by a lambda in C++17, so the icon gets an
            // ordinary name first.
            const Icon& icon = draw;
            picture(out, name, 200, 200, [&icon](cairo_t* cr, int, int) { icon(cr, 100, 100, 190); });
        }
        picture(out, "UI/PropIcons/show_prop_ligh.png", 300, 300, [](cairo_t* cr, int, int) {
            for (int i = 0; i < 16; ++i) {
                double a = i * kPi / 8;
                // Starts a separate wedge for each ray, so all 16 collect in one path and are
                // filled once with one gradient. Rays are 22.5 degrees apart and 0.18 rad, about
                // 10 degrees, wide, which leaves gaps slightly wider than the rays.
                cairo_move_to(cr, 150, 150);
                cairo_arc(cr, 150, 150, 150, a - 0.09, a + 0.09);
                cairo_close_path(cr);
            }
            cairo_pattern_t* p = cairo_pattern_create_radial(150, 150, 10, 150, 150, 150);
            addStop(p, 0, rgb(255, 250, 200), 0.95);
            // Alpha reaches 0 at radius 150, the edge of the picture, so the rays fade out instead
            // of being cut off.
            addStop(p, 1, rgb(255, 200, 80), 0);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            glow(cr, 150, 150, 90, rgb(255, 240, 180), 0.6);
        });
        // The number in each name selects the item, so the pairs must stay matched. An icon size
        // of 76 in 80 px leaves 2 px on each side.
        const std::pair<const char*, Icon> small[] = {
            {"UI/PropIcons/levelProp(0).png", addBalls}, {"UI/PropIcons/levelProp(1).png", lava},
            {"UI/PropIcons/levelProp(2).png", sprite},   {"UI/PropIcons/gameProp(0).png", rainbow},
            {"UI/PropIcons/gameProp(1).png", fire},      {"UI/PropIcons/gameProp(2).png", magic}};
        for (const auto& [name, draw] : small) {
            const Icon& icon = draw;
            picture(out, name, 80, 80, [&icon](cairo_t* cr, int, int) { icon(cr, 40, 40, 76); });
        }
        picture(out, "UI/PropIcons/golds.png", 80, 80, [](cairo_t* cr, int, int) {
            coin(cr, 28, 50, 20);
            coin(cr, 52, 52, 20);
            // Drawn last and slightly larger, so that it lies in front of the two lower coins.
            coin(cr, 40, 32, 22);
        });
    }});

    jobs.push_back({"revive pictures", [](const Output& out) {
        TextStyle t = goldText(66);
        // One picture for each number from 0 to 99, all in one style and 80 px high. Numbers below
        // 10 get a 64 px picture and the others 104 px, so the width changes between 9 and 10.
        for (int n = 0; n <= 99; ++n) {
            std::string text = std::to_string(n);
            int w = n < 10 ? 64 : 104;
            picture(out, "UI/ReviveUI/reviveNum(" + text + ").png", w, 80,
                    [&](cairo_t* cr, int cw, int ch) { drawText(cr, text, cw / 2.0, ch / 2.0, t); });
        }
        picture(out, "UI/ReviveUI/reviveUI(8).png", 240, 90, [](cairo_t* cr, int w, int h) {
            labelledButton(cr, w, h, kGreenButton, "Revive",
                           [](cairo_t* c, double x, double y, double s) { potion(c, x, y, s, kRedPotion); });
        });
        picture(out, "UI/ReviveUI/reviveUI(21).png", 240, 90, [](cairo_t* cr, int w, int h) {
            labelledButton(cr, w, h, kOrangeButton, "Watch",
                           [](cairo_t* c, double x, double y, double s) { videoIcon(c, x, y, s); });
        });
        picture(out, "UI/ReviveUI/reviveUI(19).png", 460, 120, [](cairo_t* cr, int w, int h) {
            plaque(cr, w, h, "Buy 3 revive potions to keep playing!", 28);
        });
        picture(out, "UI/ReviveUI/reviveUI(20).png", 460, 120, [](cairo_t* cr, int w, int h) {
            plaque(cr, w, h, "Use a revive potion to keep playing!", 28);
        });
    }});

    jobs.push_back({"magic school pictures", [](const Output& out) {
        picture(out, "UI/MagicUI/magicUI(6).png", 200, 80,
                [](cairo_t* cr, int w, int h) { labelledButton(cr, w, h, kGreenButton, "Use"); });
        picture(out, "UI/MagicUI/magicUI(8).png", 200, 80,
                [](cairo_t* cr, int w, int h) { labelledButton(cr, w, h, kPurpleButton, "Brew"); });
        // Same size and label as the purple button above, so one can take the other's place
        // without moving anything.
        picture(out, "UI/MagicUI/magicUI(38).png", 200, 80,
                [](cairo_t* cr, int w, int h) { labelledButton(cr, w, h, kGreyButton, "Brew"); });
        picture(out, "UI/MagicUI/magicUI(23).png", 180, 76, [](cairo_t* cr, int w, int h) {
            // coin takes a radius but the callback gets a full size, hence the 0.45: at 76 px high
            // s is 45.6, and the coin is about 41 px across.
            labelledButton(cr, w, h, kOrangeButton, "Hurry",
                           [](cairo_t* c, double x, double y, double s) { coin(c, x, y, s * 0.45); });
        });
        const std::pair<const char*, Rgb> potions[] = {{"UI/MagicUI/magicUI(16).png", kBluePotion},
                                                       {"UI/MagicUI/magicUI(17).png", kRedPotion},
                                                       {"UI/MagicUI/magicUI(18).png", kYellowPotion}};
        for (const auto& [name, liquid] : potions) {
            // The copy has two uses: the binding itself cannot be captured in C++17, and the
            // lambda then owns its colour.
            Rgb l = liquid;
            picture(out, name, 100, 120, [l](cairo_t* cr, int, int) {
                // The glow goes behind the bottle and is centred 8 px lower, towards its belly.
                // The bottle, 108 px high around y 62, spans y 8 to 116 of the 120.
                glow(cr, 50, 70, 50, lighten(l, 0.4), 0.45);
                potion(cr, 50, 62, 108, l);
            });
        }
        const std::pair<const char*, const char*> texts[] = {
            {"UI/MagicUI/magicUI(28).png", "Oracle potion: see which bubbles come next."},
            {"UI/MagicUI/magicUI(29).png", "Fire-rain potion: meteors burn bubbles at the start."},
            {"UI/MagicUI/magicUI(30).png", "Aim potion: a long guide line for your shots."}};
        for (const auto& [name, text] : texts) {
            std::string s = text;
            picture(out, name, 380, 110, [s](cairo_t* cr, int w, int h) { plaque(cr, w, h, s, 21); });
        }
        const auto& c = bubbleColours();
        // The bubble index and the potion colour are chosen separately and must agree: 2 is red, 3
        // yellow and 0 blue in the colour-code order. The count is only painted text, so changing
        // it alters nothing but the picture.
        picture(out, "UI/MagicUI/red_formula.png", 380, 100,
                [&](cairo_t* cr, int w, int h) { formula(cr, w, h, c[2].base, "x80", kRedPotion); });
        picture(out, "UI/MagicUI/yellow_formula.png", 380, 100,
                [&](cairo_t* cr, int w, int h) { formula(cr, w, h, c[3].base, "x160", kYellowPotion); });
        picture(out, "UI/MagicUI/blue_formula.png", 380, 100,
                [&](cairo_t* cr, int w, int h) { formula(cr, w, h, c[0].base, "x200", kBluePotion); });
    }});

    jobs.push_back({"reward and message pictures", [](const Output& out) {
        picture(out, "UI/SigninUI/onlineUI(1).png", 160, 64, [](cairo_t* cr, int w, int h) {
            labelledButton(cr, w, h, kGreyButton, "Taken",
                           [](cairo_t* c, double x, double y, double s) { tick(c, x, y, s * 0.7, {1, 1, 1}); });
        });
        picture(out, "UI/SigninUI/box.png", 150, 150, [](cairo_t* cr, int, int) {
            // Painted before the box so that it shines out from behind; its radius of 75 reaches
            // both sides of the 150 px picture.
            glow(cr, 75, 80, 75, rgb(255, 220, 140), 0.5);
            giftBox(cr, 75, 78, 130);
        });
        const char* messages[3] = {"Purchase complete. Enjoy your magic!", "The purchase did not go through.",
                                   "No video right now. Please try again later."};
        for (int i = 0; i < 3; ++i) {
            std::string m = messages[i];
            // File numbers start at 1 while the array starts at 0, so messages[0] becomes
            // payInfo(1). The order of the messages therefore decides which file says what.
            picture(out, "UI/ExtraUI/payInfo(" + std::to_string(i + 1) + ").png", 480, 140,
                    [m](cairo_t* cr, int w, int h) { plaque(cr, w, h, m, 30); });
        }
    }});
}

}  // namespace ag
