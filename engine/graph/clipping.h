#pragma once
// ClipNode: draws its children through a stencil. The stencil is a disc in the node's
// space; normally the children show only inside it, and an inverted clip shows them
// everywhere except inside it (a hole, as in a spotlight over a dimmed screen).
//
// Drawing emits clipBegin from draw() and clipEnd after the children, so children with a
// negative z (drawn before the node itself) fall outside the clipped group: give the
// content z >= 0.
//
// Headless there is nothing to mask; the stencil still answers hit tests, and
// blockTouchesOnContent() makes the clip act on touches as it looks.

#include <cstdint>

#include "engine/graph/element.h"

namespace ge {

class ClipNode : public Element {
public:
    ClipNode();
    static ClipNode* create();

    /// The stencil disc, in node space; a radius <= 0 leaves an empty stencil.
    void setStencilDisc(Pt2 centre, float radius);
    Pt2 stencilCentre() const { return centre_; }
    float stencilRadius() const { return radius_; }

    /// Inverted: the content draws everywhere except where the stencil is.
    void setInverted(bool on) { inverted_ = on; }
    bool isInverted() const { return inverted_; }

    /// Pairs this node's clipBegin with its clipEnd in a draw list.
    int clipId() const { return clipId_; }

    /// A world point lies inside the stencil disc (the hole of an inverted clip).
    bool holeContains(Pt2 world) const;
    /// The content shows at a world point: outside the disc when inverted, inside otherwise.
    bool contentShowsAt(Pt2 world) const;

    /// Adds (once) a swallowing touch hook that claims touches where the content shows,
    /// so those never reach anything behind; touches elsewhere (through the hole of an
    /// inverted clip) pass on. Clean-up drops the hook like any other; call again after.
    TouchHook* blockTouchesOnContent();

    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;
    void drawAfterChildren(DrawList& out, const Affine2& world) const override;

private:
    Pt2 centre_;
    float radius_ = 0;
    bool inverted_ = false;
    int clipId_;
    Shared<TouchHook> blocker_;
};

}  // namespace ge
