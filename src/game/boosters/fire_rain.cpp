// FireRain: the fire-rain magic at the start of a level.

#include "game/boosters/fire_rain.h"

#include <algorithm>
#include <cstdlib>

#include "audio/audio_manager.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "game/boosters/added_bubbles.h"
#include "game/boosters/item_shows.h"
#include "game/game_ui.h"

namespace {
constexpr int kMeteorSound = 52;
constexpr int kImpactSound = 53;
constexpr int kEffectZ = 10;
constexpr float kMeteorTurn = -30.0f;
// Start of the fall relative to the target: 360 to the right and 360 above, so the meteor comes
// down towards the left.
constexpr ge::Pt2 kMeteorFrom{360, 360};
constexpr int kFireRainShow = 2;
constexpr double kAfterStrikesStart = 1.0;
constexpr const char* kMeteorFile = "Ani2018/UI_liuxing_1_31_02/UI_liuxing_1_31_01.ExportJson";
constexpr const char* kMeteor = "UI_liuxing_1_31_01";

void playSound(int tag) {
    AudioManager::GetInstance()->playSoundByTag(tag, false);
}
}  // namespace

FireRain::FireRain(GameUI* level) : m_level(level) {
    setName(kName);
}

FireRain* FireRain::create(GameUI* level) {
    return ge::make<FireRain>(level);
}

// Looks at the type alone; life and being carried are tested by the callers that care.
bool FireRain::eligible(int type) {
    return isColourCode(type) || type == BLACK_HOLE || type == CLOUD || type == THREE_EYE;
}

// The meteor, the impact and the burning of one strike all ask here and get the same target,
// because the index moves on only in use_firerain. The pointer stays owned by m_fireRain_vt.
Bubble* FireRain::current() const {
    if (m_fireRain_index < 0 || m_fireRain_index >= static_cast<int>(m_fireRain_vt.size()))
        return nullptr;
    return m_fireRain_vt[static_cast<std::size_t>(m_fireRain_index)].get();
}

bool FireRain::use_Sparksrain() {
    GameUI& ui = *m_level;
    // False means that nothing was started or changed.
    if (!ui.m_pre_sparks) return false;
    // The shows may be absent. Each step tests for that, and the strikes still run after the same
    // delay.
    ItemShows* shows = ui.itemShows();
    GameUI* level = m_level;
    // The strikes go on by themselves while the rest of this chain scrolls the board.
    runAction(ge::sequence({ge::call([shows] {
                                if (shows) shows->LightIngAll_black(nullptr);
                            }),
                            ge::call([shows] {
                                if (shows) shows->show_magic_shcool_byTag(kFireRainShow);
                            }),
                            ge::delay(ItemShows::kSchoolShowTime),
                            ge::call([this] { use_FireRain(); }), ge::delay(kAfterStrikesStart),
                            ge::call([level] { level->check_poplayer(); }), ge::call([shows] {
                                if (shows) shows->LightIngAll_black_off(nullptr);
                            })}));
    return true;
}

void FireRain::use_FireRain() {
    check_FireRain_ball();
    std::vector<ge::Action*> strikes;
    // The chain is laid out in advance, 0.5 + 2.0 s per target, so three targets take 7.5 s. With
    // no target it holds just the final step, and the start order still goes on.
    for (std::size_t i = 0; i < m_fireRain_vt.size(); ++i) {
        strikes.push_back(ge::callWith([this](ge::Element* n) { use_firerainEffect(n); }));
        strikes.push_back(ge::delay(kMeteorFall));
        strikes.push_back(ge::callWith([this](ge::Element* n) { use_firerainEffect_bomb(n); }));
        strikes.push_back(ge::callWith([this](ge::Element* n) { use_firerain(n); }));
        strikes.push_back(ge::delay(kBetweenStrikes));
    }
    strikes.push_back(ge::callWith([this](ge::Element* n) { End_use_firerain(n); }));
    // A chain of its own: the show's chain goes on beside it.
    runAction(ge::sequence(strikes));
}

// Outside the wheel mode each pass of the outer loop searches upwards from a start row and adds at
// most one target, then jumps down for the next pass.
void FireRain::check_FireRain_ball() {
    GameUI& ui = *m_level;
    m_fireRain_vt.clear();
    m_fireRain_index = 0;
    if (ui.m_levelData.mode == MODE_WHEEL) {
        // Copied into a vector because a random pick needs access by position, which the map does
        // not give.
        std::vector<ge::Shared<Bubble>> board;
        for (const auto& [cell, bubble] : ui.m_bubble_map) board.push_back(bubble);
        for (int i = 0; i < kWheelTries && !board.empty(); ++i) {
            const ge::Shared<Bubble>& pick =
                board[static_cast<std::size_t>(lrand48()) % board.size()];
            if (eligible(pick->m_type)) {
                m_fireRain_vt.push_back(pick);
                return;
            }
        }
        // Reached when 100 picks met nothing eligible, or the board is empty. Every eligible
        // bubble then becomes a target, and there may be none.
        for (const ge::Shared<Bubble>& b : board)
            if (eligible(b->m_type)) m_fireRain_vt.push_back(b);
        return;
    }

    int r = m_fireRain_row;
    for (;;) {
        std::vector<ge::Shared<Bubble>> collected;
        bool deeper = false;  // the board reaches more than a pass below: one pass more
        // Goes up row by row until one holds an eligible living bubble. From row 6 with rows 6 and
        // 5 holding none, the bubbles of row 4 are collected.
        while (collected.empty() && r >= 0) {
            for (const auto& [cell, bubble] : ui.m_bubble_map) {
                if (cell.second == r && eligible(bubble->m_type) && bubble->m_life > 0)
                    collected.push_back(bubble);
                // Measured from each row visited, before it is known whether that row has a
                // target. Searching rows 6, 5 and 4, a bubble in row 27 is enough, since 27 > 4 +
                // 22.
                if (cell.second > r + kRowStep) deeper = true;
            }
            // Also runs after the row that gave the target, so r ends one row above it.
            --r;
        }
        // Nothing eligible from the start row up to row 0: no target from this pass.
        if (collected.empty()) break;
        m_fireRain_vt.push_back(collected[static_cast<std::size_t>(lrand48()) % collected.size()]);
        if (!deeper) break;
        // A target in row 4 left r at 3, so the next pass starts at row 25, which is 21 rows below
        // that target.
        r += kRowStep;
    }
    m_fireRain_row = r;
}

void FireRain::use_firerainEffect(ge::Element* node) {
    (void)node;
    Bubble* target = current();
    GameUI& ui = *m_level;
    if (!target || !ui.m_bubble_layer) return;
    playSound(kMeteorSound);
    ge::RigLibrary::get().load(kMeteorFile);
    ge::Rig* meteor = ge::Rig::create(kMeteor);
    meteor->setRotation(kMeteorTurn);
    // Meteor and impact are children of the bubble layer and use the target's own position there,
    // so they move with the board when it scrolls.
    meteor->setPosition(target->position() + kMeteorFrom);
    ui.m_bubble_layer->addChild(meteor, kEffectZ);
    meteor->playIndex(0);
    // The fall lasts as long as the delay in use_FireRain, so the impact starts when the meteor
    // lands. Changing one duration alone would pull them apart.
    meteor->runAction(
        ge::sequence({ge::moveTo(kMeteorFall, target->position()), ge::removeSelf()}));
}

void FireRain::use_firerainEffect_bomb(ge::Element* node) {
    (void)node;
    Bubble* target = current();
    GameUI& ui = *m_level;
    if (!target || !ui.m_bubble_layer) return;
    playSound(kImpactSound);
    ge::RigLibrary::get().load(kMeteorFile);
    ge::Rig* impact = ge::Rig::create(kMeteor);
    impact->setPosition(target->position());
    impact->setMovementHandler(
        [](ge::Rig* r, ge::MovementEvent, const std::string&) { r->removeFromParent(); });
    ui.m_bubble_layer->addChild(impact, kEffectZ);
    // Movement 1 of the same rig is the impact, movement 0 the falling meteor. It plays once and
    // the handler above removes it.
    impact->playIndex(1, ge::RigLoop::once);
}

void FireRain::use_firerain(ge::Element* node) {
    (void)node;
    GameUI& ui = *m_level;
    // Taken before the index advances, since current() then means the next target. The shared
    // reference keeps the bubble alive through pop_round.
    ge::Shared<Bubble> target = current();
    // Advances even without a target, so the following strike does not repeat this place in the
    // list.
    ++m_fireRain_index;
    if (!target) return;
    // A target that an earlier strike already took still burns its ring.
    target->m_life = 0;
    ui.pop_round(target);
    // Every board bubble that lost its life dies and leaves; those the ring's rules
    // queued already are not made to die twice, and the anchors stay.
    for (const auto& [cell, bubble] : ui.m_bubble_map) {
        if (bubble->m_life != 0) continue;
        const int t = bubble->m_type;
        if (t == ROOF || t == HUB || t == BOSS || t == ANIMAL) continue;
        const auto& dying = bubble;  // clang before 16 cannot capture a structured binding
        // Bubbles burnt by an earlier strike can still be in the map with no life. They are
        // skipped as long as their request is in the list, which is compared by bubble identity.
        const bool queued =
            std::any_of(ui.m_erasr_vt.begin(), ui.m_erasr_vt.end(),
                        [&](const GameUI::EraseRequest& e) { return e.bubble == dying; });
        if (queued) continue;
        bubble->die();
        ui.queueErase(bubble);
    }
}

void FireRain::End_use_firerain(ge::Element* node) {
    (void)node;
    GameUI& ui = *m_level;
    // The burnt cells are cleared before bubbles are added or gathered, so neither step works on a
    // board that still holds them.
    ui.Check_m_erasr_vt();
    if (ui.m_pre_addten) {
        if (AddedBubbles* added = ui.addedBubbles()) {
            // This path replaces the call to Cohesion_ball below; running both would gather twice.
            // Without an AddedBubbles node the plain gathering follows.
            added->addFiveThenGather();
            return;
        }
    }
    ui.Cohesion_ball();
}
