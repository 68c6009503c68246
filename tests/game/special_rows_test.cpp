// Row clears of lightning and magic: the clear itself, the dim it holds, the effects.

#include <algorithm>

#include "engine/rig/rig.h"
#include "special_fixture.h"

namespace {

class SpecialRows : public SpecialLevelTest {
  protected:
    // Counts entries in the level's trace, which fills only while m_trace_on is set, so a test
    // switches it on and empties it before the first clear.
    int clears() const {
        return static_cast<int>(std::count(ui->m_trace.begin(), ui->m_trace.end(), "clearOneFloor"));
    }
    bool dimmed() const { return ui->m_black_0->isVisible(); }
};

// Row 0: blue, green, red across; row 1: blue (4, 1) and red (5, 1) under them.
constexpr const char* kRows = "0,3,0,0\n1,4,0,0\n2,5,0,0\n0,4,1,0\n2,5,1,0\n";

// Counts by the cell keys of the board map, not by the nodes on the layer, so a bubble stops
// counting as soon as its map entry goes.
int inRow(const GameUI& ui, int row) {
    int n = 0;
    for (const auto& [cell, bubble] : ui.m_bubble_map) n += cell.second == row ? 1 : 0;
    return n;
}

TEST_F(SpecialRows, RowClearTakesItsRowAndHoldsTheDimAfterwards) {
    load(kRows);
    ui->m_trace_on = true;
    ui->m_trace.clear();
    ASSERT_FALSE(dimmed());
    ASSERT_EQ(inRow(*ui, 1), 2);
    // Held by a shared reference because the clear takes the bubble out of the map, and its m_life
    // is read after that.
    ge::Shared<Bubble> blue = at(4, 1);

    ui->Deley_Light_or_magic(1, false);
    EXPECT_TRUE(ui->m_effect_busy) << "busy from the call on";
    ge::Shared<ge::Element> timer = ui->childByTag(1);
    ASSERT_NE(timer, nullptr) << "the clear runs on a node tagged with its row";

    h.tick(2);
    EXPECT_EQ(clears(), 1) << "the row is cleared at once";
    EXPECT_EQ(inRow(*ui, 1), 0) << "row 1 has left the board";
    EXPECT_EQ(inRow(*ui, 0), 3) << "row 0 stays";
    EXPECT_EQ(blue->m_life, 0);
    EXPECT_EQ(ui->m_black_count, 1);
    EXPECT_TRUE(dimmed());

    // Together with the next wait this brackets the hold: the dim is still up about 1.0 s after
    // the clear and gone by about 1.4 s.
    h.seconds(1.0);
    EXPECT_EQ(clears(), 1);
    EXPECT_TRUE(dimmed()) << "still held 1 s after the clear";
    EXPECT_TRUE(ui->m_effect_busy);

    h.seconds(0.4);
    EXPECT_EQ(ui->m_black_count, 0);
    EXPECT_FALSE(dimmed());
    EXPECT_FALSE(ui->m_effect_busy) << "the turn loop may go on";
    EXPECT_EQ(timer->parent(), nullptr) << "the timer node is gone";
}

TEST_F(SpecialRows, TwoRowClearsKeepTheDimUntilTheLaterEnds) {
    load(kRows);
    ui->m_trace_on = true;
    ui->m_trace.clear();
    // Row 0 starts at 0 s and row 1 at about 0.6 s. At about 1.4 s the first hold is over while
    // the second is only 0.8 s old; at about 1.9 s the second, 1.3 s old, is over too.
    ui->Deley_Light_or_magic(0, true);
    h.seconds(0.6);
    ui->Deley_Light_or_magic(1, false);
    h.tick(2);
    EXPECT_EQ(clears(), 2);
    EXPECT_EQ(ui->m_black_count, 2);

    h.seconds(0.8);  // the first has let go, the second holds
    EXPECT_EQ(ui->m_black_count, 1);
    EXPECT_TRUE(dimmed());
    EXPECT_TRUE(ui->m_effect_busy);

    h.seconds(0.5);
    EXPECT_EQ(ui->m_black_count, 0);
    EXPECT_FALSE(dimmed());
    EXPECT_FALSE(ui->m_effect_busy);
}

TEST_F(SpecialRows, CutSceneDimFollowsTheCutSceneCount) {
    load(kRows);
    ui->m_cutscene_count = 1;
    // The dim is brought in line with the count during a frame, so each change needs a tick before
    // it shows.
    h.tick();
    EXPECT_TRUE(ui->m_black_1->isVisible());
    EXPECT_FALSE(dimmed()) << "the row dim is separate";
    ui->m_cutscene_count = 0;
    h.tick();
    EXPECT_FALSE(ui->m_black_1->isVisible());
}

TEST_F(SpecialRows, RowEffectsSitOnTheirRowAndLeaveWhenDone) {
    load(kRows);
    struct Case {
        const char* name;
        // Null selects LightingDie_effect, which takes no row and is expected at row 0.
        void (GameUI::*play)(int);
        int row;
        int depth;
    };
    const float d = Algorithm::cellSize();
    const Case cases[] = {
        {"lightning", &GameUI::Lighting_effect, 2, 3},
        {"magic", &GameUI::Magic_effect, 4, 2},
        {"lightning death", nullptr, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The effect calls return nothing, so the new rig is found as the one missing from this
        // snapshot.
        std::vector<ge::Rig*> before;
        for (const auto& child : ui->m_bubble_layer->children())
            if (auto* r = dynamic_cast<ge::Rig*>(child.get())) before.push_back(r);
        if (c.play != nullptr)
            (ui.get()->*c.play)(c.row);
        else
            ui->LightingDie_effect();

        ge::Rig* rig = nullptr;
        for (const auto& child : ui->m_bubble_layer->children())
            if (auto* r = dynamic_cast<ge::Rig*>(child.get());
                r != nullptr && std::find(before.begin(), before.end(), r) == before.end())
                rig = r;
        ASSERT_NE(rig, nullptr);
        EXPECT_EQ(rig->localZ(), c.depth);
        EXPECT_FLOAT_EQ(rig->x(), 720.0f / 2);
        // Rows are d - 7 apart and y falls as the row grows: row 2 puts the rig's centre 3 * (d -
        // 7) below half its height, row 4 puts it 5 * (d - 7) below.
        EXPECT_FLOAT_EQ(rig->y(), rig->size().h / 2 - (d - 7) * static_cast<float>(c.row + 1));
        // Keeps the rig alive past its removal so that its parent can still be read.
        ge::Shared<ge::Rig> keep(rig);
        h.seconds(3);
        EXPECT_EQ(keep->parent(), nullptr) << "removed when its movement ended";
    }
    EXPECT_TRUE(played(29));
    EXPECT_TRUE(played(32));
}

}  // namespace
