#include "engine/gfx/fonts.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_files.h"
#include "engine/core/log.h"

namespace ge {

FontLibrary& FontLibrary::get() {
    static FontLibrary l;
    return l;
}

std::unique_ptr<BitmapFont> FontLibrary::parse(const std::string& text, const std::string& fontFile,
                                               std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<BitmapFont> {
        if (error) *error = why;
        return nullptr;
    };
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    // value("format", "") would throw for a member of another type; check the type first.
    if (!j.contains("format") || !j["format"].is_string() || j["format"].get<std::string>() != "ge-font/1")
        return fail("format is not ge-font/1");
    auto font = std::make_unique<BitmapFont>();
    if (!j.contains("image") || !j["image"].is_string()) return fail("no image");
    font->image = j["image"].get<std::string>();
    if (font->image.find('/') == std::string::npos) {
        std::size_t slash = fontFile.rfind('/');
        if (slash != std::string::npos) font->image = fontFile.substr(0, slash + 1) + font->image;
    }
    if (!j.contains("lineHeight") || !j["lineHeight"].is_number()) return fail("no lineHeight");
    font->lineHeight = j["lineHeight"].get<float>();
    font->base = j.contains("base") && j["base"].is_number() ? j["base"].get<float>() : font->lineHeight;
    if (!j.contains("glyphs") || !j["glyphs"].is_object()) return fail("glyphs must be an object");
    for (auto it = j["glyphs"].begin(); it != j["glyphs"].end(); ++it) {
        const auto& g = it.value();
        unsigned code = 0;
        const std::string& key = it.key();
        if (key.empty() || key.size() > 7) return fail("glyph key must be a character code");
        for (char c : key) {
            if (c < '0' || c > '9') return fail("glyph key must be a character code");
            code = code * 10 + static_cast<unsigned>(c - '0');
        }
        if (!g.is_object() || !g.contains("rect") || !g["rect"].is_array() || g["rect"].size() != 4)
            return fail("glyph rect must be [x, y, w, h]");
        Glyph gl;
        float r[4];
        for (int i = 0; i < 4; ++i) {
            if (!g["rect"][i].is_number()) return fail("glyph rect must be numbers");
            r[i] = g["rect"][i].get<float>();
        }
        gl.rect = {r[0], r[1], r[2], r[3]};
        if (g.contains("offset")) {
            const auto& o = g["offset"];
            if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number())
                return fail("glyph offset must be [x, y]");
            gl.offset = {o[0].get<float>(), o[1].get<float>()};
        }
        gl.advance = g.contains("advance") && g["advance"].is_number() ? g["advance"].get<float>() : r[2];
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
    const BitmapFont* out = f.get();
    fonts_[file] = std::move(f);
    return out;
}

}  // namespace ge
