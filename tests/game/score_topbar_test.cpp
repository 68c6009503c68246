// The top bar: its layout and texts, the target counter, the roof star's flight to the
// mode icon and the icon's glow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graph/picture.h"

#include "engine/rig/rig.h"
#include "game/score/game_top_ui.h"
#include "score_level_fixture.h"

namespace {

class ScoreTopBar : public ScoreLevelTest {
  protected:
    int glows() const {
        int n = 0;
        for (const auto& child : bar()->panel()->children()) {
            auto* rig = dynamic_cast<ge::Rig*>(child.get());
            n += rig && rig->armatureName() == "mubiaotexiao" ? 1 : 0;
        }
        return n;
    }
};

TEST(ScoreTopBarTables, LayoutAndIconByMode) {
    EXPECT_STREQ(GameTopUI::layoutFile(2), "UI/GameTopUI_Min.json");
    for (int mode : {0, 1, 3, -1}) EXPECT_STREQ(GameTopUI::layoutFile(mode), "UI/GameTopUI.json");
    EXPECT_STREQ(GameTopUI::modeIcon(0), "UI/GameUI/iconHoles.png");
    EXPECT_STREQ(GameTopUI::modeIcon(1), "UI/GameUI/iconSave.png");
    EXPECT_STREQ(GameTopUI::modeIcon(2), "UI/GameUI/iconGhost.png");
    EXPECT_STREQ(GameTopUI::modeIcon(3), "UI/GameUI/iconHit.png");
    EXPECT_STREQ(GameTopUI::modeIcon(7), "UI/GameUI/iconHoles.png");
}

TEST_F(ScoreTopBar, ShowsLevelTargetAndScore) {
    ASSERT_NE(bar(), nullptr);
    ASSERT_NE(bar()->panel(), nullptr);
    auto* level = dynamic_cast<ge::DigitText*>(bar()->panel()->childByName("level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->text(), "020");
    EXPECT_EQ(bar()->scoreLabel()->text(), "0");
    EXPECT_EQ(bar()->modelIcon()->pictureName(), "UI/GameUI/iconHoles.png");
    // The classic target counts the free cells of row 0: 11 - 2 bubbles.
    EXPECT_EQ(bar()->targetLabel()->text(), "9/11");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(bar()->star(i)->isBright());
    ui->showTargetProgress(4, 11);
    EXPECT_EQ(bar()->targetLabel()->text(), "4/11");
    // The roof decoration is there for the level screen to take, hidden.
    ge::Element* roof = ui->m_topUI->findDeep("roof");
    ASSERT_NE(roof, nullptr);
    EXPECT_FALSE(roof->isVisible());
}

TEST_F(ScoreTopBar, RoofStarFliesToTheModeIconAndLightsIt) {
    ge::Pt2 from{100, 700};
    auto roofStars = [this] {
        std::vector<ge::Shared<ge::Element>> out;
        for (const auto& child : ui->children()) {
            auto* picture = dynamic_cast<ge::Picture*>(child.get());
            if (picture && picture->pictureName() == "RoofStars.png") out.emplace_back(picture);
        }
        return out;
    };
    ui->show_topStarFly(from);
    ASSERT_EQ(roofStars().size(), 1u);
    ge::Shared<ge::Element> star = roofStars().front();
    EXPECT_EQ(star->localZ(), 6);
    const ge::Pt2 icon = ui->toLocal(bar()->getModelPosition());
    h.seconds(0.5);
    EXPECT_EQ(star->parent(), ui.get());
    EXPECT_GT(star->y(), from.y);  // on its way up
    h.seconds(0.45);
    EXPECT_NEAR(star->x(), icon.x, 15.0f);  // nearly there
    EXPECT_NEAR(star->y(), icon.y, 15.0f);
    h.seconds(0.15);
    EXPECT_EQ(star->parent(), nullptr);
    EXPECT_EQ(glows(), 1);
    // A second arrival while the glow shows adds no second glow; it goes when it ends.
    ui->collect_light(nullptr);
    EXPECT_EQ(glows(), 1);
    h.seconds(4);
    EXPECT_EQ(glows(), 0);
    EXPECT_FALSE(bar()->m_glow);
}

TEST_F(ScoreTopBar, DoneTargetHasItsOwnGlow) {
    ui->collect_light(nullptr);
    ASSERT_EQ(glows(), 1);
    ui->topTargetDone();
    ui->collect_light(nullptr);
    EXPECT_EQ(glows(), 2);
    EXPECT_TRUE(bar()->m_done_glow);
    EXPECT_TRUE(bar()->m_glow);
}

}  // namespace
