/*
 * Builds the screen-sized containers, which read the visible size from App once, in their
 * constructors. ColourLayer keeps its fill as the element's own colour and opacity, so a later
 * setColour() or setOpacity() changes the fill as well.
 */
#include "engine/graph/stage.h"

#include "engine/app/app.h"
#include "engine/render/draw_list.h"

namespace ge {

Stage::Stage() {
    setSize(App::get().visibleSize());
    setAnchor({0.5f, 0.5f});
    setAnchorPlacesPosition(false);
}

Stage* Stage::create() { return make<Stage>(); }

Layer::Layer() {
    setSize(App::get().visibleSize());
    setAnchor({0.5f, 0.5f});
    setAnchorPlacesPosition(false);
}

Layer* Layer::create() { return make<Layer>(); }

ColourLayer::ColourLayer(Rgba8 c) { setFill(c); }

ColourLayer* ColourLayer::create(Rgba8 c) { return make<ColourLayer>(c); }

void ColourLayer::setFill(Rgba8 c) {
    setColour({c.r, c.g, c.b});
    setOpacity(c.a);
}

void ColourLayer::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    if (opacity == 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::fill;
    c.source = this;
    c.transform = world;
    // Starts at the node origin, so the world transform alone places the rectangle.
    c.rect = {0, 0, size().w, size().h};
    c.colour = {colour.r, colour.g, colour.b, opacity};
    out.push(std::move(c));
}

}  // namespace ge
