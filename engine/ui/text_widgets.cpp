/*
 * Wraps three kinds of label as widgets. Each widget holds its label outside the child tree,
 * passes changes on to it and then copies the label's new size to itself, which layout and hit
 * tests rely on. Drawing goes through ui_paint::drawAs, which names the widget as the source and
 * passes the dimmed colour when the widget is not bright.
 */
#include "engine/ui/text_widgets.h"

#include "engine/ui/ui_paint.h"

namespace ge {

// ---- PlainText --------------------------------------------------------------------------

PlainText::PlainText() : label_(TextLabel::create("", 24)) {}

PlainText* PlainText::create(const std::string& text, float fontSize, const std::string& fontFile) {
    auto* w = make<PlainText>();
    // Replaces the empty label made by the constructor, so the size has to be copied here by hand.
    w->label_ = TextLabel::create(text, fontSize, fontFile);
    w->setSize(w->label_->size());
    return w;
}

void PlainText::setText(const std::string& text) {
    label_->setText(text);
    setSize(label_->size());
}

void PlainText::setFontSize(float size) {
    label_->setFontSize(size);
    setSize(label_->size());
}

void PlainText::setFont(const std::string& fontFile) {
    // A new label takes the place of the old one, whose text and font size are read first and
    // carried over. Other properties set on the old label would be lost.
    label_ = TextLabel::create(label_->text(), label_->fontSize(), fontFile);
    setSize(label_->size());
}

void PlainText::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    // No scaling is applied: the label draws at its own size from the widget's origin, which
    // matches because the setters copied that size.
    ui_paint::drawAs(*label_, this, out, world, opacity, tint(colour));
}

// ---- DigitText --------------------------------------------------------------------------

DigitText::DigitText() : label_(DigitLabel::create("", "", 0, 0, '0')) {}

DigitText* DigitText::create(const std::string& text, const std::string& charMap, float cellW,
                             float cellH, char first) {
    auto* w = make<DigitText>();
    // Sets the map on the label directly and leaves the sizing to setText, which measures once
    // with both map and text in place.
    w->label_->setCharMap(charMap, cellW, cellH, first);
    w->setText(text);
    return w;
}

void DigitText::setText(const std::string& text) {
    label_->setText(text);
    setSize(label_->size());
}

void DigitText::setCharMap(const std::string& charMap, float cellW, float cellH, char first) {
    label_->setCharMap(charMap, cellW, cellH, first);
    setSize(label_->size());
}

void DigitText::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    ui_paint::drawAs(*label_, this, out, world, opacity, tint(colour));
}

// ---- FontText ---------------------------------------------------------------------------

FontText::FontText() : label_(make<FontLabel>()) {}

FontText* FontText::create(const std::string& fontFile, const std::string& text) {
    auto* w = make<FontText>();
    w->setFont(fontFile);
    w->setText(text);
    return w;
}

void FontText::setText(const std::string& text) {
    label_->setText(text);
    setSize(label_->size());
}

void FontText::setFont(const std::string& fontFile) {
    if (fontFile.empty()) {  // no font: an empty label, without a lookup of ""
        // A copy, because text() returns a reference into the label that the next line lets go.
        std::string text = label_->text();
        label_ = make<FontLabel>();
        label_->setText(text);
    } else {
        label_->setFont(fontFile);
    }
    setSize(label_->size());
}

void FontText::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    ui_paint::drawAs(*label_, this, out, world, opacity, tint(colour));
}

}  // namespace ge
