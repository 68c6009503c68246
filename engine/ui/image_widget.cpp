/*
 * Paints one picture, empty until set, over the widget's rectangle; setting it or switching
 * fitting on copies the picture's size to the widget.
 */
#include "engine/ui/image_widget.h"

#include "engine/ui/ui_paint.h"

namespace ge {

ImageWidget::ImageWidget() : picture_(Picture::create()) {}

ImageWidget* ImageWidget::create(const std::string& picture, PictureSource source) {
    auto* w = make<ImageWidget>();
    w->setPicture(picture, source);
    return w;
}

void ImageWidget::setPicture(const std::string& picture, PictureSource source) {
    picture_ = ui_paint::picture(picture, source);
    source_ = source;
    if (fit_) setSize(picture_->size());
}

// Switching it off keeps the last size, and the next picture is stretched to that.
void ImageWidget::setFitToPicture(bool on) {
    fit_ = on;
    if (fit_) setSize(picture_->size());
}

void ImageWidget::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    ui_paint::drawStretched(picture_.get(), size(), this, out, world, opacity, tint(colour));
}

}  // namespace ge
