#pragma once
// Panel: the layout container. Optionally filled with one colour and optionally clipping
// its children (drawing and hit tests). Touch off by default; a panel with touch on
// claims touches inside it like any widget, which shields what lies behind.
//
// The clip group opens in the panel's own draw, so children with a negative z (drawn
// before their parent) fall outside it when drawn; hit tests clip them all the same.

#include "engine/ui/widget.h"

namespace ge {

class Panel : public Widget {
public:
    Panel();
    /// An empty panel of size 0 owned by the frame's release pool.
    static Panel* create();

    /// Fills the panel's rectangle with `c` (its alpha is the fill's own opacity, under
    /// the panel's displayed opacity).
    void setFill(Rgba8 c);
    /// Back to no fill (a pure container).
    void clearFill() { hasFill_ = false; }
    bool hasFill() const { return hasFill_; }
    Rgba8 fill() const { return fill_; }

    /// Clips the children to the panel's rectangle in drawing and hit tests.
    void setClipping(bool on) { clip_ = on; }
    bool isClipping() const { return clip_; }
    bool clipsChildren() const override { return clip_; }

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;
    void drawAfterChildren(DrawList& out, const Affine2& world) const override;

private:
    Rgba8 fill_{0, 0, 0, 0};
    bool hasFill_ = false;
    bool clip_ = false;
    int clipId_;
};

}  // namespace ge
