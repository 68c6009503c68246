#pragma once
// Shapes: an element that draws solid discs given in its node space. Its content size
// stays whatever the caller sets (discs may reach outside it).

#include <cstdint>
#include <vector>

#include "engine/core/colour.h"
#include "engine/graph/element.h"

namespace ge {

class Shapes : public Element {
public:
    struct Disc {
        Pt2 centre;
        float radius = 0;
        Rgba8 colour;
        int segments = 100;  // how finely a renderer should build the outline
    };

    Shapes();
    static Shapes* create();

    /// Adds a solid disc; a radius <= 0 adds nothing. Segments are kept at 3 or more.
    void addDisc(Pt2 centre, float radius, Rgba8 colour, int segments = 100);
    /// Removes every shape.
    void clear() { discs_.clear(); }
    const std::vector<Disc>& discs() const { return discs_; }

    /// One disc command per disc, tinted by the element's colour and opacity.
    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    std::vector<Disc> discs_;
};

}  // namespace ge
