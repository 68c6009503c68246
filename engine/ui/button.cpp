/*
 * Keeps one picture for each look and picks between them at every draw, so a change of state needs
 * no extra call. The constructor puts an empty picture in all three, which lets size, name and
 * emptiness be asked before anything is set. Only the normal picture goes on to fit(), while the
 * title is a separate label painted after the chosen picture with the same tint.
 */
#include "engine/ui/button.h"

#include "engine/ui/ui_paint.h"

namespace ge {

Button::Button() : normal_(Picture::create()), pressed_(Picture::create()), disabled_(Picture::create()) {
    setTouchEnabled(true);
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, PictureSource source) {
    auto* b = make<Button>();
    b->setPictures(normal, pressed, disabled, source);
    return b;
}

void Button::setPictures(const std::string& normal, const std::string& pressed,
                         const std::string& disabled, PictureSource source) {
    setNormalPicture(normal, source);
    setPressedPicture(pressed, source);
    setDisabledPicture(disabled, source);
}

void Button::setNormalPicture(const std::string& picture, PictureSource source) {
    normal_ = ui_paint::picture(picture, source);
    fit();
}

void Button::setPressedPicture(const std::string& picture, PictureSource source) {
    pressed_ = ui_paint::picture(picture, source);
}

void Button::setDisabledPicture(const std::string& picture, PictureSource source) {
    disabled_ = ui_paint::picture(picture, source);
}

// Switching it off leaves the present size in place.
void Button::setFitToPicture(bool on) {
    fit_ = on;
    fit();
}

void Button::fit() {
    if (fit_) setSize(normal_->size());
}

// A disabled button without a disabled picture shows the normal look even while isPressed() holds.
const Picture& Button::shownPicture() const {
    if (!isEnabled() && !disabled_->isEmpty()) return *disabled_;
    if (isEnabled() && isPressed() && !pressed_->isEmpty()) return *pressed_;
    return *normal_;
}

void Button::setTitle(const std::string& text, float fontSize, const std::string& fontFile) {
    if (text.empty()) {
        title_.reset();
        return;
    }
    title_ = TextLabel::create(text, fontSize, fontFile);
}

const std::string& Button::title() const {
    static const std::string none;
    return title_ ? title_->text() : none;
}

void Button::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    Rgb8 t = tint(colour);
    ui_paint::drawStretched(&shownPicture(), size(), this, out, world, opacity, t);
    if (title_) {
        Extent ts = title_->size();
        // Shifts the title in the button's own space: a 60 x 20 title on a 100 x 40 button moves
        // by (20, 10). A larger title gets negative offsets and overhangs equally.
        Affine2 centre{1, 0, 0, 1, (size().w - ts.w) / 2, (size().h - ts.h) / 2};
        ui_paint::drawAs(*title_, this, out, world * centre, opacity, t);
    }
}

}  // namespace ge
