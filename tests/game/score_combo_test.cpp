// The combo: banners queued by consecutive popping shots, the hot phase at the sixth, the
// break on a miss, and the banner queue shown one banner at a time.

#include <gtest/gtest.h>

#include <vector>

#include "score_level_fixture.h"
#include "engine/rig/rig.h"

namespace {

// Checks the combo in two halves: comb() and comb_false() count shots and fill m_comb_tag_vt, and
// the frame loop takes tags from that queue and shows them as rigs on the layer. m_comb_free says
// whether the display slot is open, and m_comb_lock keeps one shot from counting twice. Counting
// tests run no ticks, so the queue stays as it was filled.
class ScoreCombo : public ScoreLevelTest {
  protected:
    /// One popping shot: the lock of the last shot is released by the new landing.
    void poppingShot() {
        ui->m_comb_lock = false;
        ui->comb();
    }

    /// The banners on the layer now: (tag, display of "Layer4" or -1).
    std::vector<std::pair<int, int>> banners() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& child : ui->children()) {
            auto* rig = dynamic_cast<ge::Rig*>(child.get());
            if (!rig) continue;
            const std::string& name = rig->armatureName();
            // The banner's picture is the tag less one, so tag 4 shows display 3. The double-score
            // banner, tag 0, has its own armature and is reported with -1.
            if (name == "tishiyu") out.emplace_back(rig->tag(), rig->bone("Layer4")->displayIndex());
            if (name == "shuangbeifenshu_tishiyu") out.emplace_back(rig->tag(), -1);
        }
        return out;
    }
};

TEST_F(ScoreCombo, ConsecutiveShotsQueueTheirBanners) {
    struct Case {
        int shots;
        std::vector<int> queue;
        bool hot;
    };
    // Shots two to five queue tags 1 to 4, the sixth queues 0 and starts the hot phase, and each
    // later one here queues 4 again.
    const Case cases[] = {
        {1, {}, false},
        {2, {1}, false},
        {5, {1, 2, 3, 4}, false},
        {6, {1, 2, 3, 4, 0}, true},
        {8, {1, 2, 3, 4, 0, 4, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shots);
        ui->m_comb_num = 0;
        ui->m_comb_tag_vt.clear();
        ui->m_double_score = false;
        for (int i = 0; i < c.shots; ++i) poppingShot();
        EXPECT_EQ(ui->m_comb_num, c.shots);
        EXPECT_EQ(ui->m_comb_tag_vt, c.queue);
        EXPECT_EQ(ui->m_double_score, c.hot);
    }
}

TEST_F(ScoreCombo, CountsOncePerShot) {
    poppingShot();
    ui->comb();  // the same shot again: locked
    ui->comb();
    EXPECT_EQ(ui->m_comb_num, 1);
    EXPECT_TRUE(ui->m_comb_lock);
    poppingShot();
    EXPECT_EQ(ui->m_comb_num, 2);
}

TEST_F(ScoreCombo, MissBreaksTheComboAndItStartsOver) {
    for (int i = 0; i < 3; ++i) poppingShot();
    ui->comb_false();
    EXPECT_EQ(ui->m_comb_num, 0);
    // Drops tags 1 and 2 left by the first three shots, so that only the new combo's banner is
    // compared.
    ui->m_comb_tag_vt.clear();
    poppingShot();
    poppingShot();
    EXPECT_EQ(ui->m_comb_tag_vt, (std::vector<int>{1}));
}

TEST_F(ScoreCombo, BannersShowOneAtATimeInOrder) {
    ui->m_comb_tag_vt = {1, 2, 0, 4};
    std::vector<std::pair<int, int>> shown;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        h.tick();
        auto now = banners();
        ASSERT_LE(now.size(), 1u) << "frame " << frame;
        // The slot must be free in exactly the frames without a banner.
        EXPECT_EQ(ui->m_comb_free, now.empty()) << "frame " << frame;
        // Records a banner once however many frames it lasts; this works because neighbours in the
        // queue differ.
        if (!now.empty() && (shown.empty() || shown.back() != now.front())) shown.push_back(now.front());
    }
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {0, -1}, {4, 3}}));
    EXPECT_TRUE(ui->m_comb_tag_vt.empty());
    EXPECT_TRUE(ui->m_comb_free);
}

TEST_F(ScoreCombo, NextBannerWaitsForTheShownOne) {
    ui->m_comb_tag_vt = {3, 3};
    h.tick();
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(ui->m_comb_tag_vt.size(), 1u);
    // Ten frames later the first banner still holds the slot, so the second tag has not been
    // taken.
    h.tick(10);
    EXPECT_EQ(ui->m_comb_tag_vt.size(), 1u);
}

TEST_F(ScoreCombo, WonLevelEmptiesTheQueue) {
    ui->m_comb_tag_vt = {1, 2};
    ui->m_target_done = true;
    ui->limit_comb();
    EXPECT_TRUE(ui->m_comb_tag_vt.empty());
    EXPECT_TRUE(banners().empty());
    EXPECT_TRUE(ui->m_comb_free);
}

TEST_F(ScoreCombo, UnknownBannerShowsNothingAndFreesTheSlot) {
    for (int tag : {-1, 5, 99}) {
        // Closed by hand, so that finding it open again proves the call itself released it.
        ui->m_comb_free = false;
        ui->show_comb_by_tag(tag);
        EXPECT_TRUE(ui->m_comb_free);
        EXPECT_TRUE(banners().empty());
    }
}

}  // namespace
