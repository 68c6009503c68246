/*
 * Drives one curtain through two separate paths and keeps the table of screen builders it switches
 * with. Closing runs from loadScene through onOut to onOutCallback, and it is a timed action, not
 * the end of "outAni", that makes the switch. Opening runs from delayOnIn through onIn to
 * onInCallback, and there the end of "inAni" removes the curtain. The delayed calls hold weak
 * references, so they do nothing once the curtain is gone.
 */
#include "app/cloud_load_ui.h"

#include <map>

#include "app/scene_manager.h"
#include "engine/app/app.h"
#include "engine/input/input.h"
#include "engine/motion/action.h"
#include "engine/ui/layout.h"
#include "progress/data_manager.h"

namespace {
// The table is created on first use, so screens can register from static initialisers in other
// files whatever order those run in.
std::map<int, CloudLoadUI::Builder>& builders() {
    static std::map<int, CloudLoadUI::Builder> b;
    return b;
}
}  // namespace

CloudLoadUI::CloudLoadUI() : ge::ColourLayer(ge::Rgba8{0, 0, 0, 0}) {
    auto* shade = ge::ColourLayer::create({0, 0, 0, 65});
    shade->setScale(4);
    addChild(shade);
    auto* blocker = ge::TouchHook::create();
    blocker->swallow = true;
    blocker->onBegan = [](const ge::Touch&) { return true; };
    addTouchHook(blocker);
    m_layout = ge::Layout::load(kLayout);
    SceneManager::adjustLayoutPostion1(m_layout);
    SceneManager::fitToScreen(m_layout);
    addChild(m_layout);
}

CloudLoadUI* CloudLoadUI::create() { return ge::make<CloudLoadUI>(); }

CloudLoadUI* CloudLoadUI::onScreen(ge::Element* screen) {
    if (!screen) return nullptr;
    if (auto* existing = screen->childByTagAs<CloudLoadUI>(kTag)) return existing;
    auto* curtain = create();
    screen->addChild(curtain, kZOrder, kTag);
    return curtain;
}

void CloudLoadUI::registerScene(int sceneId, Builder builder) { builders()[sceneId] = std::move(builder); }

ge::Stage* CloudLoadUI::buildScene(int sceneId, const SceneArgs& args) {
    auto it = builders().find(sceneId);
    // An unknown identifier and an empty builder are treated alike: both give null.
    if (it == builders().end() || !it->second) return nullptr;
    return it->second(args);
}

void CloudLoadUI::loadScene(int sceneId, int level, int value, bool flag1, bool flag2, bool flag3) {
    m_sceneId = sceneId;
    m_args = {level, value, flag1, flag2, flag3};
    onOut();
}

void CloudLoadUI::onOut() {
    m_done = false;
    // A reused curtain may still have a delayed opening or an earlier switch waiting; dropping
    // them leaves one pending switch.
    stopAllActions();
    runAction(ge::sequence({ge::delay(kSwitchDelay), ge::call([w = ge::Weak<CloudLoadUI>(this)] {
                                if (CloudLoadUI* c = w.get()) c->onOutCallback();
                            })}));
    m_layout->playAnimation("outAni");
}

void CloudLoadUI::onOutCallback() {
    // The curtain leaves with the old screen: keep it and its arguments for this call.
    ge::Shared<CloudLoadUI> hold(this);
    int sceneId = m_sceneId;
    SceneArgs args = m_args;
    removeFromParent();
    m_done = true;
    ge::Stage* next = buildScene(sceneId, args);
    // Without a new screen the curtain is already gone, so the old screen stays, uncovered, and
    // nothing is saved.
    if (!next) return;
    DataManager::getInstance()->saveDB();
    ge::App::get().replaceStage(next);
}

void CloudLoadUI::delayOnIn(float seconds) {
    // A fresh curtain on a new screen stands closed until it opens: the opening's first
    // state at once, so that the new screen does not show before the clouds part.
    if (const ge::Timeline* opening = m_layout->animations().find("inAni"))
        m_layout->animations().apply(*opening, 0);
    runAction(ge::sequence({ge::delay(seconds), ge::call([w = ge::Weak<CloudLoadUI>(this)] {
                                if (CloudLoadUI* c = w.get()) c->onIn();
                            })}));
}

void CloudLoadUI::onIn() {
    m_done = false;
    m_layout->playAnimation("inAni", [w = ge::Weak<CloudLoadUI>(this)] {
        if (CloudLoadUI* c = w.get()) c->onInCallback();
    });
}

void CloudLoadUI::onInCallback() {
    // Removal may release the last owner, so this reference keeps the object alive until the
    // method returns.
    ge::Shared<CloudLoadUI> hold(this);
    m_done = true;
    removeFromParent();
}
