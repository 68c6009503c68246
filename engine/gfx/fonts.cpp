/*
 * Turns "ge-font/1" JSON into BitmapFont objects and keeps them by file name. font() looks in the
 * map first, and only on a miss reads the text through AssetFiles and hands it to parse(). parse()
 * touches no shared state: it either returns a complete font or returns null with a reason. The
 * result of a miss is stored whether it worked or not, so a bad file is read and logged once until
 * clear().
 */
#include "engine/gfx/fonts.h"

#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/rig/json_dom.h"

namespace ge {

FontLibrary& FontLibrary::get() {
    static FontLibrary l;
    return l;
}

std::unique_ptr<BitmapFont> FontLibrary::parse(const std::string& text, const std::string& fontFile,
                                               std::string* error) {
    using json_dom::Element;
    auto fail = [&](const char* why) -> std::unique_ptr<BitmapFont> {
        if (error) *error = why;
        return nullptr;
    };
    json_dom::Document doc;
    json_dom::Object j;
    if (!doc.parse(text) || doc.root().get_object().get(j)) return fail("not a JSON object");
    std::string format;
    if (!json_dom::string(j, "format", format) || format != "ge-font/1")
        return fail("format is not ge-font/1");
    auto font = std::make_unique<BitmapFont>();
    if (!json_dom::string(j, "image", font->image)) return fail("no image");
    // A bare picture name is taken to lie beside the font file: "a.png" named in "fonts/a.json"
    // becomes "fonts/a.png". A name that already has a slash is used as written.
    if (font->image.find('/') == std::string::npos) {
        std::size_t slash = fontFile.rfind('/');
        if (slash != std::string::npos) font->image = fontFile.substr(0, slash + 1) + font->image;
    }
    Element member;
    if (!json_dom::member(j, "lineHeight", member) || !json_dom::isNumber(member))
        return fail("no lineHeight");
    font->lineHeight = json_dom::toFloat(member);
    // An absent or non-numeric base is not an error; it falls back to the line height.
    font->base = json_dom::member(j, "base", member) && json_dom::isNumber(member)
                     ? json_dom::toFloat(member)
                     : font->lineHeight;
    json_dom::Object glyphs;
    if (!json_dom::member(j, "glyphs", member) || member.get_object().get(glyphs))
        return fail("glyphs must be an object");
    // By key, as they were always read: of two bad glyphs the first by key is reported.
    for (const auto& [key, value] : json_dom::sortedMembers(glyphs)) {
        unsigned code = 0;
        // Seven digits at most, so the sum below reaches 9999999 at the highest and cannot
        // overflow unsigned.
        if (key.empty() || key.size() > 7) return fail("glyph key must be a character code");
        for (char c : key) {
            if (c < '0' || c > '9') return fail("glyph key must be a character code");
            code = code * 10 + static_cast<unsigned>(c - '0');
        }
        json_dom::Object g;
        json_dom::Array rect;
        if (value.get_object().get(g) || !json_dom::member(g, "rect", member) ||
            member.get_array().get(rect) || json_dom::count(rect) != 4)
            return fail("glyph rect must be [x, y, w, h]");
        Glyph gl;
        float r[4];
        int i = 0;
        for (Element x : rect) {
            if (!json_dom::isNumber(x)) return fail("glyph rect must be numbers");
            r[i++] = json_dom::toFloat(x);
        }
        gl.rect = {r[0], r[1], r[2], r[3]};
        if (json_dom::member(g, "offset", member)) {
            json_dom::Array o;
            if (member.get_array().get(o) || json_dom::count(o) != 2)
                return fail("glyph offset must be [x, y]");
            Element x = o.at(0).value_unsafe(), y = o.at(1).value_unsafe();
            if (!json_dom::isNumber(x) || !json_dom::isNumber(y))
                return fail("glyph offset must be [x, y]");
            gl.offset = {json_dom::toFloat(x), json_dom::toFloat(y)};
        }
        // Without an advance the pen moves by the width of the glyph's rect.
        gl.advance = json_dom::member(g, "advance", member) && json_dom::isNumber(member)
                         ? json_dom::toFloat(member)
                         : r[2];
        font->glyphs[code] = gl;
    }
    return font;
}

const BitmapFont* FontLibrary::font(const std::string& file) {
    auto it = fonts_.find(file);
    if (it != fonts_.end()) return it->second.get();
    std::string text, error;
    std::unique_ptr<BitmapFont> f;
    if (!AssetFiles::get().read(file, text)) {
        GE_WARN("font \"%s\" not found", file.c_str());
    } else if (!(f = parse(text, file, &error))) {
        GE_WARN("font \"%s\" rejected: %s", file.c_str(), error.c_str());
    }
    // Taken before the move empties f. The map owns the font through a pointer, so this address
    // holds as other fonts are added, but not past clear().
    const BitmapFont* out = f.get();
    fonts_[file] = std::move(f);
    return out;
}

}  // namespace ge
