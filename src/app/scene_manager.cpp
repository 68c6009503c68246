/*
 * Shifts the elements of a loaded layout by their parent's anchor offset, fits a layout's width to
 * the screen and passes gold amounts to the level map. The layout helpers are static and keep no
 * state. The gold hook lives in the singleton, so deleting the instance drops it and the next one
 * starts without a hook.
 */
#include "app/scene_manager.h"

#include "engine/app/app.h"
#include "engine/graph/element.h"
#include "engine/graph/stage.h"
#include "engine/ui/layout_fit.h"

namespace {
SceneManager* g_instance = nullptr;
constexpr int kMapTag = 1010;
}  // namespace

SceneManager* SceneManager::getInstance() {
    if (!g_instance) g_instance = new SceneManager();
    return g_instance;
}

void SceneManager::deleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool SceneManager::isPanel(const ge::Element* node) {
    if (!node) return false;
    const std::string& n = node->name();
    return n.size() >= 5 && (n.compare(0, 5, "Panel") == 0 || n.compare(0, 5, "panel") == 0);
}

void SceneManager::adjustLayoutPostion(ge::Element* node) {
    if (!node) return;
    ge::Pt2 shift{node->anchor().x * node->size().w, node->anchor().y * node->size().h};
    for (const auto& child : node->children()) {
        // Each run adds the offset again, so a tree must pass through once. A 200 × 100 parent
        // anchored at (0.5, 0.5) moves its children by (100, 50).
        child->setPosition(child->position() + shift);
        adjustLayoutPostion(child.get());
    }
}

void SceneManager::adjustLayoutPostion1(ge::Element* node) {
    if (!node) return;
    ge::Pt2 shift;
    if (!isPanel(node)) shift = {node->anchor().x * node->size().w, node->anchor().y * node->size().h};
    for (const auto& child : node->children()) {
        if (!isPanel(child.get())) child->setPosition(child->position() + shift);
        adjustLayoutPostion1(child.get());
    }
}

void SceneManager::fitToScreen(ge::LayoutRoot* root) {
    ge::fitLayoutWidth(root, ge::App::get().visibleSize().w);
}

void SceneManager::showGoldFly(int gold) {
    ge::Stage* stage = ge::App::get().runningStage();
    if (!stage || !m_goldFly) return;
    if (ge::Element* map = stage->childByTag(kMapTag)) m_goldFly(map, gold);
}
