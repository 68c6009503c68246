/*
 * Changes a loaded layout's width in two passes. The first walks down from the root, shifting or
 * resizing widgets by their dock and noting each x shift in a Moves map. The second walks the
 * whole tree and adds those shifts to matching position keys.
 */
#include "engine/ui/layout_fit.h"

#include <cmath>
#include <map>

#include "engine/ui/image_widget.h"
#include "engine/ui/scroll_view.h"

namespace ge {
namespace {

using Moves = std::map<const Element*, float>;

void fitChildren(Element* node, float d, Moves& moved);

/// Grows a spanning widget by d, its left edge staying, and fits what it holds.
void span(Widget* w, float d, Moves& moved) {
    if (auto* image = dynamic_cast<ImageWidget*>(w)) image->setFitToPicture(false);
    const Extent old = w->size();
    // Clamping can make the real change smaller than d: width 50 with d = -80 gives 0, so the
    // children are fitted by -50.
    const float grown = std::max(0.0f, old.w + d);
    // x places the anchor, so it must follow the growth to hold the left edge: anchor 0.5, width
    // 200 to 260, moves x by 30.
    const float by = w->anchor().x * (grown - old.w);
    if (by != 0) {
        w->setX(w->x() + by);
        moved[w] += by;
    }
    if (auto* scroll = dynamic_cast<ScrollView*>(w)) {
        Panel* inner = scroll->innerContainer();
        const float innerBefore = inner->size().w;
        scroll->setSize({grown, old.h});
        // The content's measured change is passed on, since it may differ from the view's own.
        fitChildren(inner, inner->size().w - innerBefore, moved);
        return;
    }
    w->setSize({grown, old.h});
    fitChildren(w, grown - old.w, moved);
}

void fitChildren(Element* node, float d, Moves& moved) {
    if (d == 0) return;
    for (const Shared<Element>& child : node->children()) {
        auto* w = dynamic_cast<Widget*>(child.get());
        const Dock dock = w != nullptr ? w->dock() : Dock::centre;
        if (dock == Dock::span && w != nullptr) {
            span(w, d, moved);
            continue;
        }
        // Children that are not widgets count as centred; d = 60 moves them by 30.
        const float by = dock == Dock::left ? 0.0f : dock == Dock::right ? d : d / 2;
        if (by == 0) continue;
        child->setX(child->x() + by);
        moved[child.get()] += by;
    }
}

/// Moves the position keys of every layout at or below `node` that aim at a moved widget.
void shiftKeys(Element* node, const Moves& moved) {
    if (auto* root = dynamic_cast<LayoutRoot*>(node)) {
        for (const auto& [target, by] : moved) root->animations().shiftPositionKeys(target, by, 0);
    }
    for (const Shared<Element>& child : node->children()) shiftKeys(child.get(), moved);
}

}  // namespace

void fitLayoutWidth(LayoutRoot* root, float width) {
    if (root == nullptr || !std::isfinite(width) || width <= 0) return;
    const Extent written = root->size();
    if (written.w <= 0) return;
    const float d = width - written.w;
    if (d == 0) return;
    Moves moved;
    root->setSize({width, written.h});
    fitChildren(root, d, moved);
    shiftKeys(root, moved);
}

}  // namespace ge
