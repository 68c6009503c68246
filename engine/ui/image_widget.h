#pragma once
// ImageWidget: a picture file or sheet frame shown over the widget's rectangle. With
// fit-to-picture on (the default) the size follows the picture; with it off the picture
// is stretched over whatever size the widget is given. Touch off by default.

#include <string>

#include "engine/graph/picture.h"
#include "engine/ui/widget.h"

namespace ge {

class ImageWidget : public Widget {
public:
    ImageWidget();
    /// An image owned by the frame's release pool, fitted to its picture.
    static ImageWidget* create(const std::string& picture = "",
                               PictureSource source = PictureSource::file);

    /// Shows a picture ("" clears it); a missing one shows nothing and has size (0, 0).
    void setPicture(const std::string& picture, PictureSource source = PictureSource::file);
    /// The picture's name as given, and where it comes from.
    const std::string& pictureName() const { return picture_->pictureName(); }
    PictureSource pictureSource() const { return source_; }
    /// The picture's own size (a frame's original size).
    Extent pictureSize() const { return picture_->size(); }

    /// When on, the size follows the picture (now and on every later change).
    void setFitToPicture(bool on);
    bool fitsToPicture() const { return fit_; }

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    Shared<Picture> picture_;
    PictureSource source_ = PictureSource::file;
    bool fit_ = true;
};

}  // namespace ge
