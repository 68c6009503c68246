/*
 * Three kinds of text element that work out their own size from their content and emit draw
 * commands for it. The first sends its whole text as one command with an estimated size, the
 * second emits an image per glyph from a loaded font, and the third cuts equal cells out of a grid
 * picture. Changing text, font or cell size measures again at once, because the size feeds the
 * anchor and, in the first two, the drawing itself.
 */
#include "engine/graph/labels.h"

#include <algorithm>

#include "engine/gfx/fonts.h"
#include "engine/gfx/image_info.h"
#include "engine/render/draw_list.h"

namespace ge {

// ---- TextLabel --------------------------------------------------------------------------

TextLabel::TextLabel() {
    setAnchor({0.5f, 0.5f});
    setCascadeOpacity(true);
    setCascadeColour(true);
}

TextLabel* TextLabel::create(const std::string& text, float fontSize, const std::string& fontFile) {
    auto* l = make<TextLabel>();
    l->font_ = fontFile;
    // The size must be set before the text, since setText measures with it.
    l->fontSize_ = fontSize;
    l->setText(text);
    return l;
}

void TextLabel::setText(const std::string& text) {
    text_ = text;
    measure();
}

void TextLabel::setFontSize(float s) {
    fontSize_ = s;
    measure();
}

// Estimates without font data: 0.6 of the font size per character of the longest line, 1.25 per
// line. At size 20, "ab" over "cde" gives 36 by 50. Empty text still counts as one line, so it is
// 0 wide but 25 high.
void TextLabel::measure() {
    std::size_t lines = 1, longest = 0, cur = 0;
    for (unsigned char c : text_) {
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, cur);
            cur = 0;
        } else if ((c & 0xC0) != 0x80) {  // count characters, not UTF-8 continuation bytes
            ++cur;
        }
    }
    // The last line has no newline to close it, so it is compared here.
    longest = std::max(longest, cur);
    setSize({0.6f * fontSize_ * static_cast<float>(longest), 1.25f * fontSize_ * static_cast<float>(lines)});
}

void TextLabel::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    if (text_.empty() || opacity == 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::text;
    c.source = this;
    c.transform = world;
    c.texture = font_;
    c.text = text_;
    c.fontSize = fontSize_;
    c.rect = {0, 0, size().w, size().h};
    c.colour = {colour.r, colour.g, colour.b, opacity};
    out.push(std::move(c));
}

// ---- FontLabel --------------------------------------------------------------------------

FontLabel::FontLabel() {
    setAnchor({0.5f, 0.5f});
    setCascadeOpacity(true);
    setCascadeColour(true);
}

FontLabel* FontLabel::create(const std::string& fontFile, const std::string& text) {
    auto* l = make<FontLabel>();
    l->fontFile_ = fontFile;
    // Looked up before the text is set, because measuring needs the glyph data.
    l->font_ = FontLibrary::get().font(fontFile);
    l->setText(text);
    return l;
}

void FontLabel::setText(const std::string& text) {
    text_ = text;
    measure();
}

void FontLabel::setFont(const std::string& fontFile) {
    fontFile_ = fontFile;
    font_ = FontLibrary::get().font(fontFile);
    measure();
}

void FontLabel::measure() {
    // Without a font the label has no extent, and draw emits nothing.
    if (!font_) {
        setSize({0, 0});
        return;
    }
    float w = 0, longest = 0;
    int lines = 1;
    unsigned prev = 0;
    for (unsigned char ch : text_) {
        if (ch == '\n') {
            longest = std::max(longest, w);
            w = 0;
            ++lines;
            prev = 0;
            continue;
        }
        auto g = font_->glyphs.find(ch);
        // Characters are looked up byte by byte, and one the font lacks takes no width; draw skips
        // it in the same way.
        if (g == font_->glyphs.end()) continue;
        auto k = font_->kerning.find({prev, ch});
        if (k != font_->kerning.end()) w += k->second;
        w += g->second.advance;
        prev = ch;
    }
    longest = std::max(longest, w);
    setSize({longest, font_->lineHeight * static_cast<float>(lines)});
}

void FontLabel::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    if (!font_ || text_.empty() || opacity == 0) return;
    float penX = 0;
    // Starts from the measured height, so the lines fill the box from the top down: two lines of
    // height 20 have their tops at 40 and 20.
    float top = size().h;  // y of the current line's top in node space
    for (unsigned char ch : text_) {
        if (ch == '\n') {
            penX = 0;
            top -= font_->lineHeight;
            continue;
        }
        auto g = font_->glyphs.find(ch);
        if (g == font_->glyphs.end()) continue;
        const Glyph& gl = g->second;
        DrawCommand c;
        c.kind = DrawCommand::Kind::image;
        c.source = this;
        c.transform = world;
        c.texture = font_->image;
        c.src = gl.rect;
        // The y axis points up while the glyph offset counts down from the line's top. With top
        // 40, offset 5 and height 20 the glyph covers y 15 to 35.
        c.rect = {penX + gl.offset.x, top - gl.offset.y - gl.rect.h, gl.rect.w, gl.rect.h};
        c.colour = {colour.r, colour.g, colour.b, opacity};
        out.push(std::move(c));
        penX += gl.advance;
    }
}

// ---- DigitLabel -------------------------------------------------------------------------

DigitLabel::DigitLabel() {
    setAnchor({0.5f, 0.5f});
    setCascadeOpacity(true);
    setCascadeColour(true);
}

DigitLabel* DigitLabel::create(const std::string& text, const std::string& charMap, float cellW,
                               float cellH, char first) {
    auto* l = make<DigitLabel>();
    l->setCharMap(charMap, cellW, cellH, first);
    l->setText(text);
    return l;
}

void DigitLabel::setCharMap(const std::string& charMap, float cellW, float cellH, char first) {
    charMap_ = charMap;
    // Negative cell sizes become 0, which draw treats as nothing to show; that also keeps its
    // division by the cell width sound.
    cellW_ = std::max(0.0f, cellW);
    cellH_ = std::max(0.0f, cellH);
    first_ = first;
    // Sets the text to itself just to recompute the size for the new cells.
    setText(text_);
}

void DigitLabel::setText(const std::string& text) {
    text_ = text;
    // Every byte takes one cell, drawn or not, all on a single row; a newline does not start
    // another.
    setSize({cellW_ * static_cast<float>(text_.size()), text_.empty() ? 0.0f : cellH_});
}

void DigitLabel::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    if (text_.empty() || opacity == 0 || cellW_ <= 0 || cellH_ <= 0) return;
    Extent img = ImageInfo::size(charMap_);
    // At least one column, so a picture narrower than a cell cannot cause a division by zero
    // below.
    int perRow = std::max(1, static_cast<int>(img.w / cellW_));
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // The casts keep bytes above 127 positive. With '0' as the first cell, '7' is index 7; in
        // a grid of 4 columns that is column 3 of row 1.
        int index = static_cast<unsigned char>(text_[i]) - static_cast<unsigned char>(first_);
        // A character before the first cell is left blank but keeps its place, since the target
        // position comes from i.
        if (index < 0) continue;
        DrawCommand c;
        c.kind = DrawCommand::Kind::image;
        c.source = this;
        c.transform = world;
        c.texture = charMap_;
        c.src = {static_cast<float>(index % perRow) * cellW_, static_cast<float>(index / perRow) * cellH_,
                 cellW_, cellH_};
        c.rect = {static_cast<float>(i) * cellW_, 0, cellW_, cellH_};
        c.colour = {colour.r, colour.g, colour.b, opacity};
        out.push(std::move(c));
    }
}

}  // namespace ge
