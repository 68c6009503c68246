/*
 * Flips a flag when a touch ends and paints the box, then the mark above it if the flag is set.
 * Both pictures are empty until set and are stretched over the same rectangle, so a mark needs the
 * box's proportions to keep its shape.
 */
#include "engine/ui/check_box.h"

#include "engine/ui/ui_paint.h"

namespace ge {

CheckBox::CheckBox() : box_(Picture::create()), mark_(Picture::create()) { setTouchEnabled(true); }

CheckBox* CheckBox::create(const std::string& box, const std::string& mark, PictureSource source) {
    auto* c = make<CheckBox>();
    c->setPictures(box, mark, source);
    return c;
}

void CheckBox::setPictures(const std::string& box, const std::string& mark, PictureSource source) {
    setBoxPicture(box, source);
    setMarkPicture(mark, source);
}

void CheckBox::setBoxPicture(const std::string& picture, PictureSource source) {
    box_ = ui_paint::picture(picture, source);
    if (fit_) setSize(box_->size());
}

void CheckBox::setMarkPicture(const std::string& picture, PictureSource source) {
    mark_ = ui_paint::picture(picture, source);
}

void CheckBox::setFitToPicture(bool on) {
    fit_ = on;
    if (fit_) setSize(box_->size());
}

// Other phases leave the selection alone, so a touch that finishes in another way changes nothing.
void CheckBox::onTouch(TouchPhase phase) {
    if (phase == TouchPhase::ended) selected_ = !selected_;
}

void CheckBox::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    Rgb8 t = tint(colour);
    ui_paint::drawStretched(box_.get(), size(), this, out, world, opacity, t);
    if (selected_) ui_paint::drawStretched(mark_.get(), size(), this, out, world, opacity, t);
}

}  // namespace ge
