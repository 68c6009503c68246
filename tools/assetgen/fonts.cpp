// Bitmap fonts ("ge-font/1") and digit strips.
//
// A font is drawn glyph by glyph with DejaVu Sans Bold; its description is written from
// the metrics of what was drawn: the rectangle of each glyph in the page, its offset from
// the pen (x) and from the top of the line (y, downwards), and its advance. Digits keep
// DejaVu's equal advances, so counters do not jitter.
//
// Every font carries the digits and "+,-./:%x", which covers scores ("+120"), targets
// ("3/11"), clocks ("09:,41" keeps its comma) and multipliers.
//
// Digit strips are fixed cells in character order for the digit labels of the layouts;
// they start at '+' so that one strip holds "+,-./0123456789:".

#include <cmath>
#include <string>

#include "motifs.h"
#include "output.h"
#include "palette.h"

namespace ag {
namespace {

const std::string kFontChars = "0123456789+,-./:%x";

struct FontDef {
    std::string file;  // ".fnt" name; the page is the ".png" of the same stem
    TextStyle style;
};

void writeFont(const Output& out, const FontDef& def) {
    const TextStyle& st = def.style;
    double pad = std::ceil(st.outlineWidth + st.shadow + 2);

    // Measure with a scratch surface.
    Canvas scratch(4, 4);
    cairo_t* m = scratch.cr();
    selectFont(m, st);
    cairo_font_extents_t fe;
    cairo_font_extents(m, &fe);
    int base = static_cast<int>(std::ceil(fe.ascent + pad));
    int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent + 2 * pad));

    struct G {
        char ch;
        cairo_text_extents_t e;
        int x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<G> glyphs;
    const int pageW = 512;
    int x = 1, y = 1, rowH = 0;
    for (char ch : kFontChars) {
        G g;
        g.ch = ch;
        std::string s(1, ch);
        cairo_text_extents(m, s.c_str(), &g.e);
        g.w = static_cast<int>(std::ceil(g.e.width + 2 * pad));
        g.h = static_cast<int>(std::ceil(g.e.height + 2 * pad));
        if (x + g.w + 1 > pageW) {
            x = 1;
            y += rowH + 2;
            rowH = 0;
        }
        g.x = x;
        g.y = y;
        x += g.w + 2;
        rowH = std::max(rowH, g.h);
        glyphs.push_back(g);
    }
    int pageH = (y + rowH + 2 + 3) / 4 * 4;

    Canvas page(pageW, pageH);
    std::string png = def.file.substr(0, def.file.size() - 4) + ".png";
    std::string json = "{\n  \"format\": \"ge-font/1\",\n  \"image\": \"" + png.substr(png.rfind('/') + 1) +
                       "\",\n  \"lineHeight\": " + std::to_string(lineHeight) +
                       ",\n  \"base\": " + std::to_string(base) + ",\n  \"glyphs\": {\n";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const G& g = glyphs[i];
        double penX = g.x + pad - g.e.x_bearing, baseline = g.y + pad - g.e.y_bearing;
        drawTextAt(page.cr(), std::string(1, g.ch), penX, baseline, st);
        int offX = static_cast<int>(std::lround(g.e.x_bearing - pad));
        int offY = static_cast<int>(std::lround(base + g.e.y_bearing - pad));
        int advance = static_cast<int>(std::lround(g.e.x_advance + st.outlineWidth));
        json += "    \"" + std::to_string(static_cast<unsigned char>(g.ch)) + "\": {\"rect\": [" +
                std::to_string(g.x) + ", " + std::to_string(g.y) + ", " + std::to_string(g.w) + ", " +
                std::to_string(g.h) + "], \"offset\": [" + std::to_string(offX) + ", " + std::to_string(offY) +
                "], \"advance\": " + std::to_string(advance) + "}";
        json += i + 1 < glyphs.size() ? ",\n" : "\n";
    }
    json += "  }\n}\n";
    out.png(png, page);
    out.text(def.file, json);
}

TextStyle gradientStyle(double size, Rgb top, Rgb bottom, Rgb outline) {
    TextStyle s;
    s.size = size;
    s.gradient = true;
    s.fill = top;
    s.fill2 = bottom;
    s.outline = outline;
    s.outlineWidth = size * 0.09;
    s.shadow = size * 0.05;
    return s;
}

void writeStrip(const Output& out, const std::string& name, int cellW, int cellH, const TextStyle& st) {
    const std::string chars = "+,-./0123456789:";
    Canvas c(cellW * static_cast<int>(chars.size()), cellH);
    for (std::size_t i = 0; i < chars.size(); ++i)
        drawText(c.cr(), std::string(1, chars[i]), cellW * (i + 0.5), cellH / 2.0, st);
    out.png(name, c);
}

}  // namespace

void addFontJobs(std::vector<Job>& jobs) {
    const FontDef fonts[] = {
        {"UI/Res_Shared/Bule_ballNum.fnt", gradientStyle(40, {1, 1, 1}, rgb(140, 200, 255), rgb(20, 40, 120))},
        {"UI/Res_Shared/shootRed.fnt", gradientStyle(40, rgb(255, 220, 210), rgb(240, 40, 40), rgb(90, 0, 10))},
        {"UI/Num/win_label.fnt", whiteText(36)},
        {"UI/Num/Golden_label.fnt", goldText(36)},
        {"CombEffect/lj_comb.fnt", gradientStyle(44, rgb(255, 240, 160), rgb(255, 90, 160), rgb(80, 20, 90))},
        {"CombEffect/lj_score.fnt", gradientStyle(40, rgb(230, 255, 240), rgb(60, 220, 180), rgb(10, 70, 70))},
        {"UI/Kit/font_white.fnt", whiteText(28)},
        {"UI/Kit/font_gold.fnt", goldText(32)},
    };
    for (const FontDef& f : fonts) {
        FontDef def = f;
        jobs.push_back({def.file, [def](const Output& out) { writeFont(out, def); }});
    }
    jobs.push_back({"digit strips", [](const Output& out) {
        TextStyle white = whiteText(26);
        white.outlineWidth = 2.5;
        writeStrip(out, "UI/Kit/digits_white.png", 24, 32, white);
        writeStrip(out, "UI/Kit/digits_gold.png", 24, 32, goldText(26));
        writeStrip(out, "UI/Kit/digits_ink.png", 24, 32, inkText(26));
        TextStyle small = whiteText(18);
        small.outlineWidth = 2;
        writeStrip(out, "UI/Kit/digits_small.png", 16, 22, small);
    }});
}

}  // namespace ag
