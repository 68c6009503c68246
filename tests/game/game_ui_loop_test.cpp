// The turn loop: the opening hand-over to play, the per-frame update order, the
// after-shot sequence order and the effect-pool warm-up.

#include "app/cloud_load_ui.h"
#include "game_ui_fixture.h"

namespace {

using Steps = std::vector<std::string>;

// Base of the plain loop tests and, through GameUIAfterShot, of the parameterised ones. The order
// tests switch on m_trace_on and compare the recorded step names as a whole list, so an added,
// lost or swapped step fails.
class GameUILoop : public GameUIFixture {
protected:
    // Two bubbles in row 0 leave 9 of its 11 cells empty, short of the target 11, so the target
    // check cannot win the level in the middle of a test.
    GameUI* classic() {
        writeLevel(30, "0,5,3,11,100,200,300,0,0", "0,0,0,0,,,,,\n1,1,0,0,,,,,\n2,1,1,0,,,,,\n");
        return start(30);
    }
    /// Runs until the opening has handed over to play.
    void untilPlaying(GameUI* ui) {
        // A failed ASSERT here leaves only this helper; the calling test carries on with a screen
        // that is not in play. The limit of 600 keeps a stuck opening from hanging the run.
        ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->m_playing; }, 600));
    }
};

TEST_F(GameUILoop, OpeningEndsInPlayWithInputOn) {
    GameUI* ui = classic();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->m_playing);
    EXPECT_FALSE(ui->m_touch_on);
    EXPECT_EQ(ui->m_poplayer_time, 1500) << "the opening scroll is fast";
    // Switched on after start(), so steps that ran inside start() are not recorded.
    ui->m_trace_on = true;
    untilPlaying(ui);
    EXPECT_TRUE(ui->m_touch_on);
    EXPECT_FALSE(ui->m_start_cutscene);
    EXPECT_EQ(ui->m_poplayer_time, 600);
    EXPECT_FALSE(ui->m_side_vt.empty()) << "the exposed bubbles are known when play starts";
    // The frames that pass while the opening cut-scene plays are left out.
    Steps opening;
    // Besides dropping the three housekeeping steps, the loop stops at nine, the length of the
    // expected list. Play has begun by now, so steps of a play frame could otherwise follow
    // StartGame. With fewer than nine the comparison still fails.
    for (const std::string& step : ui->m_trace) {
        if (step != "updateAllBlack" && step != "Countdown" && step != "check_drop_into") opening.push_back(step);
        if (opening.size() == 9) break;
    }
    EXPECT_EQ(opening, (Steps{"Check_poplayer_end", "StartCutscenes", "StartCutscenesDone",
                              "Check_has_guide", "Ready_game", "Cohesion_ball",
                              "End_all_other_item", "startGameBefore", "StartGame"}));
}

TEST_F(GameUILoop, TheLevelOpensBehindAFreshCurtain) {
    // A curtain whose clouds stand at x 100 while closed and leave to x -900 as it opens.
    write(
        "UI/CloudLoadUI_Min.json",
        R"({"format":"ge-layout/1","root":{"kind":"panel","name":"Root","size":[720,1280],"children":[)"
        R"({"kind":"image","name":"cloud","position":[-900,640],"size":[10,10]}]},"animations":[)"
        R"({"name":"outAni","duration":0.7,"tracks":[{"target":"cloud","property":"position","keys":[{"time":0,"value":[-900,640]},{"time":0.7,"value":[100,640]}]}]},)"
        R"({"name":"inAni","duration":0.7,"tracks":[{"target":"cloud","property":"position","keys":[{"time":0,"value":[100,640]},{"time":0.7,"value":[-900,640]}]}]}]})");
    // The layout has to be on disk before this call, because the curtain is built together with
    // the level.
    GameUI* ui = classic();
    ASSERT_NE(ui, nullptr);
    auto* curtain = ui->childByTagAs<CloudLoadUI>(CloudLoadUI::kTag);
    ASSERT_NE(curtain, nullptr) << "built with the level";
    EXPECT_EQ(curtain->localZ(), CloudLoadUI::kZOrder);
    ge::Element* cloud = curtain->findDeep("cloud");
    ASSERT_NE(cloud, nullptr);
    EXPECT_FLOAT_EQ(cloud->x(), 100) << "closed from the first frame";
    // Time since the start: at 0.15 s the 0.2 s wait still holds the cloud at 100; at 0.45 s inAni
    // has run for about 0.25 of its 0.7 s; at 1.15 s it is past its end at 0.2 + 0.7 = 0.9 s, and
    // the curtain has to have removed itself.
    harness->seconds(0.15);
    EXPECT_FLOAT_EQ(cloud->x(), 100) << "still closed before its 0.2 s";
    harness->seconds(0.3);
    EXPECT_LT(cloud->x(), 100) << "opening";
    harness->seconds(0.7);
    EXPECT_EQ(ui->childByTag(CloudLoadUI::kTag), nullptr) << "open and gone";
    untilPlaying(ui);
    EXPECT_TRUE(ui->m_touch_on);
}

TEST_F(GameUILoop, ButterflyKeepsInputOffAtTheStart) {
    writeLevel(30, "0,5,3,11,100,200,300,0,0", "0,0,0,0,,,,,\n");
    GameUI* ui = start(30, 0, false, false, true);
    ASSERT_NE(ui, nullptr);
    // The wait looks at m_playing alone, so it also ends on a screen that plays with input off.
    // That state is the point here: the classic opening ends with m_touch_on set, while the
    // butterfly argument of start() leaves it unset.
    untilPlaying(ui);
    EXPECT_FALSE(ui->m_touch_on);
}

TEST_F(GameUILoop, PerFrameUpdateRunsItsStepsInOrder) {
    GameUI* ui = classic();
    ASSERT_NE(ui, nullptr);
    untilPlaying(ui);
    ui->m_trace_on = true;
    // Cleared right before a single tick, so the list below is exactly one frame.
    ui->m_trace.clear();
    harness->tick();
    EXPECT_EQ(ui->m_trace,
              (Steps{"updateAllBlack", "Countdown", "check_drop_into", "Tishi_change_ball_action",
                     "updateStarBar", "Unite_Fall_ball", "AfterUnite_Fall_ball", "limit_comb",
                     "showFallingCount", "Check_Ghost_is_gameover", "Check_is_gameOver",
                     "Check_Flying_bat", "Check_hit", "Check_hitWall", "Check_After_shoot"}));

    // Outside play only the frame's housekeeping runs.
    ui->m_playing = false;
    // The same screen and the same single tick with m_playing off: the list must shrink to its
    // first three steps, which shows that the rest depend on that flag.
    ui->m_trace.clear();
    harness->tick();
    EXPECT_EQ(ui->m_trace, (Steps{"updateAllBlack", "Countdown", "check_drop_into"}));
}

TEST_F(GameUILoop, FrameCountsIdleTimeAndTheShotInFlight) {
    GameUI* ui = classic();
    ASSERT_NE(ui, nullptr);
    untilPlaying(ui);
    float idle = ui->m_idle_time;
    float free = DataManager::getInstance()->getFreeTime();
    // Six frames at 60 a second are 6 / 60 = 0.1 s. Differences are compared because both counters
    // may already hold time from before; the second one lives in DataManager, not in this screen.
    harness->tick(6);
    EXPECT_NEAR(ui->m_idle_time - idle, 0.1f, 1e-4f);
    EXPECT_NEAR(DataManager::getInstance()->getFreeTime() - free, 0.1f, 1e-4f);
    EXPECT_EQ(ui->m_shoot_ball.get(), ui->m_shoot_vt.front().get());

    ui->m_touch_hold = true;
    // Zeroed by hand so that the result is the number of ticks: one count a frame while
    // m_touch_hold is set.
    ui->m_touch_frames = 0;
    harness->tick(3);
    EXPECT_EQ(ui->m_touch_frames, 3);
}

// One settled shot and the exact steps it must cause. The test copies these fields into the
// screen, except mode and gear, which go into the level file.
struct AfterShotCase {
    const char* name;
    int mode;          // level mode
    int shotType;      // m_shoot_type of the settled shot
    bool popped;
    bool bats;         // bubbles wait for the bats
    bool butterfly;
    Steps steps;
    // Last and with a default, so that rows without a gear can leave it out.
    bool gear = false;  // the board holds a gear
};

class GameUIAfterShot : public GameUILoop, public ::testing::WithParamInterface<AfterShotCase> {};

// The part common to all cases: it follows the drops, after Mouse_rotary where there is a gear.
// The repeated Check_m_erasr_vt entries are separate calls and must stay.
const Steps kEndCheck = {"Check_m_erasr_vt", "Check_m_erasr_vt", "check_animal_drop", "Check_m_erasr_vt",
                         "check_Drops"};

// Strings the parts together in the order given and keeps duplicates, so a case can name the
// shared runs and spell out only what differs.
Steps join(std::initializer_list<Steps> parts) {
    Steps out;
    for (const Steps& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST_P(GameUIAfterShot, StepsRunInTheirOrder) {
    const AfterShotCase& c = GetParam();
    // Target 12 is out of reach: the level stays unwon whatever the board.
    writeLevel(35, std::to_string(c.mode) + ",5,3,12,100,200,300,0,0",
               std::string("51,5,4,0,,,,,\n0,4,4,0,,,,,\n1,6,4,0,,,,,\n") + (c.gear ? "63,5,3,0,,,,,\n" : ""));
    GameUI* ui = start(35);
    ASSERT_NE(ui, nullptr);
    untilPlaying(ui);
    ui->m_playing = false;  // the frame loop stays out of the way
    // A landing shot with m_shooting off is the state in which Check_After_shoot does its work;
    // AfterShotWaitsForTheShotInFlight covers the other one.
    ui->m_shot_landing = true;
    ui->m_shooting = false;
    ui->m_shoot_type = c.shotType;
    ui->m_popped = c.popped;
    ui->m_pre_butterfly = c.butterfly;
    // Any value but 0 would do: it lets the reset be seen below.
    ui->m_idle_time = 3;
    // One waiting bubble is enough to bring in the extra check_Drops and sendBats steps.
    if (c.bats) ui->m_batBall_vt.push_back(Bubble::create(BallData(0, 0, 0, 0)));
    ui->m_trace_on = true;
    ui->Check_After_shoot();
    EXPECT_EQ(ui->m_trace, c.steps);

    EXPECT_FLOAT_EQ(ui->m_idle_time, 0);
    EXPECT_TRUE(ui->m_first_shot);
    EXPECT_FALSE(ui->m_shot_landing);
    EXPECT_FALSE(ui->m_special_shot);
    EXPECT_EQ(ui->m_shoot_type, -1);

    // Nothing more until the next shot settles.
    ui->m_trace.clear();
    // The first call cleared m_shot_landing, so this one must return without a step. Otherwise
    // Check_After_shoot, which runs in each play frame, would repeat the whole sequence for one
    // shot.
    ui->Check_After_shoot();
    EXPECT_TRUE(ui->m_trace.empty());
}

const Steps kDrops = {"Check_m_erasr_vt", "check_Drops", "Check_m_erasr_vt", "check_Drops"};
const Steps kTail = {"change_DiscolorType", "update_shoot_color"};

// How the inputs shape the list: a pop gives comb, no pop gives comb_false, yet a RAINBOW shot
// gives comb without a pop. Mode 2 puts ghostHit first and leaves out check_target. A gear adds
// Mouse_rotary between the drops and the end check. Bats act before the colour steps, the
// butterfly after them. The lambda turns each name into a test name, so names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shots, GameUIAfterShot,
    ::testing::Values(
        AfterShotCase{"classic_no_pop", 0, 1, false, false, false,
                      join({kDrops, kEndCheck, kTail,
                            {"comb_false", "check_poplayer_later", "updateThreeEyeVisible", "check_target"}})},
        AfterShotCase{"classic_pop", 0, 1, true, false, false,
                      join({kDrops, kEndCheck, kTail,
                            {"comb", "check_poplayer_later", "updateThreeEyeVisible", "check_target"}})},
        AfterShotCase{"item_shot_grows_combo", 0, RAINBOW, false, false, false,
                      join({kDrops, kEndCheck, kTail,
                            {"comb", "check_poplayer_later", "updateThreeEyeVisible", "check_target"}})},
        AfterShotCase{"bats_and_butterfly", 0, 2, false, true, true,
                      join({kDrops, kEndCheck, {"check_Drops", "sendBats"}, kTail,
                            {"butterflyAfterShot", "comb_false", "check_poplayer_later", "updateThreeEyeVisible",
                             "check_target"}})},
        AfterShotCase{"wheel", 2, 1, false, false, false,
                      join({{"ghostHit"}, kDrops, kEndCheck, kTail,
                            {"comb_false", "check_poplayer_later", "updateThreeEyeVisible"}})},
        AfterShotCase{"wheel_gears", 2, 1, false, false, false,
                      join({{"ghostHit"}, kDrops, {"Mouse_rotary"}, kEndCheck, kTail,
                            {"comb_false", "check_poplayer_later", "updateThreeEyeVisible"}}),
                      true},
        // Gears turn in every mode that has them.
        AfterShotCase{"classic_gears", 0, 1, false, false, false,
                      join({kDrops, {"Mouse_rotary"}, kEndCheck, kTail,
                            {"comb_false", "check_poplayer_later", "updateThreeEyeVisible", "check_target"}}),
                      true}),
    [](const ::testing::TestParamInfo<AfterShotCase>& param) { return std::string(param.param.name); });

TEST_F(GameUILoop, AfterShotWaitsForTheShotInFlight) {
    GameUI* ui = classic();
    ASSERT_NE(ui, nullptr);
    untilPlaying(ui);
    ui->m_shot_landing = true;
    ui->m_shooting = true;
    ui->m_trace_on = true;
    ui->Check_After_shoot();
    EXPECT_TRUE(ui->m_trace.empty());
    // The refused call must leave the flag set; clearing it would lose the sequence for this shot
    // once the flight ends.
    EXPECT_TRUE(ui->m_shot_landing);
}

TEST_F(GameUILoop, AfterShotDropsMonstersThatLeftTheBoard) {
    writeLevel(30, "0,5,3,11,100,200,300,0,0", "57,3,0,0,,,,,\n57,4,0,0,,,,,\n0,0,0,0,,,,,\n");
    GameUI* ui = start(30);
    ASSERT_NE(ui, nullptr);
    untilPlaying(ui);
    ASSERT_EQ(ui->m_threeEye_vt.size(), 2u);
    // Taken before the call and held as a shared pointer, so the comparison below is about the
    // same object and not just the same cell.
    ge::Shared<Bubble> stays = ui->m_bubble_map.at({4, 0});
    // The monster at (3, 0) left the board and another bubble took its cell.
    ui->m_bubble_map[{3, 0}] = Bubble::create(BallData(1, 0, 3, 0));
    // m_threeEye_vt still lists both monsters, and cell (3, 0) is not empty. Checking only that
    // the cell is occupied would keep the lost monster; the bubble in the cell has to be the
    // listed one.
    ui->m_shot_landing = true;
    ui->m_shoot_type = 0;
    ui->m_trace_on = true;
    ui->Check_After_shoot();
    ASSERT_EQ(ui->m_threeEye_vt.size(), 1u);
    EXPECT_EQ(ui->m_threeEye_vt[0].get(), stays.get());
    EXPECT_NE(std::find(ui->m_trace.begin(), ui->m_trace.end(), "Check_ThreeEye"), ui->m_trace.end());
}

TEST_F(GameUILoop, SettledShotSpringsOntoItsCell) {
    GameUI* ui = classic();
    ASSERT_NE(ui, nullptr);
    untilPlaying(ui);
    ui->m_playing = false;
    ge::Shared<Bubble> shot = Bubble::create(BallData(0, 0, 3, 1));
    ui->m_bubble_layer->addChild(shot);
    ui->m_bubble_map[{3, 1}] = shot;
    // The resting place, read before the landing moves the bubble.
    ge::Pt2 cell = shot->position();
    shot->m_velocity = {1, 2};
    ui->m_shoot_ball = shot;
    ui->m_shot_landing = true;
    // With velocity (1, 2) the shot is pushed 24 and 48 units off its cell, 24 for each unit of
    // velocity, and has to be back within 0.3 s. A bubble left off its cell would no longer match
    // its map entry.
    ui->Check_After_shoot();
    EXPECT_FLOAT_EQ(shot->x(), cell.x + 24);
    EXPECT_FLOAT_EQ(shot->y(), cell.y + 48);
    harness->seconds(0.3);
    EXPECT_NEAR(shot->x(), cell.x, 1e-3);
    EXPECT_NEAR(shot->y(), cell.y, 1e-3);
}

TEST_F(GameUILoop, PoolsWarmUpOneItemPerFrame) {
    GameUI* ui = classic();
    ASSERT_NE(ui, nullptr);
    // Three frames make three items, all in m_dropScore_vt, so this pool is filled first.
    harness->tick(3);
    EXPECT_EQ(ui->m_dropScore_vt.size(), 3u);
    EXPECT_FALSE(ui->m_pool_ready);
    // The limit of 400 leaves room for 222 steps at one a frame. The filled pools account for 5 +
    // 50 + 50 + 5 = 110 items; the four pools checked as empty get none, so the step count is not
    // the number of items.
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->m_pool_ready; }, 400));
    EXPECT_EQ(ui->m_pool_step, 222);
    EXPECT_EQ(ui->m_dropScore_vt.size(), 5u);
    EXPECT_EQ(ui->m_ClearScore_vt.size(), 50u);
    EXPECT_EQ(ui->m_YellowClearScore_vt.size(), 50u);
    EXPECT_EQ(ui->m_water_bw_vt.size(), 5u);
    EXPECT_TRUE(ui->m_simple_die_vt.empty());
    EXPECT_TRUE(ui->m_water_flower_vt.empty());
    EXPECT_TRUE(ui->m_score_lizi.empty());
    EXPECT_TRUE(ui->m_lianji_vt.empty());
    EXPECT_EQ(ui->m_dropScore_vt[0]->name(), "Bat_score");
    EXPECT_FLOAT_EQ(ui->m_dropScore_vt[0]->scale(), 0);
    EXPECT_FLOAT_EQ(ui->m_ClearScore_vt[0]->scale(), 0.5f);
    EXPECT_EQ(ui->m_YellowClearScore_vt[0]->fontFile(), "UI/Num/Golden_label.fnt");
}

TEST_F(GameUILoop, OnlineRewardTimerRunsDownAndIsSavedEvery600Frames) {
    GameUI* ui = classic();
    ASSERT_NE(ui, nullptr);
    DataManager* data = DataManager::getInstance();
    data->setItemTime(100);
    // Restarts the save interval, so the 600th frame is counted from here and not from the start
    // of the level.
    ui->m_countdown_ticks = 0;
    harness->tick(599);
    // 599 frames are 9.983 s, which leaves about 90.017. One more frame makes it 90, the value
    // that GetOnlineTime must then return.
    EXPECT_NEAR(data->getItemTime(), 100 - 599 / 60.0f, 1e-2);
    harness->tick(1);
    EXPECT_NEAR(data->GetOnlineTime(), 90.0f, 0.05f) << "saved at the 600th frame";
}

}  // namespace
