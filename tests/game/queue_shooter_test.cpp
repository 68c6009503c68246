// The shooter queue: colour correction, the counter, the swap.

#include <algorithm>

#include "engine/ui/text_widgets.h"
#include "aim_level_fixture.h"

namespace {

// Exercises the shooter queue by editing m_shoot_vt directly and then calling the layer's own
// update and swap methods. The front entry is the bubble at the launcher and the second is the
// next one, shown smaller. Colour correction rewrites types in place, the counter is derived from
// the queue's length, and a swap exchanges the first two entries at once while their animation
// holds m_can_change down.
std::vector<int> types(const GameUI::BubbleList& list) {
    std::vector<int> out;
    for (const auto& b : list) out.push_back(b->m_type);
    return out;
}

}  // namespace

TEST_F(AimLevelTest, ColourCorrectionAlternatesInBoardOrder) {
    // Board: red at (5, 0), then blue at (6, 0): m_color_vt is {red, blue}.
    const std::vector<int> before = {YELLOW, YELLOW, RED, VIOLET, RAINBOW, GREEN, BLUE, VIOLET, MAGIC, GREEN};
    for (std::size_t i = 0; i < before.size(); ++i) ui->m_shoot_vt[i]->change_type(before[i]);
    ui->update_shoot_color(false);
    EXPECT_EQ(ui->m_color_vt, (std::vector<int>{RED, BLUE}));
    // Only colours missing from the board are replaced, and the choice advances per replacement,
    // not per position: entries 0, 1, 3, 5, 7 and 9 become red, blue, red, blue, red, blue. RED,
    // BLUE, RAINBOW and MAGIC keep their types.
    EXPECT_EQ(types(ui->m_shoot_vt),
              (std::vector<int>{RED, BLUE, RED, RED, RAINBOW, BLUE, BLUE, RED, MAGIC, BLUE}));
    EXPECT_FLOAT_EQ(ui->m_shoot_vt[0]->scale(), 1.0f);
    EXPECT_FLOAT_EQ(ui->m_shoot_vt[1]->scale(), 0.6f);

    // With no colour left on the board nothing changes.
    for (auto it = ui->m_bubble_map.begin(); it != ui->m_bubble_map.end();) {
        // erase() returns the following iterator, so the loop advances in exactly one of the two
        // branches.
        it = isColourCode(it->second->m_type) ? ui->m_bubble_map.erase(it) : std::next(it);
    }
    // YELLOW was replaced above; now, with no colour to choose from, it has to stay.
    for (auto& b : ui->m_shoot_vt) b->change_type(YELLOW);
    ui->update_shoot_color(false);
    EXPECT_TRUE(ui->m_color_vt.empty());
    EXPECT_EQ(types(ui->m_shoot_vt), std::vector<int>(10, YELLOW));
}

TEST_F(AimLevelTest, CounterTurnsRedAtFiveAndBack) {
    // Casts the current node on each call, since the label shown can change between steps; it is
    // null while that node is not a FontText.
    auto label = [&] { return dynamic_cast<ge::FontText*>(ui->m_shoot_num_label.get()); };
    struct Step {
        std::size_t queue;
        bool done;
        const char* text;
        const char* font;  // "" while the layout's own label shows
    } steps[] = {
        {7, false, "6", ""},
        {6, false, "5", "UI/Res_Shared/shootRed.fnt"},
        {3, false, "2", "UI/Res_Shared/shootRed.fnt"},
        {8, false, "7", "UI/Res_Shared/Bule_ballNum.fnt"},
        {5, false, "4", "UI/Res_Shared/shootRed.fnt"},
        {5, true, "4", "UI/Res_Shared/Bule_ballNum.fnt"},
        {2, true, "1", "UI/Res_Shared/Bule_ballNum.fnt"},
    };
    GameUI::BubbleList spare = ui->m_shoot_vt;
    // The number shown is the queue length less one, so a queue of 6 shows 5 and turns red. Once
    // m_shoot_done is set even 4 and 1 stay in the normal font.
    for (const Step& s : steps) {
        // Refills from the full copy, because the steps also make the queue longer again, from 3
        // to 8.
        ui->m_shoot_vt.assign(spare.begin(), spare.begin() + static_cast<long>(s.queue));
        ui->m_shoot_done = s.done;
        ui->update_shoot_num();
        EXPECT_EQ(ui->m_levelData.shots, static_cast<int>(s.queue) - 1);
        EXPECT_EQ(ui->m_shoot_red, std::string(s.font) == "UI/Res_Shared/shootRed.fnt") << s.text;
        if (*s.font) {
            ASSERT_NE(label(), nullptr) << s.text;
            EXPECT_EQ(label()->fontFile(), s.font) << s.text;
            EXPECT_EQ(label()->text(), s.text);
        }
    }
    ui->m_shoot_vt.clear();
    ui->update_shoot_num();
    EXPECT_TRUE(ui->m_no_shoot);
}

TEST_F(AimLevelTest, SwapNeedsTwoBubbles) {
    // Keeps the other bubbles alive while the queue is cut down to one.
    GameUI::BubbleList all = ui->m_shoot_vt;
    ui->m_shoot_vt.resize(1);
    ui->change_ball();
    EXPECT_EQ(ui->m_shoot_vt.front(), all[0]);
    EXPECT_TRUE(ui->m_can_change) << "a refused swap does not lock later swaps";

    ui->m_shoot_vt = all;
    ui->change_ball();
    EXPECT_EQ(ui->m_shoot_vt[0], all[1]);
    EXPECT_EQ(ui->m_shoot_vt[1], all[0]);
    EXPECT_FALSE(ui->m_can_change);
    ui->change_ball();
    // The second call came while m_can_change was false, so the order from the first swap stands.
    EXPECT_EQ(ui->m_shoot_vt[0], all[1]) << "no second swap while the first animates";
    h.seconds(0.3);
    EXPECT_TRUE(ui->m_can_change);
    EXPECT_NEAR(ui->m_shoot_vt[0]->position().distance(launcher()), 0, 1e-3f);
    EXPECT_FLOAT_EQ(ui->m_shoot_vt[0]->scale(), ui->m_shoot_vt[0]->m_base_scale);
    EXPECT_NEAR(ui->m_shoot_vt[1]->scale(), ui->m_shoot_vt[1]->m_base_scale * 0.6f, 1e-5f);

    // The swap button is refused while a booster is loaded.
    ui->m_item_loaded = true;
    // This overload is the button's touch handler; the same call swaps as soon as the flag is
    // cleared.
    ui->change_ball(nullptr, ge::TouchPhase::began);
    EXPECT_EQ(ui->m_shoot_vt[0], all[1]);
    ui->m_item_loaded = false;
    ui->change_ball(nullptr, ge::TouchPhase::began);
    EXPECT_EQ(ui->m_shoot_vt[0], all[0]);
}
