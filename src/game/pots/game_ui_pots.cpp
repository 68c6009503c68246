// GameUI: the falling bubbles, the physics world and the five pots.
//
// The world itself (bodies, contacts, catching, pot effects, hot phase) is GameBox2d,
// made in the constructor as `m_box2d`; it sees this layer only through PotsHost. What
// lives here is the layer's side of it:
//   initPots                 the two pot layers, then the world, its pegs and dividers
//   check_drop_into          catches of the frame            } every frame, before the
//   updateBoxSprite          one step while bodies fall      } playing steps
//   Unite_Fall_ball          m_fall_vt -> at most five bubbles a frame, deepest first
//   AfterUnite_Fall_ball     the drop check once a batch has fully started
//   showFallingCount         the falling counter on the front pot layer
//   pat_shake                the hot phase on or off
// and the PotsHost members that need more than one line.
//
// Ownership: a bubble waiting in m_fall_vt is held there; once started it is held by
// its GameBox2d record until it is caught, so a bubble is never without a counted
// handle while it is on screen.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/scene_manager.h"
#include "board/bubble.h"
#include "board/bubble_codes.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_root.h"
#include "game/game_ui.h"
#include "game/pots/game_box2d.h"

namespace {

/// Pot i's score anchor in the back pot layer sits at y = H x kAnchorHeight[i] + 40.
constexpr float kAnchorHeight[GameBox2d::kPotCount] = {0.12675f, 0.12275f, 0.11975f, 0.12275f,
                                                       0.12675f};
constexpr float kAnchorRaise = 40.0f;
/// Anchors and pot nodes stand above the pot art.
constexpr int kAnchorZ = 20;
/// A falling bubble's z-order in the level layer.
constexpr int kFallingZ = 2;

/// The row a waiting bubble falls by (deeper rows start first).
int fallRow(const ge::Shared<Bubble>& bubble) {
    return bubble ? static_cast<int>(bubble->get_m_pos().y) : 0;
}

/// Starts the idle loop of the layout loaded from `file` somewhere below `root`.
void playIdle(ge::LayoutRoot* root, const char* file, const char* idle) {
    ge::LayoutRoot* layout = root->file() == file ? root : root->findLayout(file);
    if (layout != nullptr) layout->playAnimation(idle);
}

}  // namespace

// =======================================================================================
// Building
// =======================================================================================

void GameUI::initPots() {
    initPotLayers();
    m_box2d->init_world();
    m_box2d->init_pat();
}

void GameUI::initPotLayers() {
    if (!m_potBefore || !m_potAfter) return;
    // The pot row is written for the 720-wide design; both layers draw it at the world's
    // scale, so that the pots fill this screen's width as the physics world does.
    const float scale = m_box2d ? m_box2d->potScale() : 1.0f;
    m_potBefore->setScale(scale);
    m_potAfter->setScale(scale);

    ge::LayoutRoot* front = ge::Layout::load("UI/ContainerBefore.json");
    SceneManager::adjustLayoutPostion(front);
    m_potBefore->addChild(front, 0, "ContainerBefore");
    if (ge::Element* panel = front->findDeep("Panel_drop_score")) panel->setVisible(true);
    if (ge::Element* hot = front->findDeep("Panel_drop_score_double")) hot->setVisible(false);

    ge::LayoutRoot* back = ge::Layout::load("UI/ContainerAfter.json");
    back->setPosition(0, 0);
    SceneManager::adjustLayoutPostion(back);
    m_potAfter->addChild(back, 0, "ContainerAfter");

    // The pot nodes go inside the layout but at the pot mouths of the level layer,
    // whatever the layout's own anchor and position: the splash is placed from there.
    m_pot_mouths.clear();
    m_pot_anchors.clear();
    for (int i = 0; i < GameBox2d::kPotCount; ++i) {
        ge::Element* mouth = ge::Element::create();
        const ge::Pt2 at = m_box2d ? m_box2d->potMouth(i) : GameBox2d::kPotMouths[i];
        mouth->setPosition(back->toLocal(toWorld(at)));
        back->addChild(mouth, kAnchorZ);
        m_pot_mouths.emplace_back(mouth);

        ge::Element* anchor = ge::Element::create();
        anchor->setPosition(GameBox2d::kPotMouths[i].x, m_height * kAnchorHeight[i] + kAnchorRaise);
        m_potAfter->addChild(anchor, kAnchorZ);
        m_pot_anchors.emplace_back(anchor);
    }

    // The pots glow in their idle loops until the hot phase switches them over.
    playIdle(back, "Layout/Orbhollow_pot_1.json", "daiji_1");
    playIdle(front, "Layout/Orbhollow_poton_1.json", "daiji");
}

// =======================================================================================
// Per frame
// =======================================================================================

void GameUI::check_drop_into() {
    m_box2d->check_drop_into();
}

void GameUI::updateBoxSprite(float dt) {
    m_box2d->updateBoxSprite(dt);
}

bool GameUI::hasFallingBodies() {
    return m_box2d && m_box2d->hasFallingBodies();
}

void GameUI::Unite_Fall_ball() {
    ++m_playing_frames;
    if (m_fall_vt.empty()) return;
    m_fall_merge = true;
    const std::size_t n = GameBox2d::takeDeepestFirst(m_fall_vt, fallRow);
    std::vector<GameBox2d::FallRequest> batch;
    batch.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ge::Shared<Bubble>& b = m_fall_vt[i];
        if (b) batch.push_back({b, b->m_type, fallRow(b)});
    }
    // The batch holds the started bubbles until their records in the world do.
    m_fall_vt.erase(m_fall_vt.begin(), m_fall_vt.begin() + static_cast<std::ptrdiff_t>(n));
    m_box2d->Unite_Fall_ball(batch);
}

void GameUI::AfterUnite_Fall_ball() {
    if (m_shooting || !m_fall_vt.empty() || !m_fall_merge) return;
    m_fall_merge = false;
    check_Drops();
    if (!m_target_done) sendBats();
}

void GameUI::showFallingCount() {
    m_box2d->Show_pot_score(static_cast<int>(m_box2d->fallingCount()));
}

// =======================================================================================
// Hot phase
// =======================================================================================

void GameUI::pat_shake(bool on) {
    m_box2d->pat_shake(on);
}

void GameUI::stopPotShake() {
    pat_shake(false);
}

// =======================================================================================
// PotsHost
// =======================================================================================

ge::Element* GameUI::potMouthNode(int pot) {
    if (pot < 0 || static_cast<std::size_t>(pot) >= m_pot_mouths.size()) return nullptr;
    return m_pot_mouths[static_cast<std::size_t>(pot)];
}

ge::Element* GameUI::potScoreNode(int pot) {
    if (pot < 0 || static_cast<std::size_t>(pot) >= m_pot_anchors.size()) return nullptr;
    return m_pot_anchors[static_cast<std::size_t>(pot)];
}

void GameUI::ball_down(ge::Element* node) {
    if (node == nullptr) return;
    ge::Shared<ge::Element> keep = node;
    if (auto* bubble = dynamic_cast<Bubble*>(node)) {
        if (bubble->m_type == ZOMBIE) {
            bubble->Clear_all_effect();
            bubble->change_pict("bingdu_diaoluo.png");
        }
        bubble->ball_down();
    }
    // Through the parent's whole transform, so that the wheel's turn is included.
    ge::Pt2 at = node->position();
    if (ge::Element* from = node->parent()) {
        at = toLocal(from->toWorld(at));
        node->removeFromParent(false);
    }
    node->setPosition(at);
    node->setVisible(true);
    addChild(node, kFallingZ);
}

void GameUI::fallenDie(ge::Element* node, bool animated) {
    if (node == nullptr) return;
    auto* bubble = dynamic_cast<Bubble*>(node);
    if (bubble == nullptr) {
        node->removeFromParent();
        return;
    }
    if (!animated) {
        bubble->Just_Die();
        return;
    }
    // die() leaves boss and animal cells to their own rules, which no longer know a
    // bubble that fell; such a bubble takes the plain death instead of staying behind.
    if (bubble->m_type == BOSS || bubble->m_type == ANIMAL || bubble->m_type == ROOF) {
        bubble->m_life = 0;
        bubble->Simple_Die();
    } else {
        bubble->die();
    }
}

void GameUI::queueBanner(int tag) {
    m_comb_tag_vt.push_back(tag);
}
