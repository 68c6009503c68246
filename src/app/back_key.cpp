#include "app/back_key.h"

#include <algorithm>
#include <vector>

#include "app/cloud_load_ui.h"
#include "app/popup_window.h"
#include "engine/app/app.h"
#include "engine/graph/stage.h"

namespace {

// Pre-order walk in drawing order: a parent before its children, siblings by z and then
// by the order they were added. `windows` gets the windows on screen, the last one
// being the one drawn on top.
void collect(ge::Element* e, std::vector<ge::Shared<PopupWindow>>& windows, bool& switching) {
    if (!e->isVisible()) return;
    // A curtain closing towards another screen (it carries a target) ends this one; a
    // curtain that is only opening over the new screen does not count.
    if (auto* curtain = dynamic_cast<CloudLoadUI*>(e); curtain && curtain->sceneId() != 0)
        switching = true;
    if (auto* w = dynamic_cast<PopupWindow*>(e)) windows.emplace_back(w);
    std::vector<ge::Element*> children;
    for (const auto& c : e->children()) children.push_back(c.get());
    std::stable_sort(
        children.begin(), children.end(),
        [](const ge::Element* a, const ge::Element* b) { return a->localZ() < b->localZ(); });
    for (ge::Element* c : children) collect(c, windows, switching);
}

}  // namespace

bool back_key::toWindows() {
    ge::Stage* stage = ge::App::get().runningStage();
    if (!stage) return false;
    std::vector<ge::Shared<PopupWindow>> windows;
    bool switching = false;
    collect(stage, windows, switching);
    if (switching) return true;
    // The list holds every window, so one that closes (or frees another) while it
    // handles the key stays valid until the loop ends.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->isRunning() && (*it)->onBackKey()) return true;
    }
    return false;
}
