// GameUI: the bonus run after a win.
//
// The target is reached (check_target) -> shoot_all_balls: with n bubbles in the queue,
// the launcher lights up and the layer runs n x (0.2 s, shoot_allBall), then
// has_shoot_all_balls, which starts another run when bubbles were added meanwhile and
// otherwise shows 0 on the counter and puts the light out. A bubble added after that (the
// last flights of an add-three bubble the winning shot popped) starts a run of its own.
//
// A bonus bubble is no shot: it is fired from the launcher as one (the queue display and
// the counter follow), leaves the queue at once and, on the next frame, before its own
// flight could move it, goes to the physics world of the pots (dropBall_last), where it
// falls and scores. The turn loop never sees it in flight, so no landing and no after-shot
// sequence follows it.

#include "board/bubble.h"
#include "engine/motion/action.h"
#include "engine/rig/rig_library.h"
#include "game/game_ui.h"

namespace {
constexpr double kBonusStep = 0.2;
constexpr const char* kLightName = "shoot_light";
constexpr const char* kLightArmature = "kuangbaomoshi_fasheqi_jieshu";
constexpr const char* kLightFile =
    "Ani2018/kuangbaomoshi_fasheqi_jieshu/kuangbaomoshi_fasheqi_jieshu.ExportJson";
constexpr float kLightScale = 1.5f;
}  // namespace

void GameUI::shoot_all_balls() {
    trace("shoot_all_balls");
    m_bonus_running = true;
    const int n = static_cast<int>(m_shoot_vt.size());
    if (n >= 1) shoot_allBall_light();

    auto step = [this](ge::Element* node) { shoot_allBall(node); };
    auto done = [this](ge::Element* node) { has_shoot_all_balls(node); };
    if (n == 0) {
        runAction(ge::callWith(done));
        return;
    }
    runAction(ge::sequence({ge::repeat(ge::sequence({ge::delay(kBonusStep), ge::callWith(step)}), n),
                            ge::callWith(done)}));
}

void GameUI::shoot_allBall_light() {
    // A second run keeps the light that is already on.
    if (childByName(kLightName)) return;
    ge::RigLibrary::get().load(kLightFile);
    ge::Rig* light = ge::Rig::create(kLightArmature);
    addChild(light, 1, kLightName);
    light->setScale(kLightScale);
    light->setPosition(m_width * 0.5f, m_height * 0.328125f);
    light->playIndex(0);
}

void GameUI::shoot_allBall(ge::Element* node) {
    (void)node;
    if (m_shoot_vt.empty()) return;
    trace("shoot_allBall");
    ge::Shared<Bubble> bubble = m_shoot_vt.front();
    shootBubble();
    m_bonus_vt.push_back(bubble);
    bubble->runAction(ge::callWith([this](ge::Element* ball) { dropBall_last(ball); }));
    if (!m_shoot_vt.empty() && m_shoot_vt.front() == bubble) m_shoot_vt.erase(m_shoot_vt.begin());
    // The bubble has left the queue: nothing of the turn loop follows it as a shot (the
    // next front bubble, still waiting in the launcher, would be tested as flying).
    m_shooting = false;
}

void GameUI::has_shoot_all_balls(ge::Element* node) {
    (void)node;
    trace("has_shoot_all_balls");
    if (!m_shoot_vt.empty()) {
        shoot_all_balls();
        return;
    }
    m_bonus_running = false;
    Change_shoot_num(0);
    if (childByName(kLightName)) removeChildByName(kLightName);
}

// ---- into the pots --------------------------------------------------------------------

// The bubble leaves its flight (it is taken off the layer and put back one z-order up at
// the same screen point) and falls through the pots' world with its upward throw.
void GameUI::dropBall_last(ge::Element* node) {
    auto* bubble = dynamic_cast<Bubble*>(node);
    if (!bubble || !m_box2d) return;
    ge::Shared<Bubble> keep(bubble);
    bubble->stop_shoot();
    bubble->unscheduleUpdate();
    const int z = bubble->localZ() + 1;
    ge::Pt2 at = bubble->position();
    if (ge::Element* from = bubble->parent()) {
        at = toLocal(from->toWorld(at));
        bubble->removeFromParent(false);
    }
    bubble->setPosition(at);
    bubble->setVisible(true);
    addChild(bubble, z);
    m_box2d->ball_last_dowm(bubble, bubble->m_type);
}
