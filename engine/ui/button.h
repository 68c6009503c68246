#pragma once
// Button: a widget with pictures for its normal, pressed and disabled looks and an
// optional title text. Touch is on from the start. The pressed picture shows while a
// claimed touch is held inside; the disabled picture while the button is disabled. A
// look without its own picture falls back to the normal one.
//
// With fit-to-picture on (the default) the size follows the normal picture; the other
// pictures are stretched over the button's rectangle.

#include <string>

#include "engine/graph/labels.h"
#include "engine/graph/picture.h"
#include "engine/ui/widget.h"

namespace ge {

class Button : public Widget {
public:
    Button();
    /// A button owned by the frame's release pool, with its pictures ("" for none).
    static Button* create(const std::string& normal = "", const std::string& pressed = "",
                          const std::string& disabled = "",
                          PictureSource source = PictureSource::file);

    /// Sets all three pictures ("" leaves that look without a picture of its own).
    void setPictures(const std::string& normal, const std::string& pressed,
                     const std::string& disabled, PictureSource source = PictureSource::file);
    /// Sets one look's picture; the normal one also sets the size while fitting.
    void setNormalPicture(const std::string& picture, PictureSource source = PictureSource::file);
    void setPressedPicture(const std::string& picture, PictureSource source = PictureSource::file);
    void setDisabledPicture(const std::string& picture, PictureSource source = PictureSource::file);
    /// Names of the pictures as given ("" when a look has none).
    const std::string& normalPicture() const { return normal_->pictureName(); }
    const std::string& pressedPicture() const { return pressed_->pictureName(); }
    const std::string& disabledPicture() const { return disabled_->pictureName(); }
    /// The picture drawn now (follows the enabled and pressed state).
    const Picture& shownPicture() const;

    /// When on, the size follows the normal picture (now and on every later change).
    void setFitToPicture(bool on);
    bool fitsToPicture() const { return fit_; }

    /// Title text drawn centred over the button ("" removes it).
    void setTitle(const std::string& text, float fontSize = 24,
                  const std::string& fontFile = TextLabel::kDefaultFont);
    /// The title text ("" when there is none).
    const std::string& title() const;

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    void fit();

    Shared<Picture> normal_;
    Shared<Picture> pressed_;
    Shared<Picture> disabled_;
    Shared<TextLabel> title_;
    bool fit_ = true;
};

}  // namespace ge
