#pragma once
// ProgressBar: a picture shown from its left edge up to `percent` of its width. Percent
// is kept in 0..100 (values outside are clamped, NaN reads as 0). The size follows the
// picture unless fit-to-picture is off, in which case the picture is stretched.

#include <string>

#include "engine/graph/picture.h"
#include "engine/ui/widget.h"

namespace ge {

class ProgressBar : public Widget {
public:
    ProgressBar();
    /// A full (100 %) bar owned by the frame's release pool, fitted to its picture.
    static ProgressBar* create(const std::string& picture = "",
                               PictureSource source = PictureSource::file);

    /// Shows a picture ("" clears it); the size follows while fitting.
    void setPicture(const std::string& picture, PictureSource source = PictureSource::file);
    const std::string& pictureName() const { return picture_->pictureName(); }

    /// Sets the shown part, clamped to 0..100.
    void setPercent(float percent);
    float percent() const { return percent_; }

    /// When on, the size follows the picture; when off the picture is stretched.
    void setFitToPicture(bool on);
    bool fitsToPicture() const { return fit_; }

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    Shared<Picture> picture_;
    PictureSource source_ = PictureSource::file;
    float percent_ = 100;
    bool fit_ = true;
};

}  // namespace ge
