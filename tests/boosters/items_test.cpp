// The pre-level items and magics at level start: lava, five extra bubbles, the fire rain,
// the oracle, the aim and the butterfly elf; each ends in play with input on.

#include <map>
#include <set>

#include "booster_fixture.h"
#include "game/boosters/butterfly_elf.h"
#include "game/boosters/fire_rain.h"
#include "game/shooter/guide_line.h"

namespace {

// Starts levels with a pre-level item or magic and checks what its show does to the queue, the
// board, the guide line and the input flag. Play starting and input being handed over are separate
// moments, so untilInput() waits for both before an end state is judged. Where something exists
// only during a show, the test steps frame by frame or waits for it before play. The tests of the
// rain's targets and the elf's return instead set the object's row and call it directly, which
// lets one test try several situations.
class Items : public BoosterTest {
  protected:
    /// Runs until input is on (a start show may still be running when play starts).
    void untilInput(GameUI* ui) {
        ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->m_touch_on && ui->m_playing; }, 1800))
            << "the level never hands input over";
    }
    // Gives queue positions, with 0 for the bubble at the front.
    static std::vector<int> lavaAt(const GameUI* ui) {
        std::vector<int> out;
        for (std::size_t i = 0; i < ui->m_shoot_vt.size(); ++i)
            if (ui->m_shoot_vt[i]->m_type == LAVA) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(Items, LavaTurnsEveryTenthQueueBubbleShiftedByAGiftBooster) {
    GameUI* ui = playing(20, rows(3), 25, 0, false, true);
    ASSERT_NE(ui, nullptr);
    // With 25 shots the next place would be 30, past the end of the queue.
    EXPECT_EQ(lavaAt(ui), (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(ui->m_lava_count, -1);
    ui->removeFromParent();
    harness->tick();

    // Level 2 on a fresh save puts the unlocked rainbow in front first.
    GameUI* gift = playing(2, rows(3), 25, 0, false, true);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->m_shoot_vt.front()->m_type, RAINBOW);
    // The rainbow holds place 0, so the places 0, 10 and 20 each move back by one.
    EXPECT_EQ(lavaAt(gift), (std::vector<int>{1, 11, 21}));
}

TEST_F(Items, FiveExtraBubblesComeWithTheirShowBeforePlay) {
    writeLevel(20, "0,8,3,11,1000,2000,3000,0,0", rows(3));
    // start() is used because playing() would run on until play begins, past the picture looked
    // for next.
    GameUI* ui = start(20, 0, true);
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ge::App::get().runUntil(
        [ui] {
            for (const auto& c : ui->children())
                if (auto* p = dynamic_cast<ge::Picture*>(c.get());
                    p && p->pictureName() == "UI/PropIcons/show_get_props_add.png")
                    return true;
            return false;
        },
        600))
        << "the item's picture";
    untilInput(ui);
    EXPECT_EQ(ui->m_shoot_vt.size(), 13u);
    // The queue holds 8 + 5 = 13 bubbles, while this counter reads one less.
    EXPECT_EQ(ui->m_levelData.shots, 12);
    EXPECT_FALSE(ui->m_adding_ball);
}

TEST_F(Items, FireRainTargetsTheLowestRowAtSixThenEveryTwentyOneRows) {
    struct Case {
        int rowsDown;                 // rows 0 .. rowsDown - 1 hold bubbles
        std::set<int> bombRows;       // rows of bombs (they hold the board up, but the rain
                                      // never picks them)
        std::vector<int> targetRows;  // rows of the targets in order
    } cases[] = {
        {51, {}, {6, 27, 48}},
        {51, {5, 6, 27}, {4, 25, 46}},
        {4, {}, {3}},
        {30, {}, {6, 27}},
    };
    // The search starts at row 6 and moves up past rows without a target; the next search starts
    // 21 rows below the row that was hit. In the second case rows 6 and 5 are bombs, so it takes
    // 4, then 4 + 21 = 25, then 46. It ends once the start lies below the board: with 30 rows the
    // next start after 27 is 48, and row 29 is not taken instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowsDown);
        std::string text;
        for (int r = 0; r < c.rowsDown; ++r) {
            const bool bombs = c.bombRows.count(r) != 0;
            text += std::string(bombs ? "58" : "0") + ",1," + std::to_string(r) + ",0,,,,,\n" +
                    (bombs ? "58" : "1") + ",3," + std::to_string(r) + ",0,,,,,\n";
        }
        GameUI* ui = playing(20, text);
        ASSERT_NE(ui, nullptr);
        FireRain* rain = ui->fireRain();
        // No rain was chosen for this level, so the start row is set and the search run by hand;
        // only the choice of targets is tested, not the strikes.
        rain->m_fireRain_row = FireRain::kFirstRow;
        rain->check_FireRain_ball();
        std::vector<int> rowsHit;
        // The y of get_m_pos() is a board row here, not a screen coordinate, so it compares
        // directly with the expected rows.
        for (const auto& b : rain->m_fireRain_vt)
            rowsHit.push_back(static_cast<int>(b->get_m_pos().y));
        EXPECT_EQ(rowsHit, c.targetRows);
        // Takes this level off before the next case starts another.
        ui->removeFromParent();
        harness->tick();
    }
}

TEST_F(Items, FireRainWithoutEligibleBubblesStrikesNothingAndGoesOn) {
    // Only bombs from row 0 to row 6: no row at or above row 6 has a target.
    std::string text;
    for (int r = 0; r <= 6; ++r) text += "58,5," + std::to_string(r) + ",0,,,,,\n";
    writeLevel(20, "0,10,3,11,1000,2000,3000,0,0", text);
    GameUI* ui = start(20, 2);
    ASSERT_NE(ui, nullptr);
    // Counted before the show has run, so any bubble burnt during it would show as a difference.
    const std::size_t board = ui->m_bubble_map.size();
    // The show has to end and hand over input even with an empty target list; a show that waited
    // for a strike would time out here.
    untilInput(ui);
    EXPECT_TRUE(ui->fireRain()->m_fireRain_vt.empty());
    EXPECT_EQ(ui->m_bubble_map.size(), board) << "the bombs stay";
}

TEST_F(Items, FireRainBurnsItsTargetsAndTheFiveExtraFollowWithoutTheirPicture) {
    writeLevel(20, "0,10,3,11,1000,2000,3000,0,0", rows(8));
    GameUI* ui = start(20, 2, true);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->m_pre_sparks);
    bool picture = false;
    const std::size_t board = ui->m_bubble_map.size();
    // Stops on the same condition as untilInput(), but looks at the children after each frame,
    // since a picture that came and went would not be seen at the end.
    for (int t = 0; t < 1800 && !(ui->m_playing && ui->m_touch_on); ++t) {
        harness->tick();
        for (const auto& c : ui->children())
            if (auto* p = dynamic_cast<ge::Picture*>(c.get());
                p && p->pictureName() == "UI/PropIcons/show_get_props_add.png")
                picture = true;
    }
    // The loop also ends after 1800 frames, so this tells a finished show from a timeout.
    ASSERT_TRUE(ui->m_playing && ui->m_touch_on);
    EXPECT_FALSE(picture) << "the five come without the item's own show";
    // Eight rows reach down to row 7: row 6 is hit, and the next start, 27, is below the board.
    ASSERT_EQ(ui->fireRain()->m_fireRain_vt.size(), 1u);
    EXPECT_EQ(ui->fireRain()->m_fireRain_index, 1);
    EXPECT_LT(ui->m_bubble_map.size(), board) << "the strike burnt its target and ring";
    // The 10 shots of the level plus the five extra.
    EXPECT_EQ(ui->m_shoot_vt.size(), 15u);
    EXPECT_GT(ui->m_score, 0) << "the ring scores";
}

TEST_F(Items, TheOracleSwapsThreeTimesAndShowsThreeQueueBubbles) {
    GameUI* ui = playing(20, rows(3), 10, 1);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->m_pre_three);
    untilInput(ui);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ui->m_shoot_vt[static_cast<std::size_t>(i)]->isVisible()) << i;
    EXPECT_EQ(ui->m_shoot_vt[2]->position(), ui->slotPosition(2));
    EXPECT_EQ(ui->m_black_count, 0) << "the dim is off again";
}

TEST_F(Items, TheOracleShowRunsItsSwapsBeforePlay) {
    writeLevel(20, "0,10,3,11,1000,2000,3000,0,0", rows(3));
    GameUI* ui = start(20, 1);
    ASSERT_NE(ui, nullptr);
    std::vector<ge::Shared<Bubble>> fronts;
    for (int t = 0; t < 1800 && !ui->m_playing; ++t) {
        harness->tick();
        // Notes the front bubble only when it differs from the last one noted, so the starting
        // bubble and three swaps give 4 entries, even if the same two trade places. The shared
        // pointers keep noted bubbles alive, so a new bubble cannot reuse an address and pass for
        // an old one.
        if (!ui->m_shoot_vt.empty() && (fronts.empty() || fronts.back() != ui->m_shoot_vt.front()))
            fronts.push_back(ui->m_shoot_vt.front());
    }
    EXPECT_EQ(fronts.size(), 4u) << "three swaps of the launcher bubbles";
}

TEST_F(Items, TheAimSweepsTheGuideAndKeepsItLong) {
    writeLevel(20, "0,10,3,11,1000,2000,3000,0,0", rows(3));
    GameUI* ui = start(20, 3);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->m_pre_aim);
    // Extreme starting values let the first position seen set both ends.
    float minX = 1e9f, maxX = -1e9f;
    bool shown = false;
    for (int t = 0; t < 1800 && !ui->m_playing; ++t) {
        harness->tick();
        // Positions count only while the line is shown, so a touch position left from before the
        // sweep cannot widen the range.
        if (ui->m_guideLine->isLineShown()) {
            shown = true;
            minX = std::min(minX, ui->m_touch_pos.x);
            maxX = std::max(maxX, ui->m_touch_pos.x);
        }
    }
    ASSERT_TRUE(ui->m_playing);
    EXPECT_TRUE(shown);
    EXPECT_LT(minX, -0.5f) << "the sweep reaches the left";
    EXPECT_GT(maxX, 0.5f) << "and the right";
    EXPECT_FALSE(ui->m_guideLine->isLineShown()) << "the line goes when play starts";
    untilInput(ui);
}

TEST_F(Items, TheButterflyChangesALowBubbleAndGivesTheTouchBack) {
    GameUI* ui = playing(20, rows(8), 10, 0, false, false, true);
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->m_touch_on) << "the elf holds input while it is on screen";
    // Types are copied as plain numbers, because the elf's change would also be seen through the
    // bubbles themselves.
    std::map<GameUI::Cell, int> before;
    for (const auto& [cell, b] : ui->m_bubble_map) before[cell] = b->m_type;
    untilInput(ui);
    std::vector<std::pair<GameUI::Cell, int>> changed;
    // A cell missing from the copy reads as 0 through operator[], so a new bubble of any other
    // type would be listed as a change too.
    for (const auto& [cell, b] : ui->m_bubble_map)
        if (before[cell] != b->m_type) changed.push_back({cell, b->m_type});
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_GE(changed[0].first.second, 3) << "one of the five lowest rows (3..7)";
    const int t = changed[0].second;
    EXPECT_TRUE(t == BOMB || t == LIGHTNING || t == ADD_THREE) << t;
    // The elf keeps the lowest row at its visit, 7 for eight rows; its return is measured from
    // this.
    EXPECT_EQ(ui->butterflyElf()->m_butterfly_y, 7);
    // Input comes back before the elf has left the screen, hence the extra wait.
    harness->seconds(1.5);
    EXPECT_EQ(ui->childByName("XJL_FX_Effect"), nullptr) << "it flew off";
}

TEST_F(Items, TheButterflyComesBackOnceTheBoardRoseBySixteenRows) {
    GameUI* ui = playing(20, rows(3), 10);
    ASSERT_NE(ui, nullptr);
    ButterflyElf* elf = ui->butterflyElf();
    struct Case {
        int lastVisit;
        bool visits;
    } cases[] = {{17, false}, {18, true}, {40, true}};
    // Three rows put the lowest at 2. From 17 the board rose by 15, which is too little; from 18
    // it rose by 16, the first value that brings a visit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastVisit);
        elf->m_butterfly_y = c.lastVisit;
        elf->returnVisit();
        harness->tick(2);
        EXPECT_EQ(ui->childByName("XJL_FX_Effect") != nullptr, c.visits);
        untilInput(ui);
        EXPECT_EQ(elf->m_butterfly_y, c.visits ? 2 : c.lastVisit)
            << "a visit takes the lowest row again";
        // Gives the elf time to leave, so the next case does not find the effect of this visit.
        harness->seconds(2);
    }
}

}  // namespace
