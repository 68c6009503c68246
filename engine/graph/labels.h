#pragma once
// The three kinds of text: plain text (a TrueType font), bitmap-font text and digit
// strips (a character map of fixed cells). Each has its text and a content size that
// follows the text. Anchor (0.5, 0.5); opacity and colour pass to the glyphs.

#include <string>

#include "engine/graph/element.h"

namespace ge {

struct BitmapFont;

/// Plain text in a TrueType font (drawn by the desktop renderer). Headless the size is
/// estimated from the font size: 0.6 em per character, 1.25 em per line.
class TextLabel : public Element {
public:
    TextLabel();
    static TextLabel* create(const std::string& text, float fontSize,
                             const std::string& fontFile = kDefaultFont);
    static constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    float fontSize() const { return fontSize_; }
    void setFontSize(float s);
    const std::string& fontFile() const { return font_; }

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    void measure();
    std::string text_;
    std::string font_ = kDefaultFont;
    float fontSize_ = 24;
};

/// Text in a bitmap font file (".fnt", format "ge-font/1").
class FontLabel : public Element {
public:
    FontLabel();
    static FontLabel* create(const std::string& fontFile, const std::string& text = "");

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    /// Changes the font; the size follows.
    void setFont(const std::string& fontFile);
    const std::string& fontFile() const { return fontFile_; }

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    void measure();
    std::string text_;
    std::string fontFile_;
    const BitmapFont* font_ = nullptr;
};

/// Text drawn from a character map: a picture of fixed cells, the first of which shows
/// `first`, the rest following in character order, left to right and top to bottom.
class DigitLabel : public Element {
public:
    DigitLabel();
    static DigitLabel* create(const std::string& text, const std::string& charMap, float cellW,
                              float cellH, char first);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setCharMap(const std::string& charMap, float cellW, float cellH, char first);
    const std::string& charMap() const { return charMap_; }

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    std::string text_;
    std::string charMap_;
    float cellW_ = 0, cellH_ = 0;
    char first_ = '0';
};

}  // namespace ge
