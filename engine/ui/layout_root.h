#pragma once
// LayoutRoot: the root panel of a loaded layout file. It owns that file's named
// animations (see layout_animations.h); a nested layout inside a layout is a LayoutRoot
// of its own, so its animations keep its own file name and are played on it.

#include <functional>
#include <string>

#include "engine/ui/layout_animations.h"
#include "engine/ui/panel.h"

namespace ge {

class LayoutRoot : public Panel {
public:
    /// An empty root named after `file`; Layout fills it.
    explicit LayoutRoot(std::string file);
    /// An empty root for `file` (what a missing or malformed file gives).
    static LayoutRoot* create(const std::string& file);

    /// The layout file this root was loaded from.
    const std::string& file() const { return animations_.layoutFile(); }
    /// False when the file was missing or malformed (the root is then empty).
    bool isLoaded() const { return loaded_; }
    void setLoaded(bool on) { loaded_ = on; }

    LayoutAnimations& animations() { return animations_; }
    const LayoutAnimations& animations() const { return animations_; }

    /// Plays a named animation of this layout; see LayoutAnimations::play.
    void playAnimation(const std::string& name, std::function<void()> onEnd = {});
    void stopAnimation(const std::string& name);
    bool isAnimationPlaying(const std::string& name) const;
    bool hasAnimation(const std::string& name) const;

    /// The first layout below this one (depth-first) loaded from `file`, or null.
    LayoutRoot* findLayout(const std::string& file) const;

    /// Clean-up also stops the animations (no callbacks).
    void cleanup() override;

private:
    LayoutAnimations animations_;
    bool loaded_ = false;
};

}  // namespace ge
