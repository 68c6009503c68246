/*
 * Draws a picture cut off at a percentage of its width. The source and destination rectangles
 * shrink by the same ratio, so the picture is cropped and not squeezed. While fitting, the bar
 * takes the picture's size; otherwise draw scales the result to the bar's own size.
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>

#include "engine/gfx/frames.h"
#include "engine/render/draw_list.h"
#include "engine/ui/ui_paint.h"

namespace ge {

ProgressBar::ProgressBar() : picture_(Picture::create()) {}

ProgressBar* ProgressBar::create(const std::string& picture, PictureSource source) {
    auto* b = make<ProgressBar>();
    b->setPicture(picture, source);
    return b;
}

void ProgressBar::setPicture(const std::string& picture, PictureSource source) {
    picture_ = ui_paint::picture(picture, source);
    source_ = source;
    if (fit_) setSize(picture_->size());
}

void ProgressBar::setFitToPicture(bool on) {
    fit_ = on;
    if (fit_) setSize(picture_->size());
}

void ProgressBar::setPercent(float p) {
    if (!(p >= 0)) p = 0;  // NaN included
    percent_ = std::min(p, 100.0f);
}

void ProgressBar::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    const Picture& pic = *picture_;
    Extent full = pic.size();
    if (pic.isEmpty() || full.w <= 0 || full.h <= 0 || opacity == 0 || percent_ <= 0) return;

    // Where the (possibly trimmed) source lands in the picture's own space, as Picture does it.
    Rect src = pic.sourceRect();
    Rect dest{0, 0, full.w, full.h};
    bool rotated = false;
    if (pic.isFrame()) {
        if (const Frame* f = FrameRegistry::get().find(pic.pictureName())) {
            rotated = f->rotated;
            float w = rotated ? f->rect.h : f->rect.w;
            float h = rotated ? f->rect.w : f->rect.h;
            // Centres the trimmed part in the original and adds its offset: original width 100,
            // trimmed width 60 and offset 5 give x = 20 + 5 = 25.
            dest = {(f->original.w - w) / 2 + f->offset.x, (f->original.h - h) / 2 + f->offset.y, w, h};
        }
    }
    // The cut is measured on the full width, empty margins included. With a full width of 100 and
    // dest from 25 to 85, 50 % cuts at 50 and keeps 25 / 60 of the source, while 20 % shows
    // nothing.
    float right = std::min(dest.maxX(), full.w * percent_ / 100.0f);
    if (right <= dest.x || dest.w <= 0) return;
    // Must be computed before dest.w is overwritten.
    float kept = (right - dest.x) / dest.w;
    dest.w = right - dest.x;
    // A turned frame keeps its shown x axis along the source's y axis (from the top).
    if (rotated)
        src.h *= kept;
    else
        src.w *= kept;

    Rgb8 t = tint(colour);
    DrawCommand c;
    c.kind = DrawCommand::Kind::image;
    c.source = this;
    c.transform = world * Affine2{size().w / full.w, 0, 0, size().h / full.h, 0, 0};
    c.texture = pic.texture();
    c.src = src;
    c.rect = dest;
    c.rotated = rotated;
    c.colour = {t.r, t.g, t.b, opacity};
    out.push(std::move(c));
}

}  // namespace ge
