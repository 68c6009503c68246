// The tutorial of the first levels: when it shows, its hole, and which taps pass.

#include <algorithm>

#include "board/algorithm.h"
#include "booster_fixture.h"

namespace {

// Plays levels under the tutorial's overlay and checks which taps reach the game. On level one
// only a tap in the hole passes, and it removes the overlay and fires; on the later levels tested
// the cover has no hole and the first tap merely removes it. LeadLayer::on() tells whether an
// overlay lies on the level, and a shorter shot queue tells that a shot was fired. Two saved flags
// in DataManager record that level one's tutorial was shown, so tests set or read them around a
// start.
class Tutorial : public BoosterTest {
  protected:
    GameUI* levelOne() { return playing(1, rows(4), 10); }
};

TEST_F(Tutorial, LevelOneBlocksTapsOutsideTheHoleAndFiresThroughIt) {
    GameUI* ui = levelOne();
    ASSERT_NE(ui, nullptr);
    LeadLayer* lead = LeadLayer::on(ui);
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->leadType(), LEAD_FIRST);
    EXPECT_EQ(lead->localZ(), LeadLayer::kZ);
    EXPECT_EQ(ui->m_shoot_vt.front()->m_type, RED) << "the first shot is red";
    EXPECT_EQ(lead->getLeadUiLayer()->text()->pictureName(), "UI/GuideUI/lead_first_0.png");
    // The four rows fill 0 to 3, so cell (6, 4) is an empty place directly under the board.
    const ge::Pt2 cell = Algorithm::Enter_pos_Back_pos_with_this({6, 4}, ui->m_bubble_layer.get());
    // The board is 11 bubbles wide, so the hole measures one and a half bubbles across.
    const float d = 1.5f * ui->m_width / 11;
    const ge::Rect hole = lead->clippingLayer()->holeRect();
    // The hole is given in world coordinates and the cell in the level's own, so the cell is
    // converted here but compared as it is with the pointer below.
    EXPECT_NEAR(hole.centre().x, ui->toWorld(cell).x, 1e-3);
    EXPECT_NEAR(hole.centre().y, ui->toWorld(cell).y, 1e-3);
    EXPECT_FLOAT_EQ(hole.w, d);
    EXPECT_FLOAT_EQ(lead->clippingLayer()->clip()->stencilRadius(), d / 2);
    EXPECT_EQ(lead->getLeadUiLayer()->pointer()->position(), cell);
    EXPECT_FLOAT_EQ(lead->getLeadUiLayer()->pointer()->scaleX(), -1.0f) << "from the left, right of centre";
    EXPECT_FLOAT_EQ(lead->getLeadUiLayer()->pointer()->scaleY(), 1.0f);
    EXPECT_FALSE(DataManager::getInstance()->isFirstLogin()) << "spent when the tutorial shows";

    // Taps elsewhere, on the board, the launcher or the booster bar, change nothing.
    const std::size_t queue = ui->m_shoot_vt.size();
    harness->seconds(0.2);
    for (ge::Pt2 at : {ge::Pt2{100, 1000}, ui->toWorld(ui->launcherPoint()), ge::Pt2{360, 66}}) {
        harness->tap(at);
        // A few frames give a wrongly accepted tap time to start a shot.
        harness->tick(3);
        EXPECT_FALSE(ui->m_shooting);
        EXPECT_EQ(ui->m_shoot_vt.size(), queue);
        EXPECT_EQ(LeadLayer::on(ui), lead) << at.x << "," << at.y;
    }

    // A tap in the hole's square, just outside the disc, passes and fires.
    ge::Shared<LeadLayer> keep(lead);
    // Holding the bubble keeps its pointer valid for the search after it has left the queue.
    ge::Shared<Bubble> first = ui->m_shoot_vt.front();
    // Two units in from the left and top edges: a corner lies about 0.71 d from the centre, well
    // beyond the disc's radius of 0.5 d. The square decides whether a tap passes; the disc is only
    // what is cut out of the cover.
    const ge::Pt2 corner{hole.x + 2, hole.y + hole.h - 2};
    ASSERT_GT(corner.distance(hole.centre()), d / 2) << "outside the disc";
    harness->tap(corner);
    // Checked with no extra tick after the tap; the reference held above keeps the overlay
    // readable once it is detached.
    EXPECT_EQ(lead->parent(), nullptr) << "the overlay goes as the tap begins";
    EXPECT_TRUE(lead->clippingLayer()->isUsed());
    ASSERT_TRUE(ge::App::get().runUntil([ui, queue] { return ui->m_shoot_vt.size() < queue; }, 120))
        << "fired";
    // A shorter queue alone does not say which bubble was fired.
    EXPECT_EQ(std::find(ui->m_shoot_vt.begin(), ui->m_shoot_vt.end(), first), ui->m_shoot_vt.end())
        << "the red one went";
}

TEST_F(Tutorial, LevelOneShowsItOnceAndToSavesThatNeverSawIt) {
    struct Case {
        bool firstLogin;
        bool shownBefore;
        bool shows;
    } cases[] = {
        {true, false, true},
        {false, false, true},  // a save from before the tutorial existed
        {false, true, false},
    };
    // In these cases the overlay follows shownBefore alone: a save whose first login is over still
    // gets it if it was never shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstLogin) + " " + std::to_string(c.shownBefore));
        data->setFirstLogin(c.firstLogin);
        data->setFirstGuideShown(c.shownBefore);
        GameUI* ui = levelOne();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(LeadLayer::on(ui) != nullptr, c.shows);
        // Holds in every case, also when the flag was already set and no overlay came.
        EXPECT_TRUE(data->isFirstGuideShown());
        ui->removeFromParent();
        harness->tick();
    }
    // No flags are set by hand here; the level starts with what the last case left in the save.
    GameUI* again = levelOne();
    EXPECT_EQ(LeadLayer::on(again), nullptr) << "level 1 played again";
}

TEST_F(Tutorial, ALevelOneLeftBeforePlayKeepsItsTutorial) {
    writeLevel(1, "0,10,3,11,1000,2000,3000,0,0", rows(4));
    GameUI* ui = start(1);
    ASSERT_NE(ui, nullptr);
    // Ten frames without waiting for play, so the level is left while still starting. The flags
    // must survive this, or the player would never see the tutorial.
    harness->tick(10);
    ui->removeFromParent();
    harness->tick();
    EXPECT_TRUE(data->isFirstLogin());
    EXPECT_FALSE(data->isFirstGuideShown());
}

TEST_F(Tutorial, CoversWithoutAHoleGoWithTheFirstTapWhichDoesNotAim) {
    struct Case {
        int level;
        LeadType type;
        const char* picture;
    } cases[] = {
        {4, LEAD_GHOST, "UI/GuideUI/Lead/lead_ghost.png"},
        {11, LEAD_SAVE, "UI/GuideUI/Lead/lead_save.png"},
        {21, LEAD_BOSS, "UI/GuideUI/Lead/lead_boss.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GameUI* ui = playing(c.level, rows(4), 10);
        ASSERT_NE(ui, nullptr);
        LeadLayer* lead = LeadLayer::on(ui);
        ASSERT_NE(lead, nullptr);
        EXPECT_EQ(lead->leadType(), c.type);
        EXPECT_FALSE(lead->hasHole());
        EXPECT_EQ(lead->getLeadUiLayer()->text()->pictureName(), c.picture);
        // The pointer object exists on these covers too and is hidden by a scale of 0.
        EXPECT_FLOAT_EQ(lead->getLeadUiLayer()->pointer()->scaleX(), 0.0f) << "no pointer";
        EXPECT_TRUE(ui->m_guide_on);
        harness->seconds(0.2);
        const std::size_t queue = ui->m_shoot_vt.size();
        // Both taps use this same point straight above the launcher, so only the cover can explain
        // why the first does nothing and the second fires.
        const ge::Pt2 aim = ui->toWorld(ui->launcherPoint() + ge::Pt2{0, 300});
        harness->tap(aim);
        harness->tick(3);
        EXPECT_EQ(LeadLayer::on(ui), nullptr);
        EXPECT_FALSE(ui->m_guide_on);
        EXPECT_FALSE(ui->m_shooting);
        EXPECT_EQ(ui->m_shoot_vt.size(), queue) << "the first tap does not aim";
        harness->tap(aim);
        EXPECT_TRUE(
            ge::App::get().runUntil([ui, queue] { return ui->m_shoot_vt.size() < queue; }, 120))
            << "the next one plays";
        ui->removeFromParent();
        harness->tick();
    }
}

}  // namespace
