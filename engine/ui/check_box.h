#pragma once
// CheckBox: a box picture with a mark picture drawn over it while selected. Touch is on
// from the start; a touch released inside toggles the selection before the callback
// hears `ended`. The size follows the box picture unless fit-to-picture is off.

#include <string>

#include "engine/graph/picture.h"
#include "engine/ui/widget.h"

namespace ge {

class CheckBox : public Widget {
public:
    CheckBox();
    /// A check box owned by the frame's release pool, not selected.
    static CheckBox* create(const std::string& box = "", const std::string& mark = "",
                            PictureSource source = PictureSource::file);

    /// Sets the pictures; the box also sets the size while fitting.
    void setPictures(const std::string& box, const std::string& mark,
                     PictureSource source = PictureSource::file);
    void setBoxPicture(const std::string& picture, PictureSource source = PictureSource::file);
    void setMarkPicture(const std::string& picture, PictureSource source = PictureSource::file);
    /// Names of the pictures as given.
    const std::string& boxPicture() const { return box_->pictureName(); }
    const std::string& markPicture() const { return mark_->pictureName(); }

    /// The mark shows while selected.
    void setSelected(bool on) { selected_ = on; }
    bool isSelected() const { return selected_; }

    /// When on, the size follows the box picture.
    void setFitToPicture(bool on);
    bool fitsToPicture() const { return fit_; }

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

protected:
    void onTouch(TouchPhase phase) override;

private:
    Shared<Picture> box_;
    Shared<Picture> mark_;
    bool selected_ = false;
    bool fit_ = true;
};

}  // namespace ge
