#pragma once
// The text widgets: plain text in a TrueType font, digit text from a character map and
// text in a bitmap font. Each draws like the label of the same kind (engine/graph/labels.h)
// and its size follows its text. Touch off by default.

#include <string>

#include "engine/graph/labels.h"
#include "engine/ui/widget.h"

namespace ge {

/// Plain text (TrueType font, drawn by the desktop renderer; measured headless like TextLabel).
class PlainText : public Widget {
public:
    PlainText();
    /// Plain text owned by the frame's release pool.
    static PlainText* create(const std::string& text = "", float fontSize = 24,
                             const std::string& fontFile = TextLabel::kDefaultFont);

    /// Changes the text; the size follows.
    void setText(const std::string& text);
    const std::string& text() const { return label_->text(); }
    /// Changes the font size or font file; the size follows.
    void setFontSize(float size);
    float fontSize() const { return label_->fontSize(); }
    void setFont(const std::string& fontFile);
    const std::string& fontFile() const { return label_->fontFile(); }

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    Shared<TextLabel> label_;
};

/// Text drawn from a character map: fixed cells of `cellW` x `cellH`, the first showing `first`.
class DigitText : public Widget {
public:
    DigitText();
    /// Digit text owned by the frame's release pool.
    static DigitText* create(const std::string& text, const std::string& charMap, float cellW,
                             float cellH, char first);

    /// Changes the text; the size follows (cell width per character).
    void setText(const std::string& text);
    const std::string& text() const { return label_->text(); }
    /// Changes the character map; the size follows.
    void setCharMap(const std::string& charMap, float cellW, float cellH, char first);
    const std::string& charMap() const { return label_->charMap(); }

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    Shared<DigitLabel> label_;
};

/// Text in a bitmap font file (".fnt"); a missing font shows nothing and has size (0, 0).
class FontText : public Widget {
public:
    FontText();
    /// Bitmap-font text owned by the frame's release pool.
    static FontText* create(const std::string& fontFile, const std::string& text = "");

    /// Changes the text; the size follows the glyphs.
    void setText(const std::string& text);
    const std::string& text() const { return label_->text(); }
    /// Changes the font file ("" for none); the size follows.
    void setFont(const std::string& fontFile);
    const std::string& fontFile() const { return label_->fontFile(); }

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    Shared<FontLabel> label_;
};

}  // namespace ge
