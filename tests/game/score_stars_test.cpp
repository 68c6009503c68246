// The score and the star bar: stars one per score change and in order, the bar's growth
// by one point per frame, the markers along the bar.

#include <gtest/gtest.h>

#include <vector>

#include "engine/rig/rig.h"
#include "game/score/game_top_ui.h"
#include "score_level_fixture.h"

namespace {

/// The level of AimLevelTest: stars at 1000, 2000 and 3000.
class ScoreStars : public ScoreLevelTest {
  protected:

    /// Star shows ("hdmz") now on the layer, by their tag (the star they bring).
    std::vector<int> starShows() const {
        std::vector<int> tags;
        for (const auto& child : ui->children()) {
            auto* rig = dynamic_cast<ge::Rig*>(child.get());
            if (rig && rig->armatureName() == "hdmz") tags.push_back(rig->tag());
        }
        return tags;
    }
};

TEST_F(ScoreStars, StarsComeOnePerScoreChangeAndInOrder) {
    ASSERT_NE(bar(), nullptr);
    struct Step {
        int points;
        int score;
        int stars;
        int barScore;
    };
    // The first change jumps past all three thresholds and still earns one star only.
    const Step steps[] = {
        {500, 500, 0, 16},   // 500 / 3000 = 0.1666..., a whole number would give 0
        {0, 500, 0, 16},     // nothing added: no change, no star
        {-40, 500, 0, 16},
        {3000, 3500, 1, 100},
        {1, 3501, 2, 100},
        {1, 3502, 3, 100},
        {1, 3503, 3, 100},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.points);
        ui->addScore(s.points);
        EXPECT_EQ(ui->m_score, s.score);
        EXPECT_EQ(ui->m_star_num, s.stars);
        EXPECT_EQ(ui->m_bar_score, s.barScore);
        EXPECT_EQ(bar()->scoreLabel()->text(), std::to_string(s.score));
    }
    EXPECT_EQ(starShows(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ScoreStars, ThresholdIsReachedAtItsExactScore) {
    ui->addScore(999);
    EXPECT_EQ(ui->m_star_num, 0);
    ui->addScore(1);
    EXPECT_EQ(ui->m_star_num, 1);
    ui->addScore(999);
    EXPECT_EQ(ui->m_star_num, 1);
    ui->addScore(1);
    EXPECT_EQ(ui->m_star_num, 2);
}

TEST_F(ScoreStars, StarShowLightsItsMarkerAndLeaves) {
    ui->addScore(1000);
    ASSERT_EQ(starShows(), (std::vector<int>{1}));
    EXPECT_FALSE(bar()->star(0)->isBright());
    h.seconds(5);
    EXPECT_TRUE(starShows().empty());
    EXPECT_TRUE(bar()->star(0)->isBright());
    EXPECT_FALSE(bar()->star(1)->isBright());
    EXPECT_EQ(ui->m_star_num, 1);
}

TEST_F(ScoreStars, BarGrowsOnePointPerFrameAndNeverShrinks) {
    ge::ProgressBar* gameBar = bar()->bar();
    ASSERT_NE(gameBar, nullptr);
    EXPECT_FLOAT_EQ(gameBar->percent(), 0);
    ui->addScore(150);  // 5 %
    ASSERT_EQ(ui->m_bar_score, 5);
    for (int frame = 1; frame <= 5; ++frame) {
        h.tick();
        EXPECT_FLOAT_EQ(gameBar->percent(), static_cast<float>(frame));
    }
    h.tick(10);
    EXPECT_FLOAT_EQ(gameBar->percent(), 5);
    ui->m_bar_score = 2;
    h.tick(3);
    EXPECT_FLOAT_EQ(gameBar->percent(), 5);
}

TEST_F(ScoreStars, ScorePulsesOnceAtATime) {
    ge::Element* label = bar()->scoreLabel();
    ui->addScore(10);
    EXPECT_TRUE(ui->m_is_shake);
    ui->addScore(10);  // no second pulse on top of the running one
    EXPECT_EQ(label->runningActionCount(), 1);
    h.seconds(0.3);
    EXPECT_FALSE(ui->m_is_shake);
    EXPECT_FLOAT_EQ(label->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(label->scaleY(), 1.0f);
}

TEST_F(ScoreStars, MarkersStandAtTheirShareOfTheBar) {
    ge::ProgressBar* gameBar = bar()->bar();
    const float b = gameBar->boundingBox().w;
    ASSERT_GT(b, 0);
    const float x0 = gameBar->x() - b / 2;
    EXPECT_FLOAT_EQ(bar()->star(0)->x(), x0 + b / 3 - 3);
    EXPECT_FLOAT_EQ(bar()->star(1)->x(), x0 + b * 2 / 3 - 3);
    EXPECT_FLOAT_EQ(bar()->star(2)->x(), x0 + b - 3);
}

TEST_F(ScoreStars, ZeroTopScoreDividesByOne) {
    NormalData header = ui->m_levelData;
    header.star1 = header.star2 = header.star3 = 0;
    ui->m_levelData = header;
    bar()->init_StarBar(header);
    ui->addScore(1);
    EXPECT_EQ(ui->m_bar_score, 100);
    EXPECT_EQ(ui->m_star_num, 1);
}

TEST_F(ScoreStars, HugeScoresSaturate) {
    ui->addScore(2147483000);
    ui->addScore(2147483000);
    EXPECT_EQ(ui->m_score, 2147483647);
    EXPECT_EQ(ui->m_bar_score, 100);
}

}  // namespace
