#pragma once
// BossMode: the bosses of a hit level (mode 3), their shields and the bad elf.
//
// A boss is a hexagon of seven BOSS cells (written as 53 in hit levels) carrying a
// shield. The elf flies to the lowest boss and settles in its shield, which takes a
// random colour. A shot that sticks beside that boss defeats it when its colour matches
// the shield (a rainbow or fire ball always does); any other colour recolours the shield
// and the elf taunts when the shot popped nothing. A defeated boss leaves the board with
// the bubbles around it, counts one towards the target, and the elf flies on. Bosses the
// elf has not reached cannot be harmed; groups of BOSS cells that are not seven strong
// never become bosses and stay on the board as anchors.
//
// Each boss keeps its own cells, shield and colour, so that a defeat reached from inside
// another (a bomb dropped beside one boss blowing up the next) removes the right one; a
// boss is marked defeated before the side effects of its defeat run.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/shared.h"
#include "engine/graph/picture.h"
#include "engine/rig/rig.h"

class Bubble;
class GameUI;

class BossMode {
  public:
    using Cell = std::pair<int, int>;
    using BubbleList = std::vector<ge::Shared<Bubble>>;

    struct Boss {
        BubbleList cells;                ///< its seven BOSS bubbles, in grouping order
        ge::Shared<ge::Picture> shield;  ///< "hitModeShieldBack.png" in the bubble layer
        int colour = -1;                 ///< -1 until the elf reaches it, then 0 .. colours - 1
        bool defeated = false;
        /// The cell the shield stands by: the largest column of the lowest row.
        Cell anchor{0, 0};
    };

    explicit BossMode(GameUI& ui);

    bool active() const;

    /// Hit levels: the elf (parked at (-1000, 1000) in the bubble layer), the bosses
    /// grouped from their cells and their shields.
    void init_Boss();
    /// The elf flies to the lowest boss (nothing when none is left).
    void add_boss();
    /// The elf arrived: input back on while playing, the boss takes a random colour and
    /// its shield holds an elf of its own.
    void Boss_fly();
    /// A shot stuck beside `cell` or the fire ball passed it.
    void hit_boss(const ge::Shared<Bubble>& cell);
    /// A rule dropped a BOSS cell: a coloured boss is defeated (its neighbours stay).
    void dropboss(const ge::Shared<Bubble>& cell);
    /// A shot that popped nothing after striking a boss: the elves taunt.
    void comb_false();

    /// Bosses still to defeat.
    int left() const { return static_cast<int>(m_bosses.size()); }
    /// The bosses still to defeat, in grouping order.
    const std::vector<std::shared_ptr<Boss>>& bosses() const { return m_bosses; }
    ge::Rig* elf() const { return m_boss.get(); }
    /// The boss holding this very bubble, or null.
    Boss* bossOf(const Bubble& cell);
    /// The lowest boss (largest row index; the earlier one on equal rows), or null.
    Boss* lowest();

  private:
    void group(BubbleList cells);
    void makeShield(Boss& boss);
    void tint(Boss& boss, int colour);
    /// The defeat; `neighbours` also takes the bubbles around its cells off the board.
    void defeat(const std::shared_ptr<Boss>& boss, const ge::Shared<Bubble>& cell, bool neighbours);
    std::shared_ptr<Boss> sharedOf(const Boss* boss) const;
    ge::Pt2 shieldPosition(const Boss& boss) const;

    GameUI& m_ui;
    ge::Shared<ge::Rig> m_boss;
    // Shared, so that a defeat running inside another keeps its own boss alive.
    std::vector<std::shared_ptr<Boss>> m_bosses;
    /// Cleared whenever a boss is defeated.
    bool m_boss_flag = true;
};
