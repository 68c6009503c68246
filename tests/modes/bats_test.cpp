// Free bats above the pots (release, perches, upgrades, scores, departures) and bat
// bubbles carried back to the board.

#include "audio/audio_manager.h"
#include "engine/rig/rig.h"
#include "modes_fixture.h"

namespace {

// The target counts empty cells in row 0, which has 11, so the level stays open while a single
// bubble is left there. The tests can cut bubbles loose without winning by accident.
constexpr const char* kClassic = "0,10,3,11,1000,2000,3000,0,0";

class BatTest : public ModeLevelTest {
  protected:
    BatControl& bats() { return *ui->m_batControl; }

    /// Rows 0 and 1 of colours.
    static std::string twoRows() {
        // Row 0 has 11 cells and row 1 has 10. The colours of row 1 start one step later than
        // those of row 0.
        std::string out;
        for (int c = 0; c < 11; ++c) out += line(c % 3, c, 0);
        for (int c = 0; c < 10; ++c) out += line((c + 1) % 3, c, 1);
        return out;
    }

    /// The tag's sound played since `before` (each play takes a new handle).
    static bool playedSince(int tag, unsigned before) {
        // Comparing with kNoHandle as well keeps a tag that has no handle from counting as played.
        const unsigned now = AudioManager::GetInstance()->handleOf(tag);
        return now != AudioManager::kNoHandle && now != before;
    }
    static unsigned handle(int tag) { return AudioManager::GetInstance()->handleOf(tag); }

    /// Lone bats ("Dragon" rigs) flying over the level screen.
    int loneBats() const {
        // Only direct children of the level screen are counted. A bat that still sits on its
        // bubble is a child of that bubble and is left out, so the tests see a bat come free as a
        // rise of one.
        int n = 0;
        for (const auto& child : ui->children()) {
            auto* rig = dynamic_cast<ge::Rig*>(child.get());
            n += rig && child->name() == "Dragon" && rig->armatureName() == "baoqiu_bianfu" ? 1 : 0;
        }
        return n;
    }

    /// Sends every perched bat away at once (no sounds counted).
    void clearBats() {
        while (!bats().m_bat_vt.empty()) bats().bat_fly();
        // The bats leave the list at once but are still flying off, and this wait lets them get
        // off the stage.
        h.seconds(1.1);
    }
};

TEST_F(BatTest, TwoBatsComeAtTheStartFromTheSideOfTheirPerchAndGetABodyOnArrival) {
    load(kClassic, twoRows());
    ASSERT_EQ(bats().m_bat_vt.size(), 2u);
    EXPECT_EQ(bats().m_leftNum + bats().m_rightNum, 2);
    // These two bats were released by the level start itself, and load() has already run long
    // enough for them to arrive.
    for (const auto& bat : bats().m_bat_vt) {
        EXPECT_EQ(bat->parent(), ui.get());
        EXPECT_EQ(bat->localZ(), 3);
        EXPECT_TRUE(bat->m_has_body);
        EXPECT_NEAR((bat->position() - bat->m_home).length(), 0, 1e-3);
        // 720 * 0.057777778 is 41.6, the `bw` of the perch test, and divided by 90 it gives a
        // scale of about 0.462.
        EXPECT_FLOAT_EQ(bat->scale(), 720 * 0.057777778f / 90);
    }

    clearBats();
    // Eleven bodies belong to the world without bats, and each perched bat adds one.
    EXPECT_EQ(ui->m_box2d->world()->GetBodyCount(), 11) << "their bodies left with them";
    // The perch is drawn at random, so several fixed seeds are tried, each of them repeatable.
    for (long seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        srand48(seed);
        Bat* bat = bats().init_bat({0, 0});
        ASSERT_NE(bat, nullptr);
        // The side is read from the perch the bat was given, not from where it is now: a home left
        // of 360 means an entry from x = -100, otherwise from x = 820.
        const bool left = bat->m_home.x < 360;
        // One frame puts the bat on its way, so it is near the entry point but no longer exactly
        // on it, hence the tolerance of 60.
        h.tick();
        const ge::Pt2 entry = left ? ge::Pt2{-100, 720} : ge::Pt2{820, 720};
        EXPECT_LT((bat->position() - entry).length(), 60)
            << "it comes in from its side at height W";
        EXPECT_FALSE(bat->m_has_body) << "no body while it flies in";
        h.seconds(0.55);
        EXPECT_TRUE(bat->m_has_body);
        // An empty stage for the next seed keeps the limits on bats from getting in the way.
        clearBats();
    }
}

TEST_F(BatTest, PerchesKeepClearOfTheEdgesTheLauncherAndEachOther) {
    load(kClassic, twoRows());
    // In numbers `bw` is 41.6 and `spacing` is 65.45 + 25.6, about 91.05.
    const float w = 720, c = 65, bw = w * 0.057777778f, spacing = w / 11 + w * 48 / 1080 * 0.8f;
    for (long seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        srand48(seed);
        ge::Pt2 p;
        // choosePerch() only proposes a place and adds no bat, so all 60 draws are made against
        // the same two bats from the level start.
        ASSERT_TRUE(bats().choosePerch(p));
        // The band runs from 20.8 to about 86.25, and its mirror image on the right from about
        // 633.75 to 699.2.
        EXPECT_FALSE(bw / 2 < p.x && p.x < w / 11 + bw / 2) << "left edge band";
        EXPECT_FALSE(w - w / 11 - bw / 2 < p.x && p.x < w - bw / 2) << "right edge band";
        // The gap is not centred: it runs from 295 to 490, twice as far to the right of the middle
        // as to the left.
        EXPECT_FALSE(w / 2 - c < p.x && p.x < w / 2 + 2 * c) << "over the launcher";
        // 1280 * 0.328125 is 420, so y is at most 387.5. The next check sets the lower end at 225,
        // with 1 to spare for rounding.
        EXPECT_LE(p.y, 1280 * 0.328125f - c / 2) << "below the launcher line";
        EXPECT_GE(p.y, 1280 * 0.328125f - c / 2 - 2 * c - c / 2 - 1);
        for (const auto& bat : bats().m_bat_vt)
            EXPECT_GE(std::trunc((p - bat->m_home).length()), spacing);
    }
    // With four bats on a half, that half takes no more.
    bats().m_leftNum = 4;
    for (long seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        ge::Pt2 p;
        // With one half closed a draw may find no place. That is allowed, but a place that is
        // found must be on the right.
        if (!bats().choosePerch(p)) continue;
        EXPECT_GE(p.x, 360) << seed;
    }
}

TEST_F(BatTest, SixBatsAtMostThenTheOldestTurnGreenThenGold) {
    load(kClassic, twoRows());
    srand48(3);
    // Two bats are there already. A call can come back without a bat when no perch is found, so
    // the loop goes by the counters and has a limit on its tries.
    for (int tries = 0; tries < 40 && bats().m_leftNum + bats().m_rightNum < 6; ++tries)
        bats().init_bat({0, 0});
    ASSERT_EQ(bats().m_bat_vt.size(), 6u);
    EXPECT_LE(bats().m_leftNum, 4);
    EXPECT_LE(bats().m_rightNum, 4);
    h.seconds(1);

    // The levels are listed in the order of m_bat_vt, oldest bat first: 0 is blue, 1 green and 2
    // gold.
    struct Step {
        int sound;
        std::vector<int> levels;
    } steps[] = {
        {23, {1, 0, 0, 0, 0, 0}}, {23, {1, 1, 0, 0, 0, 0}}, {23, {1, 1, 1, 1, 1, 0}},
        {23, {1, 1, 1, 1, 1, 1}}, {22, {2, 1, 1, 1, 1, 1}}, {22, {2, 2, 2, 2, 2, 2}},
    };
    // The releases add up to 12: six turn the bats green one by one, and the seventh starts again
    // with the oldest and turns it gold.
    const int calls[] = {1, 1, 3, 1, 1, 5};  // releases before each expected state
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        // The handle is taken before the releases, because a sound shows only as a change of
        // handle.
        const unsigned before = handle(steps[i].sound);
        for (int k = 0; k < calls[i]; ++k)
            EXPECT_EQ(bats().init_bat({0, 0}), nullptr) << "nothing more is released";
        EXPECT_TRUE(playedSince(steps[i].sound, before));
        std::vector<int> levels;
        for (const auto& bat : bats().m_bat_vt) levels.push_back(bat->m_batLevel);
        EXPECT_EQ(levels, steps[i].levels);
    }
    // All gold: nothing happens.
    const unsigned gold = handle(22), green = handle(23);
    bats().init_bat({0, 0});
    EXPECT_EQ(handle(22), gold);
    EXPECT_EQ(handle(23), green);
    EXPECT_EQ(bats().m_bat_vt.size(), 6u);
}

TEST_F(BatTest, HitsScoreByLevelAndByRunsOfQuickHits) {
    struct Hit {
        float gap;  // seconds since the hit before
        int points;
    };
    // A hit is worth 25, 50 or 125 by level, times its place in the run. A gap of 0.29 s continues
    // the run and 0.3 s starts a new one. The factor stops at 11, so gold ends at 125 * 11 = 1375.
    struct Case {
        const char* what;
        int level;
        std::vector<Hit> hits;
    } cases[] = {
        {"blue: a run of three, then a pause", 0, {{1, 25}, {0.1f, 50}, {0.29f, 75}, {0.3f, 25}}},
        {"green counts double", 1, {{1, 50}, {0.1f, 100}}},
        {"gold: the fourth quick hit", 2, {{1, 125}, {0.1f, 250}, {0.1f, 375}, {0.1f, 500}}},
        {"the run stops at eleven",
         2,
         {{1, 125},
          {0, 250},
          {0, 375},
          {0, 500},
          {0, 625},
          {0, 750},
          {0, 875},
          {0, 1000},
          {0, 1125},
          {0, 1250},
          {0, 1375},
          {0, 1375}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This bat is never put on a stage, so its clock stands still and the test moves it by
        // hand.
        ge::Shared<Bat> bat = Bat::create();
        bat->m_batLevel = c.level;
        for (const Hit& hit : c.hits) {
            bat->m_hitTime += hit.gap;
            EXPECT_EQ(bat->collide(), hit.points);
        }
    }
}

TEST_F(BatTest, PerchedBatScoresAndShowsOneGrowingLabel) {
    load(kClassic, twoRows());
    Bat* bat = bats().m_bat_vt.front();
    ge::Shared<Bubble> falling = Bubble::create(BallData(BLUE, ATTACH_NONE, 0, 0));
    const int score = ui->m_score;
    // The hit clock runs while the bat is on stage.
    bat->m_hitTime = 0;
    // 18 frames at 60 per second are 0.3 s.
    h.tick(18);
    EXPECT_NEAR(bat->m_hitTime, 0.3f, 1e-3);

    // The counter is set well past the 20 frames between hit sounds, so the first hit is free to
    // play.
    ui->m_effect_ticks[0] = 100;
    const unsigned before = handle(8);
    ui->batHit(bat, falling, 0);
    EXPECT_TRUE(playedSince(8, before)) << "the first hit's sound";
    const unsigned after = handle(9);
    ui->batHit(bat, falling, 1);
    EXPECT_EQ(handle(9), after) << "at most one hit sound per 20 frames";
    EXPECT_EQ(ui->m_score - score, 25 + 50);
    auto* label = dynamic_cast<ge::FontLabel*>(bat->childByName("Bat_score"));
    ASSERT_NE(label, nullptr);
    // The label shows the sum of the run, 25 + 50, not the points of the last hit.
    EXPECT_EQ(label->text(), "75");
    int labels = 0;
    for (const auto& child : bat->children()) labels += child->name() == "Bat_score" ? 1 : 0;
    EXPECT_EQ(labels, 1);
    h.seconds(3);
    EXPECT_EQ(bat->childByName("Bat_score"), nullptr) << "it rose and went";
}

TEST_F(BatTest, ShotThatPopsNothingSendsTheTwoOldestAway) {
    struct Case {
        int perched;
        std::size_t left;
        bool sounds;
    } cases[] = {{3, 1, true}, {1, 0, true}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perched);
        load(kClassic, twoRows());
        clearBats();
        for (int i = 0; i < c.perched; ++i) bats().init_bat({0, 0});
        // The bats need their bodies first, since a bat that is still flying in is not sent away.
        h.seconds(0.6);
        ASSERT_EQ(bats().m_bat_vt.size(), static_cast<std::size_t>(c.perched));
        // These shared pointers keep the bats alive after they leave m_bat_vt, so their parent can
        // still be looked at below.
        std::vector<ge::Shared<Bat>> before(bats().m_bat_vt.begin(), bats().m_bat_vt.end());
        const unsigned s21 = handle(21), s44 = handle(44);
        ui->batsComboBroken();
        EXPECT_EQ(playedSince(21, s21), c.sounds);
        EXPECT_EQ(playedSince(44, s44), c.sounds);
        ASSERT_EQ(bats().m_bat_vt.size(), c.left);
        if (c.left > 0) {
            EXPECT_EQ(bats().m_bat_vt.front(), before.back()) << "the youngest stays";
        }
        EXPECT_EQ(bats().m_leftNum + bats().m_rightNum, static_cast<int>(c.left));
        EXPECT_EQ(ui->m_box2d->world()->GetBodyCount(), 11 + static_cast<int>(c.left));
        h.seconds(1.1);
        // Adding c.left on this side skips the bats that stay, which are the last ones. With three
        // bats and one left, i is 0 and 1.
        for (std::size_t i = 0; i + c.left < before.size(); ++i)
            EXPECT_EQ(before[i]->parent(), nullptr) << "flew off the top and back to the pool";
    }
}

TEST_F(BatTest, BatStillFlyingInIsNotSentAway) {
    load(kClassic, twoRows());
    clearBats();
    Bat* bat = bats().init_bat({0, 0});
    ASSERT_NE(bat, nullptr);
    ui->batsComboBroken();
    EXPECT_EQ(bats().m_bat_vt.size(), 1u) << "no bat has a body yet";
    h.seconds(0.6);
    EXPECT_TRUE(bat->m_has_body);
}

TEST_F(BatTest, BatBubbleCutLooseIsCarriedToAFreeCellBesideTheBoard) {
    // The bat bubble (5, 3) hangs on (5, 2) alone.
    load(kClassic, twoRows() + line(GREEN, 5, 2) + line(RANDOM_BAT, 5, 3));
    ge::Shared<Bubble> batBubble = at(5, 3);
    ASSERT_NE(batBubble, nullptr);
    // RANDOM_BAT exists only in the level file. On the board the bubble has a colour and carries
    // its bat as an attachment.
    ASSERT_EQ(batBubble->m_attach, ATTACH_BAT);
    ui->queueErase(ui->m_bubble_map.at({5, 2}));
    ui->End_shoot_check();
    EXPECT_EQ(at(5, 3), nullptr) << "it lost its hold";
    // The hang search has to come first: it gathers the places in m_batPos_vt from which
    // sendBats() picks one.
    ui->check_Drops();
    ui->sendBats();
    EXPECT_TRUE(batBubble->m_bat_carried);
    h.seconds(3);
    const Cell home = GameUI::cellOf(*batBubble);
    ASSERT_EQ(at(home.first, home.second), batBubble.get()) << "back on the board";
    EXPECT_GE(home.second, 1) << "never beside the ceiling";
    EXPECT_EQ(batBubble->m_life, 1);
    EXPECT_EQ(batBubble->parent(), ui->m_bubble_layer.get());
    EXPECT_EQ(ui->m_box2d->fallingOf(batBubble.get()), nullptr) << "it never fell";
    // Both lists must be empty, or the bubble would still count as waiting or on its way.
    EXPECT_TRUE(ui->m_batBall_vt.empty());
    EXPECT_TRUE(ui->m_bat_map.empty());
}

TEST_F(BatTest, BatBubbleArrivingOnATakenCellIsSentAgain) {
    load(kClassic, twoRows() + line(GREEN, 5, 2) + line(RANDOM_BAT, 5, 3));
    ge::Shared<Bubble> batBubble = at(5, 3);
    // Taken off the map by hand, the bubble is in the state of one that was cut loose, without
    // running a whole shot.
    ui->m_bubble_map.erase({5, 3});
    const Cell first{4, 2};
    ui->m_batBubbles->BatBall_Fly(batBubble, first);
    // Another bubble takes the cell meanwhile.
    ge::Shared<Bubble> other =
        Bubble::create(BallData(RED, ATTACH_NONE, first.first, first.second));
    ui->m_bubble_layer->addChild(other);
    // The map entry is what makes the cell taken. The layer above only puts the bubble on the
    // stage.
    ui->m_bubble_map[first] = other;
    h.seconds(3);
    EXPECT_EQ(at(first.first, first.second), other.get());
    const Cell home = GameUI::cellOf(*batBubble);
    EXPECT_NE(home, first);
    EXPECT_EQ(at(home.first, home.second), batBubble.get()) << "a fresh hang search sent it on";
}

TEST_F(BatTest, WaitingBatBubbleWithNoFreeCellOrAfterTheWinFallsAndItsBatFliesOff) {
    struct Case {
        const char* what;
        bool won;
    } cases[] = {{"nowhere to go", false}, {"the level is won", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // (5, 1) hangs on (5, 0) alone.
        load(kClassic, line(GREEN, 5, 0) + line(RANDOM_BAT, 5, 1) + line(GREEN, 10, 0));
        ge::Shared<Bubble> batBubble = at(5, 1);
        ASSERT_NE(batBubble, nullptr);
        // Other bats may be about already, so the test looks for one more than this count.
        const int lone = loneBats();
        ui->queueErase(ui->m_bubble_map.at({5, 0}));
        ui->End_shoot_check();
        ASSERT_EQ(ui->m_batBall_vt.size(), 1u) << "it waits for its bat";
        if (c.won) {
            ui->m_target_done = true;  // the next frame lets it go
        } else {
            // No visible bubble hangs anywhere, so there is no place to carry it to.
            ui->check_Drops();
            // The green bubble at (10, 0) still hangs, so the search did find places. Emptying the
            // list stands for a board without any.
            ui->m_batPos_vt.clear();
            ui->sendBats();
        }
        h.tick(2);
        EXPECT_TRUE(ui->m_batBall_vt.empty());
        EXPECT_EQ(batBubble->childByName("Dragon"), nullptr);
        EXPECT_EQ(loneBats(), lone + 1) << "the bat flies off alone";
        EXPECT_EQ(batBubble->m_life, 0);
        EXPECT_NE(ui->m_box2d->fallingOf(batBubble.get()), nullptr)
            << "the bubble falls into the pots";
        // The falling bubble must not be left under any cell, or the board would still treat it as
        // hanging.
        for (const auto& [cell, b] : ui->m_bubble_map) EXPECT_NE(b.get(), batBubble.get());
    }
}

TEST_F(BatTest, PoppedBatBubbleLetsItsBatFlyOff) {
    load(kClassic, twoRows() + line(RANDOM_BAT, 5, 2));
    ge::Shared<Bubble> batBubble = at(5, 2);
    const int lone = loneBats();
    // The bubble is marked dead, queued and then erased, the steps of a normal pop, and its bat
    // has to come free during them.
    batBubble->die();
    ui->queueErase(batBubble);
    ui->Check_m_erasr_vt();
    EXPECT_EQ(at(5, 2), nullptr);
    EXPECT_EQ(loneBats(), lone + 1);
    h.seconds(7);
    EXPECT_EQ(loneBats(), lone) << "it flew off the screen";
}

}  // namespace
