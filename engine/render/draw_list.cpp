/*
 * Flattens an element tree into draw commands in one recursive walk, handing each element's world
 * transform, opacity and colour down to its children; `out` is appended to, not cleared.
 */
#include "engine/render/draw_list.h"

#include "engine/graph/element.h"

namespace ge {
namespace {
void visit(const Element* e, const Affine2& parentWorld, std::uint8_t parentOpacity,
           Rgb8 parentColour, bool parentCascadesOpacity, bool parentCascadesColour,
           DrawList& out) {
    // An opacity of 0 does not end the walk: children that take no opacity from their parent may
    // still show.
    if (!e->isVisible()) return;
    Affine2 world = parentWorld * e->localTransform();
    std::uint8_t opacity = e->opacity();
    // Rounds down: 128 under 128 gives 16384 / 255 = 64.
    if (parentCascadesOpacity) opacity = static_cast<std::uint8_t>(opacity * parentOpacity / 255);
    Rgb8 colour = e->colour();
    if (parentCascadesColour) {
        colour = {static_cast<std::uint8_t>(colour.r * parentColour.r / 255),
                  static_cast<std::uint8_t>(colour.g * parentColour.g / 255),
                  static_cast<std::uint8_t>(colour.b * parentColour.b / 255)};
    }
    const auto& kids = e->children();
    std::size_t i = 0;
    // Stops at the first child whose z is not negative, so the children must be sorted by z; a
    // negative one further on would be drawn over the element.
    for (; i < kids.size() && kids[i]->localZ() < 0; ++i)
        visit(kids[i].get(), world, opacity, colour, e->cascadesOpacity(), e->cascadesColour(), out);
    e->draw(out, world, opacity, colour);
    for (; i < kids.size(); ++i)
        visit(kids[i].get(), world, opacity, colour, e->cascadesOpacity(), e->cascadesColour(), out);
    e->drawAfterChildren(out, world);
}
}  // namespace

void collectDrawing(const Element* root, DrawList& out) {
    if (!root) return;
    Affine2 parent;
    const Element* p = root->parent();
    if (p) parent = p->worldTransform();
    // With both flags false the root keeps its own opacity and colour, whatever its parent has.
    visit(root, parent, 255, colours::white, false, false, out);
}

}  // namespace ge
