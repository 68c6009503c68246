#pragma once
// Bitmap fonts (format "ge-font/1", see docs/formats/fonts.md): glyph rectangles in one
// picture with their offsets and advances.

#include <map>
#include <memory>
#include <string>

#include "engine/core/geometry.h"

namespace ge {

struct Glyph {
    Rect rect;       // pixels in the font picture, origin top-left
    Pt2 offset;      // from the pen position to the glyph's top-left, y down
    float advance = 0;
};

struct BitmapFont {
    std::string image;
    float lineHeight = 0;
    float base = 0;
    std::map<unsigned, Glyph> glyphs;
    std::map<std::pair<unsigned, unsigned>, float> kerning;
};

class FontLibrary {
public:
    static FontLibrary& get();
    /// The font of that file, loaded once; null when missing or malformed (logged).
    const BitmapFont* font(const std::string& file);
    static std::unique_ptr<BitmapFont> parse(const std::string& json, const std::string& fontFile,
                                             std::string* error = nullptr);
    void clear() { fonts_.clear(); }

private:
    std::map<std::string, std::unique_ptr<BitmapFont>> fonts_;
};

}  // namespace ge
