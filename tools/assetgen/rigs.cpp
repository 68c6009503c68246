// Parts for the skeletal animations and the particle textures.
//
//   Anis/Cat/Cat0.plist           the level screen's cat: body, head, tail (frames "Cat0_*")
//   Ani2018/Effects/Effects0.plist shared effect parts (frames "Effects0_*"): stars, glows,
//                                  rings, bursts, beams, flames, bolts, bats, ghosts,
//                                  banners with their words
//   Particle/Textures/*.png        particle textures: spark, puff, star, dot (white, so the
//                                  emitters' colours tint them)
//
// The witch ("Anis/girl/daiji.ExportJson") shows the title picture "UI/LoadUI/girl.png"
// and takes her sparkles from the effect sheet. Glows, rings and bursts are drawn white
// or pale so that a rig's colour can tint them.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "motifs.h"
#include "output.h"
#include "palette.h"

namespace ag {
namespace {

// The circle is stroked at radius c - width, so half the line width stays free at the rim: at size
// 128 and width 7 the radius is 57, the stroke ends at 60.5, and the sprite edge at 64 does not
// cut it. The faint glow beneath is drawn first, so the line stays crisp.
void ring(cairo_t* cr, double size, double width) {
    double c = size / 2;
    glow(cr, c, c, c, {1, 1, 1}, 0.25);
    cairo_arc(cr, c, c, c - width, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The rays are wedges collected in one path and filled once with a single radial gradient, so they
// fade together towards the rim. Even rays reach the full radius, odd ones 70% of it. An even
// count keeps that alternation going round the circle; an odd one would put two long rays side by
// side.
void burst(cairo_t* cr, double size, int count) {
    double c = size / 2;
    cairo_save(cr);
    for (int i = 0; i < count; ++i) {
        double a = i * 2 * kPi / count;
        double r = c * (i % 2 ? 0.7 : 1.0);
        cairo_move_to(cr, c, c);
        // The half angle is 0.4 of half a step, so light and gap share the circle 40 to 60. With
        // 16 rays the step is 22.5 degrees and a wedge spans 9.
        cairo_arc(cr, c, c, r, a - kPi / count * 0.4, a + kPi / count * 0.4);
        cairo_close_path(cr);
    }
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    addStop(p, 0, {1, 1, 1}, 1);
    addStop(p, 0.4, rgb(255, 246, 200), 0.8);
    addStop(p, 1, rgb(255, 230, 160), 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The white core comes last and hides the point where the wedges meet.
    glow(cr, c, c, c * 0.35, {1, 1, 1}, 1);
    cairo_restore(cr);
}

// The beam lies along x and fades across its height, clear at the top and bottom edges and
// brightest in the middle. It has no fade at its left and right ends.
void beam(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(p, 0, {1, 1, 1}, 0);
    addStop(p, 0.5, {1, 1, 1}, 0.95);
    addStop(p, 1, {1, 1, 1}, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The seed is made from the size, so the two beams scatter their sparkles differently: 720 x
    // 64 gives 5104 and 300 x 64 gives 2164. The sparkle count follows the length, 18 for the
    // first and 7 for the second, since 7.5 is cut down.
    Rng rng(static_cast<std::uint64_t>(w * 7 + h));
    for (int i = 0; i < static_cast<int>(w / 40); ++i)
        sparkle(cr, rng.uniform(8, w - 8), rng.uniform(h * 0.3, h * 0.7), rng.uniform(3, 7));
}

void bolt(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, w / 2, rgb(150, 220, 255), 0.6);
    boltPath(cr, w / 2, h / 2, h * 0.9);
    setColour(cr, rgb(255, 250, 200));
    // The path is kept here because the blue outline below strokes the same shape; a plain fill
    // would clear it.
    cairo_fill_preserve(cr);
    setColour(cr, rgb(90, 160, 255));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void meteor(cairo_t* cr, double w, double h) {
    // Tail up, head at the bottom: the rig turns it along the flight.
    cairo_move_to(cr, w * 0.5 - w * 0.32, h * 0.72);
    // Two mirrored curves meet in a point at the top centre. The straight lower edge that closes
    // them lies just above the centre of the head, so the glow and disc drawn afterwards cover it.
    cairo_curve_to(cr, w * 0.3, h * 0.3, w * 0.45, h * 0.1, w * 0.5, 0);
    cairo_curve_to(cr, w * 0.55, h * 0.1, w * 0.7, h * 0.3, w * 0.5 + w * 0.32, h * 0.72);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(p, 0, rgb(255, 120, 30), 0);
    addStop(p, 0.7, rgb(255, 170, 40), 0.9);
    addStop(p, 1, rgb(255, 240, 160), 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The glow just fits the sprite: at 80 x 140 its centre is at 106.4 and its radius 33.6, which
    // ends exactly on the bottom edge at 140. A larger factor would be cut off there.
    glow(cr, w / 2, h * 0.76, w * 0.42, rgb(255, 220, 120), 1);
    cairo_arc(cr, w / 2, h * 0.76, w * 0.2, 0, 2 * kPi);
    setColour(cr, rgb(255, 250, 220));
    cairo_fill(cr);
}

void evilGhost(cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, w / 2, rgb(255, 60, 90), 0.5);
    ghost(cr, w / 2, h * 0.55, h * 0.85);
    // Horns and frowning brows.
    for (int side = -1; side <= 1; side += 2) {
        double x = w / 2 + side * h * 0.2;
        cairo_move_to(cr, x - 7, h * 0.24);
        cairo_line_to(cr, x + side * 10, h * 0.04);
        cairo_line_to(cr, x + 7, h * 0.22);
        cairo_close_path(cr);
        setColour(cr, rgb(200, 40, 70));
        cairo_fill(cr);
        // The inner end of the brow is lower than the outer one, 48 against 42 at height 120, and
        // that slope makes the frown.
        cairo_move_to(cr, w / 2 + side * h * 0.04, h * 0.4);
        cairo_line_to(cr, w / 2 + side * h * 0.17, h * 0.35);
        setColour(cr, rgb(40, 20, 70));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void smallBubble(cairo_t* cr, double size) {
    double c = size / 2;
    cairo_arc(cr, c, c, c - 2, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    glassOverlay(cr, c, c, c - 2, 1.0);
}

// A pill shape is filled with a vertical gradient, then traced again for the gold rim. The 6 pixel
// inset leaves room for the 5 pixel stroke, half of which falls outside the shape. Sparkles come
// before the text, so the words stay on top.
void banner(cairo_t* cr, double w, double h, const std::string& text, Rgb base) {
    roundedRect(cr, 6, 6, w - 12, h - 12, (h - 12) / 2);
    fillVertical(cr, 6, h - 6, lighten(base, 0.35), darken(base, 0.15));
    roundedRect(cr, 6, 6, w - 12, h - 12, (h - 12) / 2);
    setColour(cr, kGold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    sparkle(cr, 26, h * 0.3, 10);
    sparkle(cr, w - 26, h * 0.7, 10);
    // The font size is the smaller of a height limit and a width limit that shrinks with the
    // text's length in bytes. At 420 x 110 the height allows 46.2; "Nice!" takes that, while the
    // 15 bytes of "Free the ghost!" allow 595 / 15, about 39.7. An empty text divides by zero in
    // floating point and so falls back to the height limit.
    drawText(cr, text, w / 2, h / 2, goldText(std::min(h * 0.42, (w - 70) * 1.7 / static_cast<double>(text.size()))));
}

// The size depends on the height alone, so a longer word needs a wider sprite; nothing here
// shrinks it to fit as banner() does.
void word(cairo_t* cr, double w, double h, const std::string& text) {
    TextStyle s = goldText(h * 0.7);
    s.outlineWidth = 5;
    drawText(cr, text, w / 2, h / 2, s);
}

// A sitting cat, in three parts that share a 120 x 120 box: the body with its feet, the
// head (ears up) and the tail, which the rig swings from its root.
const Rgb kCatFur = rgb(60, 46, 86), kCatLine = rgb(26, 16, 40), kCatEye = rgb(255, 214, 60);

void catBody(cairo_t* cr) {
    cairo_save(cr);
    cairo_move_to(cr, 30, 118);
    cairo_curve_to(cr, 18, 80, 34, 40, 60, 38);
    cairo_curve_to(cr, 86, 40, 102, 80, 90, 118);
    cairo_close_path(cr);
    setColour(cr, kCatFur);
    cairo_fill_preserve(cr);
    setColour(cr, kCatLine);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The paler belly is two curves mirrored about x = 60. It has no outline and is filled before
    // the feet, which overlap its lower end.
    cairo_move_to(cr, 60, 60);
    cairo_curve_to(cr, 48, 70, 48, 100, 60, 112);
    cairo_curve_to(cr, 72, 100, 72, 70, 60, 60);
    setColour(cr, rgb(110, 90, 140));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, 60 + side * 14, 114, 9, 0, 2 * kPi);
        setColour(cr, kCatFur);
        cairo_fill_preserve(cr);
        setColour(cr, kCatLine);
        // The outline width of 3 is still in force from the body's stroke, so changing it above
        // changes the feet too.
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void catHead(cairo_t* cr) {
    cairo_save(cr);
    // The ears are drawn before the skull so that its ellipse covers their lower corners and the
    // two shapes read as one. The pink inner triangle lies inside the outer one and follows its
    // outline stroke.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 60 + side * 34, 56);
        cairo_line_to(cr, 60 + side * 36, 14);
        cairo_line_to(cr, 60 + side * 10, 34);
        cairo_close_path(cr);
        setColour(cr, kCatFur);
        cairo_fill_preserve(cr);
        setColour(cr, kCatLine);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_move_to(cr, 60 + side * 30, 46);
        cairo_line_to(cr, 60 + side * 32, 24);
        cairo_line_to(cr, 60 + side * 16, 36);
        cairo_close_path(cr);
        setColour(cr, rgb(230, 130, 170));
        cairo_fill(cr);
    }
    ellipsePath(cr, 60, 62, 40, 32);
    setColour(cr, kCatFur);
    cairo_fill_preserve(cr);
    setColour(cr, kCatLine);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        ellipsePath(cr, 60 + side * 15, 58, 9, 11);
        setColour(cr, kCatEye);
        cairo_fill(cr);
        // The pupil shares the eye's centre but is only 3 wide and 9 tall in radius against 9 and
        // 11, which gives a cat's upright slit with yellow all round it.
        ellipsePath(cr, 60 + side * 15, 58, 3, 9);
        setColour(cr, kCatLine);
        cairo_fill(cr);
        // Three whiskers fan out from the cheek: they start 4 apart, at y 70, 74 and 78, and end 9
        // apart, at 61, 70 and 79. They gather in one path and are stroked together after the
        // loop.
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, 60 + side * 20, 74 + k * 4);
            cairo_line_to(cr, 60 + side * 50, 70 + k * 9);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 55, 70);
    cairo_line_to(cr, 65, 70);
    cairo_line_to(cr, 60, 76);
    cairo_close_path(cr);
    setColour(cr, rgb(240, 140, 180));
    cairo_fill(cr);
    // The hat is drawn after the ears and skull so that it sits over them.
    witchHat(cr, 60, 16, 34, kMint);
    cairo_restore(cr);
}

// The same curve is stroked twice, dark at width 16 and then fur at 11, which leaves an outline of
// 2.5 on either side. Stroking clears the path, so it is traced again; the two copies must stay
// identical or the outline becomes uneven.
void catTail(cairo_t* cr) {
    // Root at the bottom-left corner of its 60 x 90 box.
    cairo_move_to(cr, 6, 84);
    cairo_curve_to(cr, 50, 80, 58, 40, 36, 10);
    setColour(cr, kCatLine);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_move_to(cr, 6, 84);
    cairo_curve_to(cr, 50, 80, 58, 40, 36, 10);
    setColour(cr, kCatFur);
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
}

Sprite sprite(const std::string& name, int w, int h, std::function<void(cairo_t*)> draw) {
    return {name, w, h, std::move(draw)};
}

// This only builds a list of names, sizes and drawing functions. A sprite's size is repeated in
// the call inside its lambda, so change both together or the drawing will be cropped or leave a
// blank margin.
std::vector<Sprite> effectSprites() {
    const std::string p = "Effects0_";
    std::vector<Sprite> s;
    s.push_back(sprite(p + "star.png", 64, 64, [](cairo_t* cr) { goldStar(cr, 32, 32, 28); }));
    s.push_back(sprite(p + "sparkle.png", 48, 48, [](cairo_t* cr) { sparkle(cr, 24, 24, 22, {1, 1, 1}); }));
    s.push_back(sprite(p + "glow.png", 128, 128, [](cairo_t* cr) { glow(cr, 64, 64, 64, {1, 1, 1}, 0.9); }));
    s.push_back(sprite(p + "ring.png", 128, 128, [](cairo_t* cr) { ring(cr, 128, 7); }));
    s.push_back(sprite(p + "burst.png", 160, 160, [](cairo_t* cr) { burst(cr, 160, 16); }));
    s.push_back(sprite(p + "beam.png", 720, 64, [](cairo_t* cr) { beam(cr, 720, 64); }));
    s.push_back(sprite(p + "beam_up.png", 64, 300, [](cairo_t* cr) {
        // Moving right by the sprite's width and turning a quarter maps a point (x, y) to (64 - y,
        // x). The 300 x 64 beam therefore runs down the sprite and fills it exactly; without the
        // shift it would land left of the edge.
        cairo_translate(cr, 64, 0);
        cairo_rotate(cr, kPi / 2);
        beam(cr, 300, 64);
    }));
    s.push_back(sprite(p + "flame.png", 64, 84, [](cairo_t* cr) { flame(cr, 32, 44, 78); }));
    s.push_back(sprite(p + "bolt.png", 60, 96, [](cairo_t* cr) { bolt(cr, 60, 96); }));
    s.push_back(sprite(p + "meteor.png", 80, 140, [](cairo_t* cr) { meteor(cr, 80, 140); }));
    s.push_back(sprite(p + "puff.png", 96, 64, [](cairo_t* cr) { cloudPuff(cr, 48, 32, 90, 56, {1, 1, 1}, 0.95); }));
    s.push_back(sprite(p + "heart.png", 64, 64, [](cairo_t* cr) { heart(cr, 32, 34, 52); }));
    s.push_back(sprite(p + "bubble.png", 36, 36, [](cairo_t* cr) { smallBubble(cr, 36); }));
    s.push_back(sprite(p + "gear.png", 80, 80, [](cairo_t* cr) {
        gearPath(cr, 40, 40, 38, 30, 6);
        setColour(cr, rgb(210, 170, 90));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(110, 70, 30));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }));
    s.push_back(sprite(p + "skull.png", 56, 56, [](cairo_t* cr) { skull(cr, 28, 28, 50, rgb(170, 255, 140)); }));
    s.push_back(sprite(p + "eyes.png", 66, 66, [](cairo_t* cr) { threeEyes(cr, 33, 33, 30); }));
    const Rgb batColours[] = {rgb(60, 120, 255), rgb(50, 200, 90), rgb(255, 196, 40)};
    const char* batNames[] = {"bat_blue", "bat_green", "bat_gold"};
    for (int i = 0; i < 3; ++i) {
        Rgb c = batColours[i];
        // The colour is captured by value because the lambda outlives both the loop variable and
        // the local array.
        s.push_back(sprite(p + batNames[i] + ".png", 90, 60, [c](cairo_t* cr) { bat(cr, 45, 32, 88, c); }));
    }
    s.push_back(sprite(p + "ghost.png", 100, 110, [](cairo_t* cr) {
        glow(cr, 50, 55, 50, rgb(180, 220, 255), 0.5);
        ghost(cr, 50, 58, 96);
    }));
    s.push_back(sprite(p + "evil_ghost.png", 110, 120, [](cairo_t* cr) { evilGhost(cr, 110, 120); }));
    s.push_back(sprite(p + "butterfly.png", 90, 70, [](cairo_t* cr) { butterfly(cr, 45, 35, 84); }));
    struct Text {
        const char* name;
        const char* text;
        Rgb base;
    };
    const Text banners[] = {
        {"banner_combo_0", "Nice!", rgb(60, 150, 230)},          {"banner_combo_1", "Great!", rgb(60, 180, 110)},
        {"banner_combo_2", "Amazing!", rgb(220, 110, 40)},       {"banner_combo_3", "Brewtastic!", rgb(200, 50, 150)},
        {"banner_double", "Double score!", rgb(150, 60, 220)},   {"banner_target", "Target done!", rgb(40, 160, 120)},
        {"banner_save", "Save the pets!", rgb(230, 120, 40)},    {"banner_boss", "Beat the boss!", rgb(190, 40, 60)},
        {"banner_fail", "Out of shots!", rgb(90, 80, 120)},      {"banner_wheel", "Free the ghost!", rgb(60, 120, 220)},
    };
    for (const Text& t : banners) {
        // The lambda takes its own copies of the text and colour, since it is called after this
        // function has returned and the table is gone.
        std::string text = t.text;
        Rgb base = t.base;
        s.push_back(sprite(p + t.name + ".png", 420, 110, [text, base](cairo_t* cr) { banner(cr, 420, 110, text, base); }));
    }
    s.push_back(sprite(p + "word_hot.png", 180, 80, [](cairo_t* cr) { word(cr, 180, 80, "HOT!"); }));
    s.push_back(sprite(p + "word_plus3.png", 90, 60, [](cairo_t* cr) { word(cr, 90, 60, "+3"); }));
    return s;
}

}  // namespace

// Adding a job draws nothing; the sprites are built and painted when the job's function is called
// with an output. The three jobs share no state, so none depends on another having run.
void addRigJobs(std::vector<Job>& jobs) {
    jobs.push_back({"effect parts", [](const Output& out) {
        writeSheet(out, "Ani2018/Effects/Effects0.plist", "Ani2018/Effects/Effects0.png", effectSprites(), 1024);
    }});
    jobs.push_back({"cat parts", [](const Output& out) {
        writeSheet(out, "Anis/Cat/Cat0.plist", "Anis/Cat/Cat0.png",
                   {sprite("Cat0_body.png", 120, 120, catBody), sprite("Cat0_head.png", 120, 100, catHead),
                    sprite("Cat0_tail.png", 60, 90, catTail)},
                   256);
    }});
    jobs.push_back({"particle textures", [](const Output& out) {
        // The helper gives a texture a fresh square canvas, so nothing drawn for one can show in
        // the next. It holds the output by reference, which is fine only because it is used within
        // the job's own call.
        auto one = [&](const std::string& name, int size, const std::function<void(cairo_t*)>& draw) {
            Canvas c(size, size);
            draw(c.cr());
            out.png(name, c);
        };
        one("Particle/Textures/spark.png", 32, [](cairo_t* cr) { sparkle(cr, 16, 16, 15, {1, 1, 1}); });
        one("Particle/Textures/dot.png", 32, [](cairo_t* cr) { glow(cr, 16, 16, 16, {1, 1, 1}, 1); });
        one("Particle/Textures/puff.png", 64, [](cairo_t* cr) { cloudPuff(cr, 32, 32, 60, 40, {1, 1, 1}, 0.9); });
        one("Particle/Textures/star.png", 48, [](cairo_t* cr) {
            // The star is filled plain white from its path instead of using goldStar(), whose own
            // colours would mix with the emitter's tint.
            starPath(cr, 24, 24, 22, 10, 5);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        });
    }});
}

}  // namespace ag
