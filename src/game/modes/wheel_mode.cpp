/*
 * Turns the bubble layer when a shot lands and removes the bubbles that the turn carries out of
 * the play box. ghost_rotary runs the turn as an action on the layer and keeps m_check_Hitwall
 * raised until it ends, and Check_hitWall lets the per-frame check through while the flag is up.
 * That check queues dead bubbles for erasing, hands bat bubbles to the bats and then has the host
 * search for bubbles left hanging. Bubble positions stay in layer space, so tests against the
 * screen go through the layer's rotation and position.
 */
#include "game/modes/wheel_mode.h"

#include <cmath>
#include <cstdlib>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "engine/rig/rig_library.h"
#include "game/game_ui.h"
#include "game/score/game_top_ui.h"

namespace {

constexpr const char* kGhostFile = "Ani2018/xiaojingling/xiaojingling.ExportJson";
constexpr const char* kGhost = "xiaojingling";
constexpr float kGhostScale = 1.1f;
constexpr int kGhostZ = 5;
/// The flying ghost is drawn over the top bar (z-order 6).
constexpr int kFlyingGhostZ = 7;
constexpr double kGhostFlight = 1.0;

constexpr int kTurnSound = 42;
constexpr int kGhostFlySound = 65;
/// Degrees of turn per pixel between the centre and the touched bubble.
constexpr float kTurnPerPixel = 0.1f;
/// Degrees per second of a turn.
constexpr float kTurnSpeed = 30.0f;

// The play box, in fractions of the visible height.
constexpr float kBoxTop = 0.90625f;
// For a visible height of 1280 the box runs from 480 up to 1160.
constexpr float kBoxBottom = 0.375f;

void playSound(int tag) {
    AudioManager::GetInstance()->playSoundByTag(tag);
}

}  // namespace

WheelMode::WheelMode(GameUI& ui) : m_ui(ui) {}

bool WheelMode::active() const {
    return m_ui.m_levelData.mode == MODE_WHEEL && m_ui.m_bubble_layer;
}

// ---- the ghost ----------------------------------------------------------------------

void WheelMode::init_ghost() {
    if (!active()) return;
    ge::RigLibrary::get().load(kGhostFile);
    m_ghost = ge::Rig::create(kGhost);
    m_ghost->setScale(kGhostScale);
    m_ghost->setPosition(0, 0);
    m_ghost->setName(kGhost);
    m_ui.m_bubble_layer->addChild(m_ghost, kGhostZ);
    // The ghost is the layer's child: its events only come while the level lives.
    m_ghost->setMovementHandler(
        [](ge::Rig* rig, ge::MovementEvent kind, const std::string& movement) {
            if (kind == ge::MovementEvent::complete && movement == "shouji") rig->play("daiji");
        });
    m_ghost->play("daiji");
}

void WheelMode::ghostHit() {
    // Quiet before init_ghost and after show_ghostFly has hidden the ghost. The movement plays
    // once, so that it completes and the handler from init_ghost can go back to idling.
    if (m_ghost && m_ghost->isVisible()) m_ghost->play("shouji", ge::RigLoop::once);
}

// ---- the turn -----------------------------------------------------------------------

float WheelMode::turnFor(float angle, ge::Pt2 hit) const {
    // At a width of 720 the threshold is about 65.5 pixels: a bubble 200 away gives 20 degrees, or
    // -20 for a positive angle, while one 60 away gives 0.
    const float d = hit.length();
    float s = d > m_ui.m_width / 11.0f ? d * kTurnPerPixel : 0.0f;
    if (angle > 0) s = -s;
    return s;
}

void WheelMode::ghost_rotary(float angle, ge::Pt2 hit) {
    if (!active()) return;
    playSound(kTurnSound);
    const float s = turnFor(angle, hit);
    ge::Element* layer = m_ui.m_bubble_layer.get();
    // Stops whatever runs on the layer, including an earlier turn with its closing call, so the
    // old call cannot lower the flag in the middle of the new turn.
    layer->stopAllActions();
    // Size over speed gives the duration: 20 degrees take about 0.67 s. The calls capture this, so
    // the mode has to outlive the layer's running actions.
    layer->runAction(ge::sequence(
        {ge::call([this] { m_check_Hitwall = true; }),
         ge::easeExponentialOut(ge::rotateBy(std::fabs(s) / kTurnSpeed, s)), ge::call([this] {
             m_check_Hitwall = false;
             keep_ghost_on();
         })}));
}

float WheelMode::angle() const {
    if (!m_ui.m_bubble_layer) return 0;
    // fmod keeps the sign of its input, hence the added circle: -90 becomes 270, and 725 becomes
    // 5.
    float a = std::fmod(m_ui.m_bubble_layer->rotation(), 360.0f);
    if (a < 0) a += 360.0f;
    return a;
}

// ---- the wall check -----------------------------------------------------------------

bool WheelMode::outOfBox(ge::Pt2 p) const {
    // Tests the bubble's edge with half a cell as radius, and touching the border already counts
    // as out. At 720 by 1280 a centre is inside for x between about 32.7 and 687.3 and y between
    // about 512.7 and 1127.3.
    const float w = m_ui.m_width;
    const float h = m_ui.m_height;
    const float r = w / 22.0f;
    return p.x - r <= 0 || p.x + r >= w || p.y + r >= kBoxTop * h || p.y - r <= kBoxBottom * h;
}

bool WheelMode::Check_hit_wall(ge::Pt2 layerPos) const {
    if (!m_ui.m_bubble_layer) return false;
    const ge::Element& layer = *m_ui.m_bubble_layer;
    // Rotation comes first and the layer's offset second; the other way round, the offset would be
    // swung about as well.
    return outOfBox(Algorithm::GetPosFromBackAngle(layerPos, layer.rotation()) + layer.position());
}

void WheelMode::keep_ghost_on() {
    if (!m_ui.m_bubble_layer) return;
    // The integer cast drops the fraction of the turn, so a picture can stand off upright by less
    // than one degree.
    const float upright = 360.0f - Algorithm::keep_in_360(static_cast<float>(
                                       static_cast<int>(m_ui.m_bubble_layer->rotation())));
    if (m_ghost) m_ghost->setRotation(upright);
    for (auto& [cell, bubble] : m_ui.m_bat_map) Always_vertical(*bubble);
    for (auto& [cell, bubble] : m_ui.m_bubble_map) Always_vertical(*bubble);
}

void WheelMode::Always_vertical(Bubble& bubble) const {
    if (!m_ui.m_bubble_layer) return;
    ge::Element* picture = bubble.childByName("Dragon");
    if (picture == nullptr) picture = bubble.childByName("chilun");
    // Bubbles with neither child simply turn with the layer.
    if (picture == nullptr) return;
    picture->setRotation(360.0f - Algorithm::keep_in_360(static_cast<float>(
                                      static_cast<int>(m_ui.m_bubble_layer->rotation()))));
}

void WheelMode::Check_hitWall() {
    if (m_check_Hitwall) Check_hitWalls();
}

void WheelMode::Check_hitWalls() {
    if (!active()) return;
    keep_ghost_on();

    bool died = false;
    // Bat bubbles are gathered here and erased after the loop, because erasing an entry during the
    // walk would invalidate the iterator in use.
    GameUI::BubbleList thrown;
    for (auto& [cell, bubble] : m_ui.m_bubble_map) {
        // The centre turns in place: whatever the turn, it stays where the level put it.
        if (bubble->m_type == HUB) continue;
        if (!Check_hit_wall(bubble->position())) continue;
        if (bubble->m_attach != ATTACH_BAT) {
            if (bubble->m_life == 0) continue;  // already on its way out
            bubble->die();
            bubble->m_life = 0;
            m_ui.queueErase(bubble);
            died = true;
        } else if (!bubble->m_bat_carried) {
            // Bubbles already carried by a bat were skipped by the test above, so none is handed
            // over twice.
            m_ui.m_batBall_vt.push_back(bubble);
            thrown.push_back(bubble);
        }
    }

    if (!thrown.empty()) {
        // The bats take their bubbles off the board at once; the cells go with them.
        for (const ge::Shared<Bubble>& b : thrown) {
            // Erases the entry just when the cell still holds this very bubble, not another one
            // that has its place.
            auto it = m_ui.m_bubble_map.find(GameUI::cellOf(*b));
            if (it != m_ui.m_bubble_map.end() && it->second == b) m_ui.EraseBubble(it);
        }
        if (!m_ui.m_target_done) {
            m_ui.check_Drops();
            m_ui.sendBats();
        }
    }
    if (died) {
        // The dead leave the board before the hang search, so that what hung on them
        // alone falls now, not at the next touch.
        m_ui.Check_m_erasr_vt();
        m_ui.check_Drops();
    }
    m_ui.Check_m_erasr_vt();
}

// ---- the win ------------------------------------------------------------------------

void WheelMode::Check_Ghost_is_gameover() {
    if (!active() || m_ui.m_target_done || m_ui.m_adding_ball) return;
    // The centre is one entry, so fewer than two means that nothing else is left; an empty board
    // passes too.
    if (m_ui.m_bubble_map.size() >= 2) return;
    // Set before check_target, so later frames stop at the first test and do not report the win
    // again.
    m_ui.m_target_done = true;
    m_ui.check_target();
}

void WheelMode::show_ghostFly() {
    if (!active() || m_ghost_flown) return;
    m_ghost_flown = true;
    playSound(kGhostFlySound);
    if (m_ghost) m_ghost->setVisible(false);

    ge::RigLibrary::get().load(kGhostFile);
    // A second rig under m_ui makes the flight, since a child of the layer would turn with it. It
    // starts at the layer's position, which is where the hidden ghost's (0, 0) lies.
    ge::Rig* flyer = ge::Rig::create(kGhost);
    flyer->setScale(kGhostScale);
    flyer->setPosition(m_ui.m_bubble_layer->position());
    m_ui.addChild(flyer, kFlyingGhostZ);
    flyer->play("shouji", ge::RigLoop::loop);
    ge::Pt2 icon = flyer->position();
    if (GameTopUI* bar = m_ui.topBar()) icon = m_ui.toLocal(bar->getModelPosition());
    flyer->runAction(ge::sequence({ge::moveTo(kGhostFlight, icon), ge::removeSelf()}));
}
