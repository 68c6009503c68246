// Clouds, black holes and sea-horses on a classic board.

#include <algorithm>

#include "special_fixture.h"

namespace {

class SpecialBoard : public SpecialLevelTest {};

// ---- clouds -------------------------------------------------------------------------

TEST_F(SpecialBoard, AnErasedCellLiftsTheCloudsOfItsSixNeighboursOnly) {
    // (4, 0) leaves the board. Its ring one in row 0/1: (3, 0), (5, 0), (3, 1), (4, 1);
    // (6, 0) and (4, 2) are two cells away and keep their clouds.
    load("2,4,0,0\n1,3,0,1\n1,5,0,1\n1,3,1,1\n1,4,1,1\n1,6,0,1\n1,4,2,1\n");
    for (Cell c : std::vector<Cell>{{3, 0}, {5, 0}, {3, 1}, {4, 1}, {6, 0}, {4, 2}})
        ASSERT_TRUE(clouded(at(c.first, c.second))) << c.first << "," << c.second;

    ui->clearRound_cloud({4, 0});

    for (Cell c : std::vector<Cell>{{3, 0}, {5, 0}, {3, 1}, {4, 1}}) {
        EXPECT_FALSE(clouded(at(c.first, c.second))) << c.first << "," << c.second;
        EXPECT_NE(at(c.first, c.second)->childByName("yundie_node"), nullptr) << "the cloud bursts";
    }
    EXPECT_TRUE(clouded(at(6, 0)));
    EXPECT_TRUE(clouded(at(4, 2)));

    // A cell at the edge of the grid or in empty space is no fault.
    ui->clearRound_cloud({0, 40});
    ui->clearRound_cloud({-3, -3});
    EXPECT_TRUE(clouded(at(6, 0)));
}

TEST_F(SpecialBoard, CloudedBubblePopsWithItsGroupButPassesTheMatchOnToNoOne) {
    // A red shot settles in (4, 1). Red A (5, 1) touches it; clouded red B (6, 1) touches
    // A only; red C (7, 1) touches B only. Clouded red D (3, 1) touches the shot, so the
    // landing lifts its cloud and the match goes on through it to red E (2, 1). Row 0 is
    // blue.
    load("0,2,0,0\n0,3,0,0\n0,4,0,0\n0,5,0,0\n0,6,0,0\n0,7,0,0\n0,8,0,0\n"
         "2,5,1,0\n2,6,1,1\n2,7,1,0\n2,3,1,1\n2,2,1,0\n");
    // A clouded bubble of a level takes a random colour; these two are red.
    at(6, 1)->m_type = RED;
    at(3, 1)->m_type = RED;
    ge::Shared<Bubble> b = at(6, 1);
    ge::Shared<Bubble> c = at(7, 1);
    ge::Shared<Bubble> e = at(2, 1);
    ge::Shared<Bubble> shot = landShot(RED, {4, 1});
    ui->m_shoot_vt.insert(ui->m_shoot_vt.begin(), shot);  // the shot of this turn leads the queue

    ui->check_ball_around();
    EXPECT_FALSE(clouded(at(3, 1))) << "the landing lifts the clouds of its neighbours";
    EXPECT_TRUE(clouded(b.get())) << "but not beyond them";
    ui->m_pop_vt.clear();
    ui->m_same_vt = {shot};
    ui->m_check_vt = {shot};
    ui->check_pop();

    auto inGroup = [this](const Bubble* x) {
        return std::any_of(ui->m_same_vt.begin(), ui->m_same_vt.end(),
                           [x](const ge::Shared<Bubble>& s) { return s.get() == x; });
    };
    EXPECT_EQ(ui->m_same_vt.size(), 5u);
    EXPECT_TRUE(inGroup(b.get())) << "the clouded bubble pops with the group";
    EXPECT_EQ(b->m_life, 0);
    EXPECT_TRUE(inGroup(e.get())) << "reached through the bubble whose cloud was lifted";
    EXPECT_FALSE(inGroup(c.get())) << "nothing spreads from the clouded bubble";
    EXPECT_EQ(c->m_life, 1);
}

// ---- black holes --------------------------------------------------------------------

// A hole at (5, 1) (a shifted row): blue (4, 1) in its ring one, blue (3, 1) in its ring
// two, and a second hole (6, 1) beside it, which a pull never moves.
constexpr const char* kHoleBoard = "2,5,0,0\n2,6,0,0\n54,5,1,0\n0,4,1,0\n0,3,1,0\n54,6,1,0\n";

TEST_F(SpecialBoard, BlackHoleSwallowsThreeShotsAndDiesOnTheThird) {
    load(kHoleBoard);
    ge::Shared<Bubble> hole = at(5, 1);
    ASSERT_EQ(hole->m_type, BLACK_HOLE);
    ASSERT_EQ(hole->m_life, 3);
    Bubble* near = at(4, 1);
    Bubble* far = at(3, 1);
    Bubble* otherHole = at(6, 1);

    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ui->m_special_shot = false;
        const int nearBefore = near->runningActionCount();
        const int farBefore = far->runningActionCount();
        const int otherBefore = otherHole->runningActionCount();
        ge::Shared<Bubble> shot = shotAt(RED, {5, 2});
        const float shotScale = shot->m_base_scale;

        ASSERT_TRUE(ui->Black_hole_swallow(shot, hole));
        EXPECT_TRUE(ui->m_special_shot);
        EXPECT_EQ(shot->parent(), hole.get()) << "the shot ends inside the hole";
        EXPECT_EQ(shot->m_life, 0);
        EXPECT_EQ(shot->position(), (ge::Pt2{0, 0}));
        EXPECT_FLOAT_EQ(shot->m_base_scale, shotScale / hole->m_base_scale);
        EXPECT_EQ(ui->m_bubble_map.count({5, 2}), 0u) << "a swallowed shot never joins the board";
        EXPECT_EQ(hole->m_life, 3 - n);
        EXPECT_TRUE(played(31));

        if (n < 3) {
            EXPECT_TRUE(ui->m_erasr_vt.empty());
            EXPECT_EQ(hole->parent(), ui->m_bubble_layer.get());
            EXPECT_EQ(near->runningActionCount(), nearBefore + 1) << "ring one is pulled";
            EXPECT_EQ(far->runningActionCount(), farBefore + 1) << "ring two is pulled";
            EXPECT_EQ(otherHole->runningActionCount(), otherBefore) << "a hole does not pull a hole";
            h.seconds(1.3);
            EXPECT_EQ(shot->parent(), nullptr) << "the shot has shrunk away";
        } else {
            ASSERT_EQ(ui->m_erasr_vt.size(), 1u);
            EXPECT_EQ(ui->m_erasr_vt[0].cell, (Cell{5, 1}));
            EXPECT_EQ(ui->m_erasr_vt[0].bubble.get(), hole.get());
            EXPECT_EQ(hole->parent(), nullptr) << "the hole died";
            EXPECT_EQ(near->runningActionCount(), nearBefore) << "a dying hole pulls nothing";
        }
    }
}

TEST_F(SpecialBoard, WhatAHoleSwallowsByShotType) {
    struct Case {
        int shotType;
        bool swallowed;
        int lifeAfter;
    };
    const Case cases[] = {
        {RED, true, 2},      // one hurt
        {RAINBOW, true, 0},  // three hurts: a fresh hole dies at once
        {LAVA, false, 3},    // lava and magic settle beside it instead
        {MAGIC, false, 3},
    };
    load(kHoleBoard);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shotType);
        ge::Shared<Bubble> hole = at(5, 1);
        ASSERT_NE(hole, nullptr);
        hole->m_life = 3;
        ui->m_special_shot = false;
        ui->m_erasr_vt.clear();
        ge::Shared<Bubble> shot = shotAt(c.shotType, {5, 2});

        EXPECT_EQ(ui->Black_hole_swallow(shot, hole), c.swallowed);
        EXPECT_EQ(hole->m_life, c.lifeAfter);
        EXPECT_EQ(ui->m_special_shot, c.swallowed);
        EXPECT_EQ(shot->parent(), c.swallowed ? static_cast<ge::Element*>(hole.get()) : ui.get());
        EXPECT_EQ(shot->m_life, c.swallowed ? 0 : 1);
        EXPECT_EQ(ui->m_erasr_vt.size(), c.lifeAfter == 0 ? 1u : 0u);
        shot->removeFromParent();
    }

    // Only a black hole swallows.
    ge::Shared<Bubble> shot = shotAt(RED, {4, 2});
    EXPECT_FALSE(ui->Black_hole_swallow(shot, at(4, 1)));
    EXPECT_FALSE(ui->Black_hole_swallow(shot, nullptr));
    EXPECT_EQ(shot->parent(), ui.get());
    EXPECT_EQ(shot->m_life, 1);
}

TEST_F(SpecialBoard, SwallowedShotEndsTheTurnAsASpecialShot) {
    // An awake three-eyed monster at (4, 2) would count an ordinary shot.
    load(std::string(kHoleBoard) + "57,4,2,0\n");
    Bubble* eye = at(4, 2);
    eye->m_active = true;
    ge::Shared<Bubble> hole = at(5, 1);
    const std::size_t queued = ui->m_shoot_vt.size();
    ge::Shared<Bubble> shot = ui->m_shoot_vt.front();
    ui->addChild(shot, 3);
    shot->setPosition(Algorithm::Enter_pos_Back_pos_with_this({5, 2}, ui->m_bubble_layer.get()));
    ui->m_shooting = true;
    ui->m_shoot_type = shot->m_type;

    ASSERT_TRUE(ui->Black_hole_swallow(shot, hole));
    ui->m_trace_on = true;
    h.tick(2);
    EXPECT_FALSE(ui->m_shooting) << "the turn goes on";
    EXPECT_EQ(ui->m_shoot_vt.size(), queued - 1);
    EXPECT_NE(std::find(ui->m_trace.begin(), ui->m_trace.end(), "change_DiscolorType"), ui->m_trace.end())
        << "the after-shot sequence ran";
    EXPECT_FALSE(ui->m_special_shot) << "reset by the after-shot sequence";
    EXPECT_EQ(eye->m_eye_count, 0) << "a swallowed shot is not counted by the monsters";
    EXPECT_EQ(hole->m_life, 2);
}

// ---- sea-horses ---------------------------------------------------------------------

TEST_F(SpecialBoard, SeaHorsesInViewStepToAnotherColourOfTheBoard) {
    // A column of blue from row 0 to row 12 holds a sea-horse at (1, 11), in view, a
    // sea-horse at (1, 2), more than eight rows above the deepest row, and a plain red at
    // (1, 10).
    std::string board;
    for (int row = 0; row <= 12; ++row) board += "0,0," + std::to_string(row) + ",0\n";
    board += "2,1,11,4\n2,1,2,4\n2,1,10,0\n";
    load(board);
    ui->m_see_row = 12;
    Bubble* seaHorse = at(1, 11);
    ASSERT_EQ(seaHorse->m_attach, ATTACH_SEAHORSE);
    const int start = seaHorse->m_type;
    const int other = start == RED ? BLUE : RED;
    const int outOfView = at(1, 2)->m_type;

    struct Case {
        std::vector<int> colours;
        int after;
    };
    const Case cases[] = {
        {{}, start},              // no colour on the board: it keeps its own
        {{start}, start},         // only its own colour
        {{start, other}, other},  // the one other colour
        {{other, start}, start},  // and back
    };
    for (const Case& c : cases) {
        ui->m_color_vt = c.colours;
        ui->change_DiscolorType();
        EXPECT_EQ(seaHorse->m_type, c.after);
        EXPECT_EQ(seaHorse->m_attach, ATTACH_SEAHORSE);
        EXPECT_EQ(at(1, 2)->m_type, outOfView) << "out of view: unchanged";
        EXPECT_EQ(at(1, 10)->m_type, RED) << "no sea-horse: unchanged";
        h.seconds(0.6);
    }
}

}  // namespace
