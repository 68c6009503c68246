// Lava, the zombie virus and the three-eyed monsters.

#include <algorithm>
#include <set>

#include "special_fixture.h"

namespace {

class SpecialMonsters : public SpecialLevelTest {
  protected:
    /// The landing of a lava shot in `cell` as the match rules hand it over.
    ge::Shared<Bubble> landLava(Cell cell) {
        ge::Shared<Bubble> shot = landShot(LAVA, cell);
        ui->m_lava_ball = shot;
        ui->m_lava_vt = {shot};
        ui->m_lava_times = 0;
        ui->m_lava_flag = 1;
        // Nothing else of the turn loop runs: the lists stay as the lava left them.
        ui->m_playing = false;
        return shot;
    }
    std::set<Cell> queuedSet() const {
        std::vector<Cell> cells = queuedCells();
        return {cells.begin(), cells.end()};
    }
    static std::vector<Cell> cellsOf(const GameUI::BubbleList& list) {
        std::vector<Cell> out;
        for (const auto& b : list)
            out.push_back({static_cast<int>(b->get_m_pos().x), static_cast<int>(b->get_m_pos().y)});
        return out;
    }
};

// ---- lava ---------------------------------------------------------------------------

TEST_F(SpecialMonsters, LavaTakesThreeNeighboursInTurnSkippingItemsAndDropsThem) {
    // The shot lands in (2, 2). Its first neighbour (2, 1) is a lightning (an item), so
    // the lava takes the clouded red (1, 1); from there the bomb (2, 0) is skipped and
    // blue (1, 0) goes; from there the ceiling is skipped and blue (0, 0) goes. Blue
    // (0, 1) would be next but three is the most one shot takes.
    load("52,2,1,0\n2,1,1,1\n58,2,0,0\n0,1,0,0\n0,0,0,0\n0,0,1,0\n");
    ge::Shared<Bubble> shot = landLava({2, 2});
    ASSERT_TRUE(clouded(at(1, 1)));

    ui->check_lavapop();

    EXPECT_EQ(cellsOf(ui->m_lava_vt), (std::vector<Cell>{{2, 2}, {1, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(ui->m_lava_times, 3);
    EXPECT_EQ(ui->m_lava_flag, 4);
    for (Cell c : std::vector<Cell>{{1, 1}, {1, 0}, {0, 0}}) {
        EXPECT_EQ(at(c.first, c.second)->m_type, LAVA);
        EXPECT_EQ(at(c.first, c.second)->m_life, 0);
    }
    EXPECT_FALSE(clouded(at(1, 1))) << "lava lifts the cloud";
    EXPECT_EQ(at(0, 1)->m_type, BLUE);
    EXPECT_EQ(at(2, 1)->m_type, LIGHTNING);
    EXPECT_EQ(at(2, 0)->m_type, BOMB);
    EXPECT_FALSE(shot->m_can_pop);
    EXPECT_EQ(queuedSet(), (std::set<Cell>{{2, 2}, {1, 1}, {1, 0}, {0, 0}}));
    for (const GameUI::EraseRequest& r : ui->m_erasr_vt)
        EXPECT_EQ(r.bubble.get(), at(r.cell.first, r.cell.second)) << "queued with the bubble itself";

    h.seconds(0.4);
    EXPECT_TRUE(played(67)) << "the conversions show";
    EXPECT_TRUE(ui->m_fall_vt.empty()) << "the drop waits 0.9 s";
    h.seconds(0.6);
    EXPECT_EQ(cellsOf(ui->m_fall_vt), (std::vector<Cell>{{0, 0}, {1, 0}, {1, 1}, {2, 2}})) << "last first";
    EXPECT_TRUE(ui->m_lava_vt.empty());
}

TEST_F(SpecialMonsters, LavaThatRunsOutOfNeighboursDropsSoon) {
    struct Case {
        const char* name;
        const char* board;
        std::vector<Cell> taken;
    };
    // The shot lands in (2, 2) each time.
    const Case cases[] = {
        {"only items around", "0,2,0,0\n0,3,0,0\n52,2,1,0\n58,1,1,0\n61,1,2,0\n6,3,2,0\n", {{2, 2}}},
        {"one step, then items", "52,2,1,0\n0,1,1,0\n58,2,0,0\n52,1,0,0\n", {{2, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.board);
        landLava({2, 2});
        ui->check_lavapop();
        EXPECT_EQ(cellsOf(ui->m_lava_vt), c.taken);
        EXPECT_EQ(queuedSet(), (std::set<Cell>(c.taken.begin(), c.taken.end())));
        h.seconds(0.1);
        EXPECT_TRUE(ui->m_fall_vt.empty());
        h.seconds(0.2);
        std::vector<Cell> reversed(c.taken.rbegin(), c.taken.rend());
        EXPECT_EQ(cellsOf(ui->m_fall_vt), reversed) << "dropped after 0.2 s";
    }
}

// ---- zombies ------------------------------------------------------------------------

TEST_F(SpecialMonsters, FourZombiesStayAndTheFifthMakesAllExplode) {
    struct Case {
        const char* board;
        std::size_t group;
        bool explode;
    };
    // The shot lands in (4, 0), infected by the zombie (3, 0). The zombie (7, 0) is not
    // linked through zombies and the red (5, 0) is no zombie: neither counts.
    const Case cases[] = {
        {"62,1,0,0\n62,2,0,0\n62,3,0,0\n2,5,0,0\n62,7,0,0\n", 4, false},
        {"62,0,0,0\n62,1,0,0\n62,2,0,0\n62,3,0,0\n2,5,0,0\n62,7,0,0\n", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        load(c.board);
        AudioManager::deleteInstance();
        ge::Shared<Bubble> shot = landShot(RED, {4, 0});
        shot->m_infected = true;
        ui->m_erasr_vt.clear();

        ui->virusShot();

        EXPECT_EQ(shot->m_type, ZOMBIE) << "the infected shot turns";
        EXPECT_EQ(ui->m_same_vt.size(), c.group);
        EXPECT_EQ(ui->m_same_vt.front().get(), shot.get());
        EXPECT_EQ(played(45), !c.explode);
        EXPECT_EQ(ui->m_erasr_vt.size(), c.explode ? c.group : 0u);
        for (const auto& z : ui->m_same_vt) {
            EXPECT_EQ(z->m_type, ZOMBIE);
            EXPECT_EQ(z->m_life, c.explode ? 0 : 1);
            EXPECT_EQ(z->parent() == nullptr, c.explode);
            if (c.explode) {
                EXPECT_FALSE(z->m_infected) << "an exploding zombie loses its mark";
            }
        }
        for (const auto& b : ui->m_pop_vt) {
            EXPECT_FALSE(b->m_checked) << "marks are cleared";
            EXPECT_FALSE(b->m_can_pop);
        }
        EXPECT_EQ(at(7, 0)->m_life, 1);
        EXPECT_EQ(at(5, 0)->m_type, RED);
    }
}

TEST_F(SpecialMonsters, OnlyAnInfectedLivingBoardShotTurnsZombie) {
    struct Case {
        const char* name;
        int type;
        bool infected;
        int life;
        bool onBoard;
    };
    const Case cases[] = {
        {"not infected", RED, false, 1, true},
        {"lava", LAVA, true, 1, true},
        {"dead", RED, true, 0, true},
        {"not in the layer", RED, true, 1, false},
    };
    load("62,3,0,0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ge::Shared<Bubble> shot = landShot(c.type, {4, 0});
        shot->m_infected = c.infected;
        shot->m_life = c.life;
        if (!c.onBoard) shot->removeFromParent();
        ui->m_same_vt.clear();
        ui->virusShot();
        EXPECT_EQ(shot->m_type, c.type);
        EXPECT_TRUE(ui->m_same_vt.empty());
        shot->removeFromParent();
        ui->m_bubble_map.erase({4, 0});
    }
}

// ---- three-eyed monsters ------------------------------------------------------------

// An awake monster at (5, 1) and a sleeping one at (4, 1) hang under blue (5, 0), (6, 0);
// a blue column (5, 2) .. (5, 4) hangs below.
constexpr const char* kEyes = "0,5,0,0\n0,6,0,0\n57,5,1,0\n57,4,1,0\n0,5,2,0\n0,5,3,0\n0,5,4,0\n";

TEST_F(SpecialMonsters, AnAwakeMonsterFiresEveryThirdShotAroundTheVisibleBoard) {
    load(kEyes);
    ASSERT_EQ(ui->m_threeEye_vt.size(), 2u);
    Bubble* awake = at(5, 1);
    Bubble* asleep = at(4, 1);
    awake->m_active = true;
    asleep->m_active = false;
    ui->m_see_row = 4;
    ui->m_color_vt = {GREEN};
    ui->m_batPos_vt = {{5, 4}};
    const std::size_t before = ui->m_bubble_map.size();

    for (int shot = 1; shot <= 2; ++shot) {
        ui->Check_ThreeEye();
        EXPECT_EQ(awake->m_eye_count, shot);
        EXPECT_EQ(ui->m_bubble_map.size(), before) << "nothing yet";
    }
    ui->Check_ThreeEye();
    EXPECT_EQ(awake->m_eye_count, 0) << "the third shot fires and the count starts over";
    EXPECT_EQ(asleep->m_eye_count, 0) << "a sleeping monster never counts";
    EXPECT_EQ(ui->m_addGame_count, 0);

    // Three green bubbles on the first free cells around (5, 4), in ring order.
    ASSERT_EQ(ui->m_bubble_map.size(), before + 3);
    for (Cell c : std::vector<Cell>{{4, 3}, {4, 4}, {4, 5}}) {
        SCOPED_TRACE(testing::Message() << c.first << "," << c.second);
        Bubble* b = at(c.first, c.second);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_type, GREEN);
        EXPECT_EQ(b->parent(), ui->m_bubble_layer.get());
        EXPECT_FALSE(b->isVisible()) << "built hidden";
        EXPECT_NE(std::find(ui->m_all_vt.begin(), ui->m_all_vt.end(), b), ui->m_all_vt.end());
        EXPECT_NE(std::find(ui->m_side_vt.begin(), ui->m_side_vt.end(), b), ui->m_side_vt.end());
    }
    h.seconds(0.7);
    EXPECT_TRUE(at(4, 3)->isVisible()) << "and shown shortly after";
}

TEST_F(SpecialMonsters, MonsterOutOfViewSleepsForTheRestOfTheLevel) {
    load(kEyes);
    Bubble* eye = at(5, 1);

    ui->m_see_row = 0;
    ui->initThreeEyeAwake();
    EXPECT_TRUE(eye->m_active) << "in view at the start";
    ui->m_see_row = 20;
    ui->initThreeEyeAwake();
    EXPECT_FALSE(eye->m_active) << "out of view at the start";

    ui->m_see_row = 0;
    ui->initThreeEyeAwake();
    ui->m_see_row = 8;  // row 1 is no longer above 8 - 7
    ui->updateThreeEyeVisible();
    EXPECT_FALSE(eye->m_active);
    ui->m_see_row = 0;
    ui->updateThreeEyeVisible();
    ui->Check_ThreeEye();
    EXPECT_FALSE(eye->m_active) << "back in view, still asleep";
    EXPECT_EQ(eye->m_eye_count, 0);
}

TEST_F(SpecialMonsters, MonsterWhoseCellWasTakenIsForgotten) {
    load(kEyes);
    ge::Shared<Bubble> eye = at(5, 1);
    eye->m_active = true;
    ge::Shared<Bubble> stranger = Bubble::create(BallData(RED, ATTACH_NONE, 5, 1));
    ui->m_bubble_map[{5, 1}] = stranger;
    ui->Check_ThreeEye();
    ASSERT_EQ(ui->m_threeEye_vt.size(), 1u);
    EXPECT_EQ(ui->m_threeEye_vt[0].get(), at(4, 1));
    EXPECT_EQ(eye->m_eye_count, 0);
}

TEST_F(SpecialMonsters, AddedBubblesSpreadOnAndStopWhenNoCellIsLeft) {
    load(kEyes);
    ui->m_color_vt = {};
    const std::size_t before = ui->m_bubble_map.size();

    // Six owed around (5, 4): its five free cells, then the first free cell around the
    // first of those, (4, 2) beside (4, 3). No colour on the board gives colour 0.
    ui->m_addGame_count = 6;
    ui->Add_Game_ball({{5, 4}});
    EXPECT_EQ(ui->m_addGame_count, 0);
    EXPECT_EQ(ui->m_bubble_map.size(), before + 6);
    ASSERT_NE(at(4, 2), nullptr);
    EXPECT_EQ(at(4, 2)->m_type, BLUE);

    // Owed with no cell to start from, or only cells outside the grid: the debt is
    // dropped and nothing is added.
    for (std::vector<Cell> start : {std::vector<Cell>{}, std::vector<Cell>{{-5, 30}}}) {
        ui->m_addGame_count = 3;
        ui->Add_Game_ball(start);
        EXPECT_EQ(ui->m_addGame_count, 0);
        EXPECT_EQ(ui->m_bubble_map.size(), before + 6);
    }
}

}  // namespace
