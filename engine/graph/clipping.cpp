/*
 * Brackets a node's children between a clipBegin and a clipEnd command that share one clip id, and
 * answers hit tests against the same disc. Drawing and touch both go by centre_, radius_ and
 * inverted_, so what blocks a touch matches what is shown.
 */
#include "engine/graph/clipping.h"

#include "engine/input/input.h"
#include "engine/render/draw_list.h"

namespace ge {
namespace {
int g_nextClipId = 0;
}

ClipNode::ClipNode() : clipId_(++g_nextClipId) {}

ClipNode* ClipNode::create() { return make<ClipNode>(); }

void ClipNode::setStencilDisc(Pt2 centre, float radius) {
    centre_ = centre;
    radius_ = radius > 0 ? radius : 0;
}

bool ClipNode::holeContains(Pt2 world) const {
    // Without this a zero radius would still contain its own centre, where the distance is 0.
    if (radius_ <= 0) return false;
    return toLocal(world).distance(centre_) <= radius_;
}

bool ClipNode::contentShowsAt(Pt2 world) const { return holeContains(world) != inverted_; }

TouchHook* ClipNode::blockTouchesOnContent() {
    // cleanup() clears the hook's owner while blocker_ still holds it, so the owner check makes a
    // later call build a new hook.
    if (blocker_ && blocker_->owner() == this) return blocker_.get();
    blocker_ = TouchHook::create();
    blocker_->swallow = true;
    // The hook belongs to this node, and dispatch skips hooks whose owner is gone.
    blocker_->onBegan = [this](const Touch& t) { return contentShowsAt(t.location); };
    addTouchHook(blocker_.get());
    return blocker_.get();
}

void ClipNode::draw(DrawList& out, const Affine2& world, std::uint8_t, Rgb8) const {
    DrawCommand c;
    c.kind = DrawCommand::Kind::clipBegin;
    c.source = this;
    c.transform = world;
    c.rect = {centre_.x, centre_.y, radius_, radius_};
    c.inverted = inverted_;
    c.discStencil = true;
    c.clipId = clipId_;
    out.push(std::move(c));
}

void ClipNode::drawAfterChildren(DrawList& out, const Affine2& world) const {
    DrawCommand c;
    c.kind = DrawCommand::Kind::clipEnd;
    c.source = this;
    c.transform = world;
    c.inverted = inverted_;
    c.clipId = clipId_;
    out.push(std::move(c));
}

}  // namespace ge
