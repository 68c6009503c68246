// Gears turn the bubbles of their ring after each shot, in every mode; lost gears take
// the gears beside them along.

#include <map>

#include "modes_fixture.h"

namespace {

constexpr const char* kClassic = "0,10,3,11,1000,2000,3000,0,0";

class GearTest : public ModeLevelTest {
  protected:
    /// Rows 0 .. rows-1 full of colours, but for the cells in `skip`.
    static std::string fullRows(int rows, const Cells& skip = {}) {
        std::string out;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < Algorithm::rowLength(r); ++c)
                if (skip.count({c, r}) == 0) out += line((c + 2 * r) % 3, c, r);
        return out;
    }

    std::map<Cell, const Bubble*> snapshot() const {
        std::map<Cell, const Bubble*> out;
        for (const auto& [c, b] : ui->m_bubble_map) out[c] = b.get();
        return out;
    }
};

TEST_F(GearTest, FullRingTurnsOneCellAroundTheGear) {
    const Cell gear{5, 2};
    load(kClassic, fullRows(4, {gear}) + line(GEAR, gear.first, gear.second));
    const std::vector<Cell> ring = GearRule::ring(gear);
    ASSERT_EQ(ring.size(), 6u);
    const auto before = snapshot();

    ui->Mouse_rotary(true);
    for (std::size_t k = 0; k < 6; ++k) {
        const Cell from = ring[k], to = ring[(k + 1) % 6];
        EXPECT_EQ(at(to.first, to.second), before.at(from)) << "ring cell " << k;
        EXPECT_EQ(GameUI::cellOf(*at(to.first, to.second)), to);
    }
    for (const auto& [c, b] : before) {
        if (std::find(ring.begin(), ring.end(), c) != ring.end()) continue;
        EXPECT_EQ(at(c.first, c.second), b) << "outside the ring";
    }
    ge::Shared<Bubble> g = ui->m_bubble_map.at(gear);
    EXPECT_FLOAT_EQ(g->m_gear_angle, 60);
    h.seconds(0.3);
    EXPECT_FLOAT_EQ(g->childByName("chulun_waiq")->rotation(), 60);
    for (const Cell& c : ring) {
        const ge::Pt2 p = at(c.first, c.second)->position();
        EXPECT_NEAR((p - px(c)).length(), 0, 1e-3) << "it slid onto its new cell";
    }
}

TEST_F(GearTest, RingMovesOnlyIntoCellsThatAreFreedOrEmpty) {
    // A gear at (5, 3) hangs on a hub in its ring; the ring in turning order holds
    // X, nothing, Y, the hub, Z, W.
    const Cell gear{5, 3};
    const std::vector<Cell> r = GearRule::ring(gear);
    std::string board = line(GEAR, gear.first, gear.second) + line(HUB, r[3].first, r[3].second) +
                        line(BLUE, r[0].first, r[0].second) + line(GREEN, r[2].first, r[2].second) +
                        line(RED, r[4].first, r[4].second) + line(GREEN, r[5].first, r[5].second) +
                        line(GREEN, 10, 0);
    load(kClassic, board);
    Bubble* x = at(r[0].first, r[0].second);
    Bubble* y = at(r[2].first, r[2].second);
    Bubble* z = at(r[4].first, r[4].second);
    Bubble* w = at(r[5].first, r[5].second);
    ASSERT_TRUE(x && y && z && w);

    ui->Mouse_rotary(true);
    EXPECT_EQ(at(r[1].first, r[1].second), x) << "into the empty cell";
    EXPECT_EQ(at(r[2].first, r[2].second), y) << "stuck behind the hub";
    EXPECT_EQ(at(r[3].first, r[3].second)->m_type, HUB) << "a big bubble never moves";
    EXPECT_EQ(at(r[4].first, r[4].second), nullptr);
    EXPECT_EQ(at(r[5].first, r[5].second), z) << "into the cell W leaves";
    EXPECT_EQ(at(r[0].first, r[0].second), w) << "into the cell X leaves";
    EXPECT_EQ(ui->m_bubble_map.size(), 13u + 7u) << "the ceiling and every bubble, each once";
}

TEST_F(GearTest, BubblePushedIntoTheCeilingFallsAndTheRoofStays) {
    // A gear in row 0: two cells of its ring are the ceiling's.
    const Cell gear{5, 0};
    const std::vector<Cell> r = GearRule::ring(gear);
    std::size_t toRoof = 6;
    for (std::size_t k = 0; k < 6; ++k)
        if (r[(k + 1) % 6].second == -1 && r[k].second != -1) toRoof = k;
    ASSERT_LT(toRoof, 6u);
    load(kClassic, line(GEAR, gear.first, gear.second) +
                       line(BLUE, r[toRoof].first, r[toRoof].second) + line(GREEN, 10, 0));
    ge::Shared<Bubble> pushed = at(r[toRoof].first, r[toRoof].second);
    ASSERT_NE(pushed, nullptr);

    ui->Mouse_rotary(true);
    for (int col = -1; col <= 11; ++col) {
        ASSERT_NE(at(col, -1), nullptr) << col;
        EXPECT_EQ(at(col, -1)->m_type, ROOF) << col;
    }
    for (const auto& [c, b] : ui->m_bubble_map)
        EXPECT_NE(b.get(), pushed.get()) << "it left the board";
    EXPECT_EQ(pushed->m_life, 0);
    EXPECT_NE(std::find(ui->m_fall_vt.begin(), ui->m_fall_vt.end(), pushed), ui->m_fall_vt.end())
        << "it falls";
}

TEST_F(GearTest, NothingIsPushedOutOfTheGrid) {
    // A gear at the left end of row 2: the ring's cells in column -1 are outside.
    const Cell gear{0, 2};
    const std::vector<Cell> r = GearRule::ring(gear);
    std::string board = fullRows(2) + line(GEAR, 0, 2);
    for (const Cell& c : r)
        if (c.first >= 0 && c.second >= 2) board += line(BLUE, c.first, c.second);
    load(kClassic, board);
    const std::size_t count = ui->m_bubble_map.size();
    ui->Mouse_rotary(true);
    EXPECT_EQ(ui->m_bubble_map.size(), count);
    for (const auto& [c, b] : ui->m_bubble_map) {
        if (c.second == -1) continue;  // the ceiling spans columns -1 to 11
        EXPECT_FALSE(Algorithm::Check_is_outWorld(
            {static_cast<float>(c.first), static_cast<float>(c.second)}))
            << c.first << "," << c.second;
    }
}

TEST_F(GearTest, LostGearTakesTouchingGearsAlongInOnePassEvenWithoutATurn) {
    // Gears in list order (rows ascending): A (2, 0), B (2, 1) beside A, C (2, 2) beside
    // B only, D (8, 1) beside E (8, 2), and F (10, 0) beside none of them. A and E are
    // lost; a blue bubble hangs under E, and green (8, 0) holds D up.
    load(kClassic, line(GEAR, 2, 0) + line(GEAR, 2, 1) + line(GEAR, 2, 2) + line(GREEN, 8, 0) +
                       line(GEAR, 8, 1) + line(GEAR, 8, 2) + line(BLUE, 8, 3) + line(GEAR, 10, 0));
    ASSERT_EQ(ui->m_gear_vt.size(), 6u);
    ge::Shared<Bubble> b = at(2, 1), c = at(2, 2), dGear = at(8, 1);
    for (const ge::Shared<Bubble>& lost :
         {ge::Shared<Bubble>(at(2, 0)), ge::Shared<Bubble>(at(8, 2))})
        ui->queueErase(lost);
    ui->Check_m_erasr_vt();
    const Bubble* blue = at(8, 3);

    ui->Mouse_rotary(false);
    EXPECT_EQ(at(2, 1), nullptr) << "beside a lost gear";
    EXPECT_EQ(at(2, 2), nullptr) << "beside a doomed gear earlier in the list";
    EXPECT_EQ(at(8, 1), nullptr) << "beside the other lost gear";
    for (const ge::Shared<Bubble>& g : {b, c, dGear}) EXPECT_EQ(g->m_life, 0);
    std::vector<const Bubble*> left;
    for (const auto& g : ui->m_gear_vt) left.push_back(g.get());
    EXPECT_EQ(left, (std::vector<const Bubble*>{at(10, 0)})) << "only the far gear stays";
    EXPECT_EQ(at(8, 3), blue) << "no turn after a fire ball or a booster";
}

TEST_F(GearTest, ShotBesideAGearInAClassicLevelTurnsItsRing) {
    // The shot settles under the gear and is carried one cell around it.
    const Cell gear{5, 2};
    load(kClassic,
         fullRows(2) + line(GEAR, gear.first, gear.second) + line(BLUE, 4, 2) + line(RED, 6, 2));
    const std::vector<Cell> ring = GearRule::ring(gear);
    ge::Shared<Bubble> blue = at(4, 2), red = at(6, 2);
    ge::Shared<Bubble> shot = fireUp(GREEN, px(gear).x);
    ASSERT_EQ(shot->m_life, 1) << "it joined the board without popping";
    auto indexOf = [&ring](Cell c) {
        return std::find(ring.begin(), ring.end(), c) - ring.begin();
    };
    for (const ge::Shared<Bubble>& b : {blue, red, shot}) {
        const Cell now = GameUI::cellOf(*b);
        ASSERT_LT(indexOf(now), 6) << "still in the ring";
        EXPECT_EQ(at(now.first, now.second), b.get());
    }
    EXPECT_EQ(indexOf(GameUI::cellOf(*blue)), (indexOf({4, 2}) + 1) % 6);
    EXPECT_EQ(indexOf(GameUI::cellOf(*red)), (indexOf({6, 2}) + 1) % 6);
    EXPECT_FLOAT_EQ(ui->m_bubble_map.at(gear)->m_gear_angle, 60);
}

}  // namespace
