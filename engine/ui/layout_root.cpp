/*
 * Ties a widget tree to its timelines: playback calls go to animations_, which has this root as
 * owner, and clean-up drops running timelines before the panel cleans up.
 */
#include "engine/ui/layout_root.h"

namespace ge {

LayoutRoot::LayoutRoot(std::string file) : animations_(this, std::move(file)) {}

LayoutRoot* LayoutRoot::create(const std::string& file) { return make<LayoutRoot>(file); }

void LayoutRoot::playAnimation(const std::string& name, std::function<void()> onEnd) {
    animations_.play(name, std::move(onEnd));
}

void LayoutRoot::stopAnimation(const std::string& name) { animations_.stop(name); }

bool LayoutRoot::isAnimationPlaying(const std::string& name) const { return animations_.isPlaying(name); }

bool LayoutRoot::hasAnimation(const std::string& name) const { return animations_.has(name); }

namespace {
// Searches depth first in child order, so a match deep inside an early child wins over a later
// direct child. The starting element itself is not tested; null means no match.
LayoutRoot* findLayoutBelow(const Element* e, const std::string& file) {
    for (const auto& c : e->children()) {
        if (auto* r = dynamic_cast<LayoutRoot*>(c.get()); r && r->file() == file) return r;
        if (LayoutRoot* r = findLayoutBelow(c.get(), file)) return r;
    }
    return nullptr;
}
}  // namespace

LayoutRoot* LayoutRoot::findLayout(const std::string& file) const { return findLayoutBelow(this, file); }

void LayoutRoot::cleanup() {
    animations_.stopAll();
    Panel::cleanup();
}

}  // namespace ge
