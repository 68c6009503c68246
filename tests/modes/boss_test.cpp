// Bosses: grouped from their cells, the elf's flights, hits by colour, defeats, the drop
// rule and the target.

#include "audio/audio_manager.h"
#include "engine/rig/rig.h"
#include "modes_fixture.h"

namespace {

/// The seven cells of a boss centred on (c, r), odd rows shifted right.
std::vector<GameUI::Cell> hexagon(int c, int r) {
    if (r % 2 != 0)
        return {{c, r},     {c, r - 1}, {c + 1, r - 1}, {c - 1, r},
                {c + 1, r}, {c, r + 1}, {c + 1, r + 1}};
    return {{c, r}, {c - 1, r - 1}, {c, r - 1}, {c - 1, r}, {c + 1, r}, {c - 1, r + 1}, {c, r + 1}};
}

class BossTest : public ModeLevelTest {
  protected:
    /// A hit level of `target` bosses: rows 0 and 1 of colours hold boss A (centre (2, 3))
    /// and boss B (centre (7, 5), lower); green bubbles hang under both.
    void loadTwoBosses(int target = 2, const std::string& extra = "") {
        std::string board;
        for (int c = 0; c < 11; ++c) board += line(c % 2 == 0 ? BLUE : GREEN, c, 0);
        for (int c = 0; c < 10; ++c) board += line(c % 2 == 0 ? GREEN : BLUE, c, 1);
        for (Cell cell : hexagon(2, 3)) board += line(ANIMAL, cell.first, cell.second);
        for (int r = 2; r <= 3; ++r) board += line(BLUE, 7, r) + line(BLUE, 8, r);
        for (Cell cell : hexagon(7, 5)) board += line(ANIMAL, cell.first, cell.second);
        board += line(GREEN, 2, 5) + line(GREEN, 7, 7);
        load("3,10,3," + std::to_string(target) + ",1000,2000,3000,0,0", board + extra);
    }

    BossMode& bosses() { return *ui->m_bossMode; }
    const BossMode::Boss* bossAt(int c, int r) {
        Bubble* b = at(c, r);
        return b ? bosses().bossOf(*b) : nullptr;
    }
    /// Makes the front of the queue `type` (the shot the rules look at).
    void front(int type) { ui->m_shoot_vt.front()->change_type(type); }
};

TEST_F(BossTest, BossesAreSevenCellGroupsWithTheirShields) {
    // A third group of six cells is no boss; its cells stay as anchors.
    std::string six;
    for (Cell cell : hexagon(5, 8))
        if (cell != Cell{5, 9}) six += line(ANIMAL, cell.first, cell.second);
    loadTwoBosses(2, six);
    ASSERT_EQ(bosses().left(), 2);
    const float dd = d();
    for (const auto& boss : bosses().bosses()) {
        EXPECT_EQ(boss->cells.size(), 7u);
        for (const auto& b : boss->cells) EXPECT_EQ(b->m_type, BOSS);
        ASSERT_TRUE(boss->shield);
        EXPECT_EQ(boss->shield->parent(), ui->m_bubble_layer.get());
        EXPECT_EQ(boss->shield->localZ(), 1);
        const ge::Pt2 want = px(boss->anchor) + ge::Pt2{-dd / 2, dd / 2 + 30};
        EXPECT_NEAR((boss->shield->position() - want).length(), 0, 1e-3);
    }
    EXPECT_EQ(bosses().bosses()[0]->anchor, (Cell{3, 4}));
    EXPECT_EQ(bosses().bosses()[1]->anchor, (Cell{8, 6}));
    Bubble* odd = at(5, 8);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->m_type, BOSS);
    EXPECT_EQ(bosses().bossOf(*odd), nullptr);
    EXPECT_NE(std::find(ui->m_top_vt.begin(), ui->m_top_vt.end(), ge::Shared<Bubble>(odd)),
              ui->m_top_vt.end());
    EXPECT_EQ(ui->m_target_now, 0) << "two bosses to go";
}

TEST_F(BossTest, ElfFliesInFromTheLeftToTheLowestBossAndColoursIt) {
    loadTwoBosses();
    const BossMode::Boss* low = bossAt(7, 5);
    const BossMode::Boss* high = bossAt(2, 3);
    ASSERT_TRUE(low && high);
    EXPECT_GE(low->colour, 0) << "the elf reached the lowest boss at the start";
    EXPECT_LT(low->colour, 3);
    EXPECT_EQ(high->colour, -1) << "the higher boss waits";
    EXPECT_NE(low->shield->childByName("huaijingling"), nullptr);
    EXPECT_FALSE(bosses().elf()->isVisible());

    // The first flight, once more: one screen width to the left, that width / 500 s.
    ge::Rig* elf = bosses().elf();
    elf->setPosition(-1000, 1000);
    const ge::Pt2 target = low->shield->position();
    bosses().add_boss();
    EXPECT_FLOAT_EQ(elf->x(), target.x - 720);
    EXPECT_FLOAT_EQ(elf->y(), target.y);
    EXPECT_FLOAT_EQ(elf->scaleX(), -1) << "it faces its flight";
    EXPECT_FALSE(ui->m_touch_on) << "no shots while it flies";
    h.seconds(720.0 / 500 - 0.1);
    EXPECT_TRUE(elf->isVisible());
    h.seconds(0.15);
    EXPECT_FALSE(elf->isVisible());
    EXPECT_TRUE(ui->m_touch_on);
}

TEST_F(BossTest, MatchingColourRainbowAndFireDefeatOtherColoursRecolour) {
    struct Case {
        const char* what;
        int shot;  // -1: the shield's colour
        bool defeats;
    } cases[] = {{"the shield's colour", -1, true},
                 {"a rainbow", RAINBOW, true},
                 {"the fire ball", FIREBALL, true},
                 {"another colour", -2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadTwoBosses();
        const BossMode::Boss* boss = bossAt(7, 5);
        ASSERT_NE(boss, nullptr);
        const int colour = boss->colour;
        front(c.shot == -1 ? colour : c.shot == -2 ? (colour + 1) % 3 : c.shot);
        ge::Shared<Bubble> green = at(7, 7);  // hangs under the boss alone
        ui->m_shoot_type = ui->m_shoot_vt.front()->m_type;
        ui->m_boss_hit = false;
        ui->hit_boss(ui->m_bubble_map.at({7, 5}));
        ui->Check_m_erasr_vt();
        if (!c.defeats) {
            EXPECT_EQ(bosses().left(), 2);
            EXPECT_TRUE(ui->m_boss_hit);
            EXPECT_NE(boss->colour, colour) << "six draws in a row of one colour are unlikely";
            EXPECT_EQ(at(7, 7), green.get());
            continue;
        }
        EXPECT_EQ(bosses().left(), 1);
        for (Cell cell : hexagon(7, 5)) EXPECT_EQ(at(cell.first, cell.second), nullptr);
        if (c.shot == RAINBOW) {
            EXPECT_EQ(at(7, 7), green.get()) << "a rainbow leaves the boss's neighbours";
            ui->check_Drops();  // ... to the hang search: nothing holds it any more
        }
        EXPECT_EQ(at(7, 7), nullptr) << "the bubbles around the boss go with it";
        EXPECT_EQ(green->m_life, 0);
        for (const auto& anchor : ui->m_top_vt)
            EXPECT_NE(anchor->m_type == BOSS && anchor->m_done, true);
        // The elf flies on to the other boss.
        h.seconds(1.5);
        EXPECT_GE(bossAt(2, 3)->colour, 0);
    }
}

TEST_F(BossTest, UncolouredBossIsNeitherHurtByAShotNorByTheDropRule) {
    loadTwoBosses();
    const BossMode::Boss* high = bossAt(2, 3);
    ASSERT_EQ(high->colour, -1);
    front(RAINBOW);
    ui->hit_boss(ui->m_bubble_map.at({2, 3}));
    ui->dropboss(ui->m_bubble_map.at({2, 3}));
    EXPECT_EQ(bosses().left(), 2);
    EXPECT_EQ(high->colour, -1);
    EXPECT_FALSE(ui->m_boss_hit);
}

TEST_F(BossTest, RowClearDefeatsTheColouredBossThroughTheDropRule) {
    loadTwoBosses();
    ge::Shared<Bubble> green = at(7, 7);
    ui->clearOneFloor(5, true);  // the magic row through boss B's centre
    EXPECT_EQ(bosses().left(), 1);
    EXPECT_EQ(bossAt(2, 3), bosses().bosses()[0].get());
    // Boss B is gone; the drop rule takes nothing around it, but (7, 7) hung on it alone
    // and the hang search let it fall.
    for (Cell cell : hexagon(7, 5)) EXPECT_EQ(at(cell.first, cell.second), nullptr);
    EXPECT_EQ(at(7, 7), nullptr);
    EXPECT_EQ(green->m_life, 0);
}

TEST_F(BossTest, LevelIsWonWhenTheLastBossIsDefeatedNotBefore) {
    loadTwoBosses();
    for (Cell centre : {Cell{7, 5}, Cell{2, 3}}) {
        SCOPED_TRACE(centre.second);
        h.seconds(1.5);  // the elf reached this boss
        EXPECT_FALSE(ui->m_target_done);
        const BossMode::Boss* boss = bossAt(centre.first, centre.second);
        ASSERT_NE(boss, nullptr);
        ASSERT_GE(boss->colour, 0);
        front(boss->colour);
        ui->hit_boss(ui->m_bubble_map.at(centre));
        ui->Check_m_erasr_vt();
        h.seconds(0.1);  // the roof star updates the count
    }
    EXPECT_EQ(ui->m_target_now, 2);
    EXPECT_TRUE(ui->m_target_done);
}

TEST_F(BossTest, StruckBossTauntsAfterAShotThatPoppedNothing) {
    loadTwoBosses();
    const BossMode::Boss* boss = bossAt(7, 5);
    front((boss->colour + 1) % 3);
    ui->hit_boss(ui->m_bubble_map.at({7, 5}));
    ASSERT_TRUE(ui->m_boss_hit);
    ui->comb_false();
    auto* elf = boss->shield->childByNameAs<ge::Rig>("huaijingling");
    ASSERT_NE(elf, nullptr);
    EXPECT_EQ(elf->movement(), "caofeng");
    EXPECT_NE(AudioManager::GetInstance()->handleOf(70), AudioManager::kNoHandle);
    h.seconds(3);
    EXPECT_EQ(elf->movement(), "daiji");
}

}  // namespace
