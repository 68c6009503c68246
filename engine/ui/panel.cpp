/*
 * Emits the draw commands of a container: draw opens the optional clip group and pushes the
 * optional colour fill, and drawAfterChildren closes the group under the same id. Both test the
 * same clip flag, so it must not change between the two calls.
 */
#include "engine/ui/panel.h"

#include "engine/render/draw_list.h"
#include "engine/ui/ui_paint.h"

namespace ge {

Panel::Panel() : clipId_(ui_paint::nextClipId()) { setAnchor({0, 0}); }

Panel* Panel::create() { return make<Panel>(); }

void Panel::setFill(Rgba8 c) {
    fill_ = c;
    hasFill_ = true;
}

void Panel::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    // The clip opens before the fill test so that every clipBegin has its clipEnd.
    if (clip_) ui_paint::clipBegin(this, clipId_, size(), out, world);
    if (!hasFill_ || opacity == 0 || fill_.a == 0) return;
    Rgb8 t = tint(colour);
    DrawCommand c;
    c.kind = DrawCommand::Kind::fill;
    c.source = this;
    c.transform = world;
    c.rect = {0, 0, size().w, size().h};
    // Integer products over 255 round down: a fill alpha of 128 at opacity 128 gives 16384 / 255 =
    // 64.
    c.colour = {static_cast<std::uint8_t>(fill_.r * t.r / 255), static_cast<std::uint8_t>(fill_.g * t.g / 255),
                static_cast<std::uint8_t>(fill_.b * t.b / 255),
                static_cast<std::uint8_t>(fill_.a * opacity / 255)};
    out.push(std::move(c));
}

void Panel::drawAfterChildren(DrawList& out, const Affine2& world) const {
    if (clip_) ui_paint::clipEnd(this, clipId_, out, world);
}

}  // namespace ge
