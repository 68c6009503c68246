// Target check, lose check, revive and loss, the back key and teardown.

#include <algorithm>

#include "game_ui_fixture.h"

namespace {

using Steps = std::vector<std::string>;

// Finds only steps recorded while m_trace_on was set, so a test has to switch it on before the
// action it asks about.
bool traced(const GameUI* ui, const std::string& step) {
    return std::find(ui->m_trace.begin(), ui->m_trace.end(), step) != ui->m_trace.end();
}

/// Row-0 bubbles in columns 0..n-1.
std::string rowZero(int n) {
    // Types cycle 0, 1, 2, so no two neighbours in the row match: n = 4 gives types 0, 1, 2, 0 in
    // columns 0 to 3. With n = 0 the result is empty.
    std::string out;
    for (int c = 0; c < n; ++c) out += std::to_string(c % 3) + "," + std::to_string(c) + ",0,0,,,,,\n";
    return out;
}

class GameUIResult : public GameUIFixture {
protected:
    // Returns a screen already in play, or null if it was not built. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value; callers check for null themselves.
    GameUI* playing(const std::string& header, const std::string& bubbles) {
        writeLevel(30, header, bubbles);
        GameUI* ui = start(30);
        if (ui) {
            EXPECT_TRUE(ge::App::get().runUntil([ui] { return ui->m_playing; }, 600));
        }
        return ui;
    }
};

// Progress is 11 minus the bubbles in row 0, capped at the target: 6 bubbles give 5, 5 give 6, and
// none give 11, shown as 6 for target 6. The extra bubble in row 1 must not count.
TEST_F(GameUIResult, ClassicTargetCountsEmptyCellsOfTheTopRow) {
    struct Case {
        int rowZeroBubbles;
        int target;
        int shown;
        bool won;
    } cases[] = {
        {11, 6, 0, false},  // full top row
        {6, 6, 5, false},
        {5, 6, 6, true},
        {0, 6, 6, true},    // clamped to the target
        {0, 12, 11, false}, // a target above 11 is never reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rowZeroBubbles) + " of target " + std::to_string(c.target));
        writeLevel(30, "0,5,3," + std::to_string(c.target) + ",100,200,300,0,0",
                   rowZero(c.rowZeroBubbles) + "1,3,1,0,,,,,\n");
        // No frame is ticked after this, so the values below come from the check made while the
        // level starts.
        GameUI* ui = start(30);
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->m_target_now, c.shown);
        EXPECT_EQ(ui->m_target_done, c.won);
        EXPECT_EQ(ui->m_target_shown, c.won);
        EXPECT_EQ(ui->childByName("wanchengmubiao") != nullptr, c.won);
        ge::App::get().reset();
    }
}

TEST_F(GameUIResult, ReachingTheTargetWinsOnceAndStopsInput) {
    GameUI* ui = playing("0,5,3,6,100,200,300,0,0", rowZero(6));
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->m_target_now, 5);
    EXPECT_TRUE(ui->m_touch_on);
    // One more top-row bubble goes: 6 of 6.
    ui->m_bubble_map.erase({0, 0});
    // Pretends that a shot is in flight; winning must clear the flag and take one bubble off the
    // queue.
    ui->m_shooting = true;
    std::size_t queue = ui->m_shoot_vt.size();
    ui->check_target();
    EXPECT_EQ(ui->m_target_now, 6);
    EXPECT_TRUE(ui->m_target_done);
    EXPECT_FALSE(ui->m_touch_on);
    EXPECT_FALSE(ui->m_shooting);
    EXPECT_EQ(ui->m_shoot_vt.size(), queue - 1) << "the shot in flight is cancelled";
    ASSERT_NE(ui->childByName("wanchengmubiao"), nullptr);
    EXPECT_EQ(ui->childByName("wanchengmubiao")->localZ(), 25);

    // A second check shows the progress but plays nothing again.
    ui->removeChildByName("wanchengmubiao");
    // m_target_done is already set. With the banner removed by hand, a repeated win would show up
    // as a new one.
    ui->check_target();
    EXPECT_EQ(ui->childByName("wanchengmubiao"), nullptr);
}

TEST_F(GameUIResult, EmptyQueueOffersTheReviveHalfASecondLater) {
    GameUI* ui = playing("0,2,3,11,100,200,300,0,0", rowZero(8));
    ASSERT_NE(ui, nullptr);
    ui->m_trace_on = true;
    ui->m_shoot_vt.clear();
    // The first frame that sees the empty queue schedules the check. At 1 + 27 = 28 frames, 0.467
    // s, the offer must not be there yet; at 32 frames, 0.533 s, it must be. Row 0 has 3 empty
    // cells of the 11 needed, so no win gets in the way.
    harness->tick();
    EXPECT_TRUE(ui->m_lose_check);
    harness->tick(27);  // 28 frames: under 0.5 s
    EXPECT_FALSE(traced(ui, "show_revive_offer"));
    EXPECT_TRUE(ui->m_playing);
    harness->tick(4);
    EXPECT_TRUE(traced(ui, "show_revive_offer"));
    EXPECT_EQ(std::count(ui->m_trace.begin(), ui->m_trace.end(), "loseCheck"), 1) << "scheduled once";
    EXPECT_FALSE(ui->m_playing);
    EXPECT_FALSE(ui->m_lose_check);
}

TEST_F(GameUIResult, WinInsideTheLoseWindowWins) {
    GameUI* ui = playing("0,2,3,11,100,200,300,0,0", rowZero(8));
    ASSERT_NE(ui, nullptr);
    ui->m_trace_on = true;
    ui->m_shoot_vt.clear();
    harness->tick(10);
    // Makes sure the check was pending before the win is set; otherwise the test would pass
    // without covering the overlap. By frame 40 loseCheck has run and must have looked at
    // m_target_done again.
    ASSERT_TRUE(ui->m_lose_check);
    ui->m_target_done = true;  // the last shot's pops reached the target
    harness->tick(30);
    EXPECT_TRUE(traced(ui, "loseCheck"));
    EXPECT_FALSE(traced(ui, "show_revive_offer"));
}

TEST_F(GameUIResult, BusyEffectsHoldTheLoseCheck) {
    for (bool adding : {true, false}) {
        GameUI* ui = playing("0,2,3,11,100,200,300,0,0", rowZero(8));
        ASSERT_NE(ui, nullptr);
        if (adding) {
            ui->m_adding_ball = true;
        } else {
            // A row effect holds the dimming, and with it the busy flag.
            ui->m_effect_busy = true;
            ui->m_black_count = 1;
        }
        ui->m_shoot_vt.clear();
        // Twice the half-second window, so a check that was scheduled would have fired by now.
        harness->seconds(1);
        EXPECT_FALSE(ui->m_lose_check);
        // Needed beside the flag: m_lose_check is also false after the offer has opened, but by
        // then m_playing is off.
        EXPECT_TRUE(ui->m_playing);
        ge::App::get().reset();
    }
}

TEST_F(GameUIResult, DeclinedReviveEndsInTheLoseScreenOnce) {
    GameUI* ui = playing("0,2,3,11,100,200,300,0,0", rowZero(8));
    ASSERT_NE(ui, nullptr);
    ui->m_trace_on = true;
    // The fifth number is violet, so the check below shows that the counts reached the screen in
    // order.
    BubbleNum counts{1, 2, 3, 4, 5};
    ui->cancle_revive(counts);
    EXPECT_FALSE(ui->m_win_end);
    EXPECT_EQ(ui->m_bubbleNum.violet, 5);
    // The failure cut-scene plays first.
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->m_gameOver_shown; }, 600));
    EXPECT_FALSE(ui->m_playing);
    Steps closing;
    // Other steps run during the cut-scene, so only the four closing ones are kept. A second lose
    // screen would appear as an extra entry.
    for (const std::string& step : ui->m_trace) {
        if (step == "cancle_revive" || step == "EndCustscenes" || step == "EndCutscenesDone" ||
            step == "show_gameover") {
            closing.push_back(step);
        }
    }
    EXPECT_EQ(closing, (Steps{"cancle_revive", "EndCustscenes", "EndCutscenesDone", "show_gameover"}));

    // Once the lose screen is open nothing else opens.
    ui->m_trace.clear();
    ui->show_gameover();
    ui->show_revive_offer();
    // Even with the result switched to a win, the end of the cut-scene may open nothing: the trace
    // holds its own step and no other.
    ui->m_win_end = true;
    ui->EndCutscenesDone();
    EXPECT_EQ(ui->m_trace, (Steps{"EndCutscenesDone"}));
}

TEST_F(GameUIResult, AcceptedReviveClearsTheWin) {
    GameUI* ui = playing("0,2,3,11,100,200,300,0,0", rowZero(8));
    ASSERT_NE(ui, nullptr);
    ui->m_target_done = true;
    ui->m_lava_count = 7;
    // The win flag has to go, because the lose check makes no offer while it is set and a later
    // empty queue would then lead nowhere.
    ui->reviveGame();
    EXPECT_FALSE(ui->m_target_done);
    EXPECT_EQ(ui->m_lava_count, 0);
    EXPECT_TRUE(ui->m_revive_addBall);
}

TEST_F(GameUIResult, AnyReleasedKeyAsksToExit) {
    GameUI* ui = playing("0,2,3,11,100,200,300,0,0", rowZero(3));
    ASSERT_NE(ui, nullptr);
    // Drops the calls logged while the level started, so the count covers this key alone.
    PlatformManager::GetInstance()->clearCalls();
    harness->releaseKey(ge::KeyCode::space);
    harness->tick();
    const auto& calls = PlatformManager::GetInstance()->calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ExitGame()"), 1);
}

TEST_F(GameUIResult, ALevelStartIsReportedWithTheBannerAndLeavingDropsAPendingVideo) {
    // A new instance starts with an empty call log, which the fixed positions 0 and 1 below rely
    // on.
    PlatformManager::deleteInstance();
    writeLevel(30, "0,6,3,11,100,200,300,0,0", rowZero(9));
    GameUI* ui = start(30);
    ASSERT_NE(ui, nullptr);
    PlatformManager* platform = PlatformManager::GetInstance();
    const auto& calls = platform->calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "StatisticsLevel(0, 30)");
    EXPECT_EQ(calls[1], "showBanner()");
    EXPECT_TRUE(platform->canShowBanner());
    EXPECT_EQ(platform->getVideoNum(), 4) << "the start counts for the video offers";

    bool answered = false;
    platform->showVideo(12, [&](int, int) { answered = true; });
    // Leaving the level while the video is pending has to drop its callback, so the late answer
    // from VideoCallback(2) reaches nobody.
    ge::App::get().replaceStage(ge::Stage::create());
    harness->tick();
    EXPECT_FALSE(platform->hasVideoCallback());
    platform->VideoCallback(2);
    EXPECT_FALSE(answered) << "the level that asked is gone";
}

TEST_F(GameUIResult, TeardownReleasesEveryBubble) {
    writeLevel(30, "0,6,3,11,100,200,300,0,0", rowZero(9) + "57,3,1,0,,,,,\n63,4,1,0,,,,,\n");
    // Weak references watch the bubbles without keeping them alive. The inner block matters too:
    // the shared pointer to the fallen bubble has to be gone before the stage is replaced, or it
    // would hold that bubble itself.
    std::vector<ge::Weak<Bubble>> made;
    {
        GameUI* ui = start(30);
        ASSERT_NE(ui, nullptr);
        harness->seconds(1);
        for (const auto& [cell, b] : ui->m_bubble_map) made.emplace_back(b.get());
        for (const auto& b : ui->m_shoot_vt) made.emplace_back(b.get());
        // A bubble that left the board but is still listed.
        ge::Shared<Bubble> fallen = ui->m_bubble_map.at({0, 0});
        ui->m_bubble_map.erase({0, 0});
        fallen->removeFromParent();
        ui->m_fall_vt.push_back(fallen);
        EXPECT_EQ(Bubble::host(), ui);
    }
    // 13 ceiling bubbles, 9 in row 0, the monster and the gear, and 6 in the queue make 30. The
    // fallen bubble was collected before it left the map, so it is one of the 9.
    ASSERT_EQ(made.size(), 13u + 9u + 2u + 6u);
    ge::App::get().replaceStage(ge::Stage::create());
    harness->tick(2);
    for (const auto& w : made) EXPECT_TRUE(w.expired());
    // The screen was the host until now; a pointer left behind would refer to a destroyed object.
    EXPECT_EQ(Bubble::host(), nullptr);
}

}  // namespace
