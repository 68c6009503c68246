// The board-view scroll: where the bubble layer goes and how long it takes.

#include <cmath>

#include "game/boosters/fire_rain.h"
#include "game_ui_fixture.h"

namespace {

constexpr float W = 720, H = 1280;

/// Where a board whose deepest row is `r` puts the bubble layer (y).
float targetY(int r) {
    float d = W / 11;
    float u = d * 7.5f - (d - 7) * static_cast<float>(r + 1);
    if (u > 0) u = 0;
    return H * 0.90625f - (W / 44) * 3 - u;
}

/// Bubble lines for rows 0..rows-1 in column 5.
std::string column(int rows) {
    std::string out;
    for (int r = 0; r < rows; ++r) out += std::to_string(r % 3) + ",5," + std::to_string(r) + ",0,,,,,\n";
    return out;
}

class GameUIScroll : public GameUIFixture {};

TEST_F(GameUIScroll, DeepBoardScrollsAtSixHundredPixelsPerSecond) {
    writeLevel(30, "0,5,3,11,100,200,300,0,0", column(14));
    GameUI* ui = start(30);
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->m_playing; }, 900));
    harness->seconds(1);  // StartGame's own scroll
    EXPECT_EQ(ui->m_see_row, 13);
    EXPECT_NEAR(ui->m_bubble_layer->y(), targetY(13), 1e-3) << "the opening brought the deepest row into view";
    EXPECT_FLOAT_EQ(ui->m_bubble_layer->x(), W / 22);

    // Three rows more: the layer rises by three row pitches in |dy| / 600 seconds.
    for (int r = 14; r < 17; ++r) {
        ge::Shared<Bubble> b = Bubble::create(BallData(0, 0, 5, r));
        ui->m_bubble_layer->addChild(b);
        ui->m_bubble_map[{5, r}] = b;
    }
    float from = ui->m_bubble_layer->y();
    float dy = std::fabs(targetY(16) - from);
    EXPECT_NEAR(dy, 3 * (W / 11 - 7), 1e-3);
    EXPECT_NEAR(ui->poplayerDuration(600), dy / 600, 1e-5);
    EXPECT_NEAR(ui->check_poplayer_times(), dy / 600, 1e-5) << "short scrolls get no extra pause";

    ui->check_poplayer();
    EXPECT_EQ(ui->m_see_row, 16);
    int ticks = static_cast<int>(std::round(dy / 600 * 60));
    harness->tick(ticks - 3);
    EXPECT_LT(std::fabs(ui->m_bubble_layer->y() - from), dy) << "still moving";
    harness->tick(4);
    EXPECT_NEAR(ui->m_bubble_layer->y(), targetY(16), 1e-3);
}

TEST_F(GameUIScroll, ScrollTimeAndItsOpeningPause) {
    writeLevel(30, "0,5,3,11,100,200,300,0,0", column(20));
    GameUI* ui = start(30);
    ASSERT_NE(ui, nullptr);
    // Built, not yet scrolled: the layer still hangs at its start.
    float from = 0.90625f * H - 3 * W / 44;
    ASSERT_FLOAT_EQ(ui->m_bubble_layer->y(), from);
    float dy = std::fabs(targetY(19) - from);
    ASSERT_GT(dy / 1500, 0.0f);
    EXPECT_NEAR(ui->poplayerDuration(1500), dy / 1500, 1e-5);
    ui->m_poplayer_time = 600;
    ASSERT_GT(dy / 600, 0.5f);
    EXPECT_NEAR(ui->check_poplayer_times(), dy / 600 + 0.2f, 1e-5) << "long scrolls wait 0.2 s more";
}

TEST_F(GameUIScroll, FireRainStartHasNoOpeningScrollAndScrollsFirstAt650) {
    writeLevel(30, "0,5,3,11,100,200,300,0,0", column(20));
    GameUI* ui = start(30, 2);
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->m_pre_sparks);
    EXPECT_EQ(ui->m_poplayer_time, 600) << "no fast opening scroll";
    // The start order's scroll (after the opening cut-scene) is the first one.
    EXPECT_TRUE(ge::App::get().runUntil([ui] { return ui->m_poplayer_done; }, 600));
    // The rule itself, from a fresh start of the layer; the rain's strikes would change
    // the board under it.
    ui->fireRain()->stopAllActions();
    ui->m_bubble_layer->stopAllActions();
    ui->m_poplayer_done = false;
    ui->m_bubble_layer->setY(0.90625f * H - 3 * W / 44);
    float dy = std::fabs(targetY(19) - ui->m_bubble_layer->y());
    EXPECT_NEAR(ui->check_poplayer_times(), dy / 650 + 0.2f, 1e-5);

    struct Step {
        float speed;
        bool doneAfter;
    } steps[] = {{650, true}, {600, true}, {600, true}};
    for (const Step& s : steps) {
        ui->m_bubble_layer->stopAllActions();
        ui->m_bubble_layer->setY(0.90625f * H - 3 * W / 44);
        ui->check_poplayer();
        EXPECT_EQ(ui->m_poplayer_done, s.doneAfter);
        int ticks = static_cast<int>(std::ceil(dy / s.speed * 60));
        harness->tick(ticks - 2);
        EXPECT_GT(std::fabs(ui->m_bubble_layer->y() - targetY(19)), 0.5f) << s.speed;
        harness->tick(3);
        EXPECT_NEAR(ui->m_bubble_layer->y(), targetY(19), 1e-3) << s.speed;
    }
}

TEST_F(GameUIScroll, WheelBoardNeverScrolls) {
    writeLevel(32, "2,4,3,9,100,200,300,2,3", column(20));
    GameUI* ui = start(32);
    ASSERT_NE(ui, nullptr);
    ge::Pt2 at = ui->m_bubble_layer->position();
    EXPECT_FLOAT_EQ(ui->check_poplayer_times(), 0);
    ui->check_poplayer();
    harness->seconds(2);
    EXPECT_FLOAT_EQ(ui->m_bubble_layer->x(), at.x);
    EXPECT_FLOAT_EQ(ui->m_bubble_layer->y(), at.y);
}

}  // namespace
