/*
 * Groups the BOSS cells of a hit level into bosses and settles what shots and drops do to them.
 * init_Boss builds the bosses, their shields and the parked elf. add_boss sends the elf to the
 * lowest boss with input off, and its arrival calls Boss_fly, which gives that boss a colour;
 * until then colour is -1 and hit_boss and dropboss ignore the boss. A defeat takes the boss out
 * of m_bosses and calls add_boss again, so the cycle goes on until the list is empty.
 */
#include "game/modes/boss_mode.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <set>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "engine/rig/rig_library.h"
#include "game/game_ui.h"
#include "game/trace/trace_recorder.h"

namespace {

constexpr const char* kElfFile = "Ani2018/huaijingling/huaijingling.ExportJson";
constexpr const char* kElf = "huaijingling";
constexpr const char* kBurstFile = "Ani2018/TY_SJ_Effect/TY_SJ_Effect.ExportJson";
constexpr int kElfZ = 5;
constexpr int kShieldZ = 1;
constexpr int kBurstZ = 10;
constexpr float kBurstScale = 2.0f;
/// Where the elf waits before its first flight (bubble-layer space).
constexpr ge::Pt2 kParked{-1000, 1000};
/// Pixels per second of the elf's flight.
constexpr float kElfSpeed = 500.0f;
/// Cells of a boss.
constexpr std::size_t kBossCells = 7;
/// Draws for a new shield colour that differs from the old one.
constexpr int kRecolourDraws = 6;

constexpr int kDefeatSound = 47;
constexpr int kArrivalSound = 48;
constexpr int kTauntSound = 70;

/// The tint of a colour code (the launcher's and the pots' colour identity); a code
/// outside 0..4 leaves the picture as it is.
void tint(ge::Element* node, int colour) {
    static constexpr ge::Rgb8 kTints[] = {
        {0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 0}, {128, 0, 255}};
    if (node == nullptr || colour < 0 || colour > 4) return;
    node->setColour(kTints[colour]);
}

void playSound(int tag) {
    AudioManager::GetInstance()->playSoundByTag(tag);
}

}  // namespace

BossMode::BossMode(GameUI& ui) : m_ui(ui) {}

bool BossMode::active() const {
    return m_ui.m_levelData.mode == MODE_HIT && m_ui.m_bubble_layer;
}

// ---- set-up -------------------------------------------------------------------------

void BossMode::init_Boss() {
    if (!active()) return;
    ge::RigLibrary::get().load(kElfFile);
    m_boss = ge::Rig::create(kElf);
    m_boss->setName(kElf);
    m_boss->setPosition(kParked);
    m_ui.m_bubble_layer->addChild(m_boss, kElfZ);
    m_boss->play("feixing");

    BubbleList cells;
    for (auto& [cell, bubble] : m_ui.m_bubble_map)
        if (bubble->m_type == BOSS) cells.push_back(bubble);
    // Grouping sets each anchor, and the shield's position is worked out from it.
    group(std::move(cells));
    for (const std::shared_ptr<Boss>& boss : m_bosses) makeShield(*boss);
}

void BossMode::group(BubbleList cells) {
    // Each group grows from the first cell not yet grouped through ring-one neighbours of
    // the same type; only groups of exactly seven become bosses.
    std::set<const Bubble*> grouped;
    for (const ge::Shared<Bubble>& first : cells) {
        if (grouped.count(first.get()) != 0) continue;
        auto boss = std::make_shared<Boss>();
        std::deque<ge::Shared<Bubble>> frontier{first};
        // Marked when queued, not when taken out, so a cell with two neighbours in the group is
        // queued once.
        grouped.insert(first.get());
        while (!frontier.empty()) {
            ge::Shared<Bubble> b = frontier.front();
            frontier.pop_front();
            boss->cells.push_back(b);
            for (const ge::Shared<Bubble>& other : cells) {
                if (grouped.count(other.get()) != 0 || other->m_type != b->m_type) continue;
                if (!Algorithm::Check_is_round(b->get_m_pos(), other->get_m_pos())) continue;
                grouped.insert(other.get());
                frontier.push_back(other);
            }
        }
        // Two touching hexagons grow into one group of 14 and neither becomes a boss; their cells
        // stay marked and are not tried again.
        if (boss->cells.size() != kBossCells) continue;
        Cell anchor = GameUI::cellOf(*boss->cells.front());
        for (const ge::Shared<Bubble>& b : boss->cells) {
            const Cell c = GameUI::cellOf(*b);
            if (c.second > anchor.second || (c.second == anchor.second && c.first > anchor.first))
                anchor = c;
        }
        boss->anchor = anchor;
        m_bosses.push_back(std::move(boss));
    }
}

ge::Pt2 BossMode::shieldPosition(const Boss& boss) const {
    // At width 1080, d is about 98.2, so the shield's x is the anchor's less 49.1 and its y the
    // anchor's plus 79.1.
    const float d = m_ui.m_width / 11.0f;
    const ge::Pt2 at = Algorithm::Enter_pos_Back_pos(
        {static_cast<float>(boss.anchor.first), static_cast<float>(boss.anchor.second)});
    return {at.x - d / 2, at.y + d / 2 + 30};
}

void BossMode::makeShield(Boss& boss) {
    ge::Picture* shield = ge::Picture::fromFrame("hitModeShieldBack.png");
    shield->setScale(1.0f);
    ge::Picture* light = ge::Picture::fromFrame("hitModeShieldHighlight.png");
    light->setPosition(shield->size().w / 2, shield->size().h / 2);
    shield->addChild(light, 2);
    shield->setPosition(shieldPosition(boss));
    m_ui.m_bubble_layer->addChild(shield, kShieldZ);
    boss.shield = shield;
}

// ---- the elf ------------------------------------------------------------------------

BossMode::Boss* BossMode::lowest() {
    Boss* best = nullptr;
    int bestRow = 0;
    for (const std::shared_ptr<Boss>& boss : m_bosses) {
        for (const ge::Shared<Bubble>& b : boss->cells) {
            const int row = GameUI::cellOf(*b).second;
            if (best == nullptr || row > bestRow) {
                best = boss.get();
                bestRow = row;
            }
        }
    }
    return best;
}

void BossMode::add_boss() {
    if (!m_boss || m_bosses.empty()) return;
    Boss* target = lowest();
    if (target == nullptr || !target->shield) return;
    const ge::Pt2 to = target->shield->position();
    m_boss->stopAllActions();  // a defeat inside a defeat sends the elf again
    if (m_boss->position() == kParked) {
        // The first flight starts one screen width left of the shield, at its height: 1080 / 500 =
        // 2.16 seconds at width 1080. Later flights start wherever the elf last stopped.
        m_boss->setPosition(to.x - m_ui.m_width, to.y);
        m_boss->setScaleX(-1.0f);
    }
    const double flight = (to - m_boss->position()).length() / kElfSpeed;
    m_boss->runAction(ge::sequence({ge::moveTo(flight, to), ge::call([this] { Boss_fly(); })}));
    m_boss->setVisible(true);
    // Boss_fly gives input back at the end of the flight, so a flight that is stopped has to be
    // followed by a new one.
    m_ui.m_touch_on = false;
    m_boss->setScaleX(to.x > m_boss->x() ? -1.0f : 1.0f);
}

void BossMode::Boss_fly() {
    // An arrival after play has ended must not open input.
    if (m_ui.m_playing) m_ui.m_touch_on = true;
    if (m_boss) m_boss->setVisible(false);
    Boss* boss = lowest();
    if (boss == nullptr || !boss->shield) return;
    // At least 1, as the modulo below would divide by zero; four colours give codes 0 to 3.
    const int colours = std::max(1, m_ui.m_levelData.colours);
    boss->colour = static_cast<int>(lrand48() % colours);
    tint(*boss, boss->colour);

    // Keeps one elf to a shield; comb_false looks it up by this name.
    boss->shield->removeChildByName(kElf);
    ge::Rig* elf = ge::Rig::create(kElf);
    elf->setPosition(boss->shield->size().w * 0.5f, boss->shield->size().h * 0.5f + 5);
    boss->shield->addChild(elf, 0, kElf);
    elf->play("daiji");
    playSound(kArrivalSound);
}

void BossMode::tint(Boss& boss, int colour) {
    ::tint(boss.shield.get(), colour);
}

// ---- hits and defeats ---------------------------------------------------------------

BossMode::Boss* BossMode::bossOf(const Bubble& cell) {
    for (const std::shared_ptr<Boss>& boss : m_bosses) {
        for (const ge::Shared<Bubble>& b : boss->cells)
            if (b.get() == &cell) return boss.get();
    }
    return nullptr;
}

// Turns the plain pointer into a share of ownership, which hit_boss and dropboss hold while defeat
// takes the boss out of m_bosses. Null matches no entry and comes back as null.
std::shared_ptr<BossMode::Boss> BossMode::sharedOf(const Boss* boss) const {
    for (const std::shared_ptr<Boss>& b : m_bosses)
        if (b.get() == boss) return b;
    return nullptr;
}

void BossMode::hit_boss(const ge::Shared<Bubble>& cell) {
    if (!cell || cell->m_done) return;
    std::shared_ptr<Boss> boss = sharedOf(bossOf(*cell));
    if (!boss || boss->defeated || boss->colour < 0) return;

    // The shot's colour comes from the bubble at the front of m_shoot_vt, or from m_shoot_type
    // when that list is empty.
    const int shot = m_ui.m_shoot_vt.empty() ? m_ui.m_shoot_type : m_ui.m_shoot_vt.front()->m_type;
    if (shot == boss->colour || shot == RAINBOW || shot == FIREBALL) {
        defeat(boss, cell, true);
        return;
    }
    m_ui.m_boss_hit = true;
    const int colours = std::max(1, m_ui.m_levelData.colours);
    // The old colour can survive: with four colours, all six draws repeat it about once in 4096
    // times, and with a single colour it stays.
    for (int draw = 0; draw < kRecolourDraws; ++draw) {
        const int c = static_cast<int>(lrand48() % colours);
        if (c != boss->colour) {
            boss->colour = c;
            break;
        }
    }
    tint(*boss, boss->colour);
    for (LevelObserver* o : std::vector(m_ui.m_observers)) o->onBossHit(m_ui, boss->anchor, false);
}

void BossMode::dropboss(const ge::Shared<Bubble>& cell) {
    if (!cell || cell->m_done) return;
    std::shared_ptr<Boss> boss = sharedOf(bossOf(*cell));
    if (!boss || boss->defeated || boss->colour < 0) return;
    // No colour test on this path: the drop defeats the boss whatever its shield shows.
    defeat(boss, cell, false);
}

// Takes one boss off the board. The order matters: the flag goes up first, then all the cells are
// marked done and queued for erasing, and only then does drop_round run, because hit_boss and
// dropboss turn away done cells and defeated bosses if the drops lead back to them. The boss
// leaves the list before add_boss looks for the next target.
void BossMode::defeat(const std::shared_ptr<Boss>& boss, const ge::Shared<Bubble>& cell,
                      bool neighbours) {
    // Marked first: the drops below may reach this boss again.
    boss->defeated = true;
    playSound(kDefeatSound);
    for (LevelObserver* o : std::vector(m_ui.m_observers)) o->onBossHit(m_ui, boss->anchor, true);
    ge::Element* layer = m_ui.m_bubble_layer.get();
    const ge::Pt2 at = boss->shield ? boss->shield->position() : shieldPosition(*boss);

    ge::RigLibrary::get().load(kElfFile);
    ge::Rig* hit = ge::Rig::create(kElf);
    hit->setPosition(at);
    layer->addChild(hit, kElfZ);
    GameUI* ui = &m_ui;
    hit->setMovementHandler([ui](ge::Rig* rig, ge::MovementEvent kind, const std::string&) {
        if (kind != ge::MovementEvent::complete) return;
        ui->check_poplayer();
        rig->removeFromParent();
    });
    hit->play("shouji", ge::RigLoop::once);

    ge::RigLibrary::get().load(kBurstFile);
    ge::Rig* burst = ge::Rig::create("TY_SJ_Effect");
    burst->setScale(kBurstScale);
    burst->setPosition(at);
    layer->addChild(burst, kBurstZ);
    burst->setMovementHandler(
        [](ge::Rig* rig, ge::MovementEvent, const std::string&) { rig->removeFromParent(); });
    burst->playIndex(0, ge::RigLoop::once);

    cell->m_done = true;
    // Otherwise m_top_vt would go on holding cells that have left the board.
    std::erase_if(m_ui.m_top_vt, [&boss](const ge::Shared<Bubble>& anchor) {
        return std::find(boss->cells.begin(), boss->cells.end(), anchor) != boss->cells.end();
    });
    for (const ge::Shared<Bubble>& b : boss->cells) {
        b->m_done = true;
        b->removeFromParent();
        m_ui.queueErase(b);
    }
    if (neighbours) {
        // A defeat nested in these calls sends the elf off while this boss is still listed,
        // perhaps towards it; if another boss is left, the add_boss at the end replaces that
        // flight.
        for (const ge::Shared<Bubble>& b : boss->cells) m_ui.drop_round(b);
    }
    // The parameter refers to the caller's own pointer, not to an element of this list, so the
    // boss is still alive after the erase.
    std::erase(m_bosses, boss);
    // From bubble-layer space into that of the layer's parent.
    m_ui.show_topStarFly(at + layer->position());
    if (boss->shield) boss->shield->removeFromParent();
    m_boss_flag = false;
    add_boss();
}

void BossMode::comb_false() {
    if (!active() || !m_ui.m_boss_hit) return;
    playSound(kTauntSound);
    for (const std::shared_ptr<Boss>& boss : m_bosses) {
        // A boss the elf has not reached has no elf in its shield and is passed over.
        auto* elf = boss->shield ? boss->shield->childByNameAs<ge::Rig>(kElf) : nullptr;
        if (!elf) continue;
        elf->setMovementHandler(
            [](ge::Rig* rig, ge::MovementEvent kind, const std::string& movement) {
                // The handler stays on the rig, so it checks the name: without that, a completed
                // "daiji" would start "daiji" again.
                if (kind == ge::MovementEvent::complete && movement == "caofeng")
                    rig->play("daiji");
            });
        elf->play("caofeng", ge::RigLoop::once);
    }
}
