/*
 * Keeps a list of discs in node space and emits them in the order added, leaving their placement
 * to the world transform.
 */
#include "engine/graph/shapes.h"

#include <algorithm>

#include "engine/render/draw_list.h"

namespace ge {

Shapes::Shapes() = default;

Shapes* Shapes::create() { return make<Shapes>(); }

void Shapes::addDisc(Pt2 centre, float radius, Rgba8 colour, int segments) {
    // Written as a negation so that a NaN radius is rejected too.
    if (!(radius > 0)) return;
    discs_.push_back({centre, radius, colour, std::max(3, segments)});
}

void Shapes::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    // Multiplies channels as fractions of 255, rounding down: 128 with 128 gives 64.
    auto tint = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); };
    for (const Disc& d : discs_) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::disc;
        c.source = this;
        c.transform = world;
        // For a disc the rectangle carries the centre and the radius twice, not a corner and a
        // size.
        c.rect = {d.centre.x, d.centre.y, d.radius, d.radius};
        c.colour = {tint(d.colour.r, colour.r), tint(d.colour.g, colour.g), tint(d.colour.b, colour.b),
                    tint(d.colour.a, opacity)};
        if (c.colour.a == 0) continue;
        out.push(std::move(c));
    }
}

}  // namespace ge
