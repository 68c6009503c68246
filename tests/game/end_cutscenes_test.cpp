// The witch, her cat and book, the opening cut-scene, the witch's victory dash and the
// closing cut-scenes with their hand-over to the result screens.

#include <cmath>
#include <limits>

#include "end_level_fixture.h"

namespace {

using Steps = std::vector<std::string>;

// The art is looked up on the class, so no level or fixture is needed. The last two rows try a
// mode just above and one just below the known range of 0 to 3.
TEST(EndArt, OpeningCutsceneByMode) {
    struct Case {
        int mode;
        const char* armature;
        const char* file;
        float scale;
    } cases[] = {
        {0, "SJDBXX", "Anis/SJDBXX/SJDBXX.ExportJson", 0.9f},
        {1, "ZJXDW", "Anis/ZJXDW/ZJXDW.ExportJson", 0.9f},
        {2, "JJXJL", "Anis/JJXJL/JJXJL.ExportJson", 0.9f},
        {3, "xmjl", "Anis/xmjl/xmjl.ExportJson", 1.0f},
        {4, "SJDBXX", "Anis/SJDBXX/SJDBXX.ExportJson", 0.9f},   // unknown modes open as classic
        {-1, "SJDBXX", "Anis/SJDBXX/SJDBXX.ExportJson", 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GameUI::CutsceneArt art = GameUI::openingCutscene(c.mode);
        // Compared as text, because two equal string literals need not share an address.
        EXPECT_STREQ(art.armature, c.armature);
        EXPECT_STREQ(art.file, c.file);
        EXPECT_EQ(art.scale, c.scale);
    }
}

TEST(EndArt, WitchScaleGivesHerDrawnHeight) {
    // Drawn height 0.4730769 x 0.8125 x H whatever her content height.
    for (float content : {300.0f, 492.0f, 1000.0f}) {
        for (float screen : {960.0f, 1280.0f}) {
            // On a 1280 screen the drawn height is about 492, so content of 492 gives a scale near
            // 1 and content of 300 gives 1.64. On a 960 screen the height is about 369, and
            // content of 492 gives 0.75.
            float scale = GameUI::witchScale(content, screen);
            EXPECT_NEAR(content * scale, 0.4730769 * 0.8125 * screen, 1e-3) << content << " on " << screen;
        }
    }
    // No usable size: drawn as she is.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Not-a-number is tried beside zero and negative sizes because it fails every ordered
    // comparison: a plain test for content <= 0 would let it through into the scale.
    for (auto [content, screen] : {std::pair{0.0f, 1280.0f}, {-5.0f, 1280.0f}, {300.0f, 0.0f}, {nan, 1280.0f}}) {
        EXPECT_EQ(GameUI::witchScale(content, screen), 1.0f) << content << " on " << screen;
    }
}

class EndCutscenes : public EndLevelTest {};

TEST_F(EndCutscenes, WitchCatAndBookStandBesideTheLauncher) {
    GameUI* ui = playing();
    ASSERT_NE(ui, nullptr);
    struct Figure {
        const char* name;
        float x, y;
    } figures[] = {{"Book", 590, 220}, {"Cat", 590, 275}, {"girl", 720 * 0.1458f, 1280 * 0.09375f}};
    // The first two places are fixed points; the witch's follow from the 720 by 1280 screen and
    // come to about (104.98, 120).
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        ge::Element* node = ui->childByName(f.name);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->localZ(), 1);
        EXPECT_NEAR(node->x(), f.x, 1e-3);
        EXPECT_NEAR(node->y(), f.y, 1e-3);
    }
    auto* cat = dynamic_cast<ge::Rig*>(ui->childByName("Cat"));
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->movement(), "Idle");
    // The figure found by name must be the very rig m_witch holds, or movements played through
    // m_witch would not show on the one on the stage.
    ASSERT_EQ(ui->childByName("girl"), ui->m_witch.get());
    EXPECT_EQ(ui->m_witch->movement(), "daiji");
    // Checked first because a height of zero would make the product below zero whatever the scale.
    ASSERT_GT(ui->m_witch->size().h, 0);
    EXPECT_NEAR(ui->m_witch->size().h * ui->m_witch->scaleY(), 0.4730769 * 0.8125 * 1280, 1e-2);
}

TEST_F(EndCutscenes, OpeningPlaysItsAnimationAndTheLevelStartsAtItsEnd) {
    // The level is started here and not through playing(), which would run on past the opening and
    // leave nothing to watch.
    writeLevel(30, "0,10,3,6,100,200,300,0,0", "0,0,0,0,,,,,\n1,1,0,0,,,,,\n");
    GameUI* ui = start(30);
    ASSERT_NE(ui, nullptr);
    ui->m_trace_on = true;
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return cutscene(ui) != nullptr; }, 600));
    // The shared handle keeps the rig alive after the level takes it off the stage, so its parent
    // can still be read and a late end event can be sent with it.
    ge::Shared<ge::Rig> opening = cutscene(ui);
    EXPECT_EQ(opening->armatureName(), "SJDBXX");
    EXPECT_EQ(opening->movementIndex(), 0);
    EXPECT_EQ(opening->localZ(), 10);
    EXPECT_FLOAT_EQ(opening->scaleX(), 0.9f);
    EXPECT_NEAR(opening->x(), 360, 1e-3);
    EXPECT_NEAR(opening->y(), 640, 1e-3);
    EXPECT_TRUE(ui->m_cutscene_on);
    EXPECT_EQ(ui->m_cutscene_count, 1);
    EXPECT_EQ(traced(ui, "StartCutscenesDone"), 0);

    // Events other than its end change nothing.
    ui->StartCutscenes_end(opening, ge::MovementEvent::loopComplete, "intro");
    EXPECT_TRUE(ui->m_cutscene_on);

    int ticks = 0;
    // Counts the ticks from the first sight of the animation to its end; the limit of 600 stops
    // the loop if the end never comes.
    while (traced(ui, "StartCutscenesDone") == 0 && ticks < 600) {
        harness->tick();
        ++ticks;
        // The trace is read again after the tick: on the tick that ends the animation the scene is
        // already gone, so the waiting checks no longer hold.
        if (traced(ui, "StartCutscenesDone") == 0) {
            EXPECT_EQ(cutscene(ui), opening.get()) << "the level waits for the animation, tick " << ticks;
            EXPECT_FALSE(ui->m_touch_on);
        }
    }
    // 2 s at 60 ticks a second is 120 ticks. The margin of two covers the ticks on which the scene
    // appears and ends.
    EXPECT_NEAR(ticks, 120, 2) << "the whole 2 s movement plays";
    EXPECT_EQ(cutscene(ui), nullptr);
    EXPECT_EQ(opening->parent(), nullptr);
    EXPECT_FALSE(ui->m_cutscene_on);
    EXPECT_EQ(ui->m_cutscene_count, 0);
    // Then the gathering show of every level start (1.3 s) hands over to play.
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->m_playing; }, 120));
    EXPECT_TRUE(ui->m_touch_on);
    EXPECT_EQ(traced(ui, "StartCutscenesDone"), 1);

    // A second end event of the same animation is not handled again.
    ui->StartCutscenes_end(opening, ge::MovementEvent::complete, "intro");
    // Handling the event again would show as a changed count or as a second trace.
    EXPECT_EQ(ui->m_cutscene_count, 0);
    EXPECT_EQ(traced(ui, "StartCutscenesDone"), 1);
}

// The handlers are called directly, so events and movement names can be paired freely. A handler
// acts only when both match: the loop end of "shengli" starts "chongci", while "shengli" complete
// or the loop end of "daiji" leaves the witch as she was.
TEST_F(EndCutscenes, WitchHandlersActOnlyOnTheirEvents) {
    GameUI* ui = playing();
    ASSERT_NE(ui, nullptr);
    ge::Rig* witch = ui->m_witch;
    using E = ge::MovementEvent;
    struct Case {
        void (GameUI::*handler)(ge::Rig*, ge::MovementEvent, const std::string&);
        E event;
        const char* movement;
        const char* plays;  // the witch's movement afterwards
        bool closes;        // the success cut-scene starts
    } cases[] = {
        {&GameUI::animationEvent_after_shengli, E::complete, "shengli", "daiji", false},
        {&GameUI::animationEvent_after_shengli, E::loopComplete, "daiji", "daiji", false},
        {&GameUI::animationEvent_after_shengli, E::loopComplete, "shengli", "chongci", false},
        {&GameUI::animationEvent_after_chongci, E::loopComplete, "chongci", "daiji", false},
        {&GameUI::animationEvent_after_chongci, E::complete, "shengli", "daiji", false},
        {&GameUI::animationEvent_after_chongci, E::complete, "chongci", "daiji", true},
        {&GameUI::animationEvent_witch, E::complete, "xiuxian", "daiji", false},
        {&GameUI::animationEvent_witch, E::loopComplete, "shoot", "daiji", false},
        {&GameUI::animationEvent_witch, E::complete, "shoot", "none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + (c.event == E::complete ? " complete" : " loop end"));
        // Every row starts from "daiji", so finding "daiji" afterwards means that the handler
        // changed nothing.
        witch->play("daiji");
        // The row that closes the level sets this flag; without the reset it would carry over into
        // the rows after it.
        ui->m_win_end = false;
        (ui->*c.handler)(witch, c.event, c.movement);
        EXPECT_EQ(witch->movement(), c.plays);
        EXPECT_EQ(ui->m_win_end, c.closes);
        ge::Rig* scene = cutscene(ui);
        // Checked both ways: the closing row must bring up UI_CGCG, and the other rows must not.
        EXPECT_EQ(scene != nullptr && scene->armatureName() == "UI_CGCG", c.closes);
        if (scene) {
            // No tick runs in this loop, so the scene never reaches its own end. It is taken down
            // by hand with its flag and count, or the next row would find it still there.
            scene->removeFromParent();
            ui->m_cutscene_on = false;
            ui->m_cutscene_count = 0;
        }
    }
}

TEST_F(EndCutscenes, LoopEndOfTheVictoryDanceLeadsToTheDashAndTheWinScreen) {
    GameUI* ui = playing();
    ASSERT_NE(ui, nullptr);
    ui->m_trace_on = true;
    ui->m_shoot_vt.clear();  // no bonus run: the dash follows the first loop end
    win(ui);
    EXPECT_EQ(ui->m_witch->movement(), "shengli");

    // Tick of the first trace of each step.
    std::map<std::string, int> first;
    // The steps in the order they are expected. The loop below notes the tick on which each is
    // first traced, and the checks after it compare the distances between those ticks.
    const Steps watched{"chongci", "EndCustscenes", "Firework", "EndCutscenesDone", "show_gamewin"};
    int fireworks = 0;
    std::vector<int> fireworkTicks;
    std::string chongciSeen;
    // Stops as soon as the win screen is traced; 900 ticks, or 15 s, is the limit if it never is.
    for (int t = 1; t <= 900 && !first.count("show_gamewin"); ++t) {
        harness->tick();
        for (const std::string& step : watched) {
            if (!first.count(step) && traced(ui, step) > 0) first[step] = t;
        }
        // Firework is traced more than once, so each new trace gets its own entry, even when two
        // fall on the same tick.
        while (traced(ui, "Firework") > fireworks) {
            ++fireworks;
            fireworkTicks.push_back(t);
        }
        // From the start of the dash until the success scene begins, the witch must be in the dash
        // on every tick.
        if (first.count("chongci") && !first.count("EndCustscenes")) {
            EXPECT_EQ(ui->m_witch->movement(), "chongci");
        }
        if (first.count("EndCustscenes") && !first.count("EndCutscenesDone")) {
            ge::Rig* scene = cutscene(ui);
            if (scene) {
                EXPECT_EQ(scene->armatureName(), "UI_CGCG");
            }
        }
    }
    // Must hold before the lookups below, since indexing the map with a missing step would insert
    // tick 0 and compare against that.
    ASSERT_EQ(first.size(), watched.size());
    EXPECT_TRUE(ui->m_win_end);
    EXPECT_FALSE(ui->m_playing);
    // The dash waits for the pots to catch what the win dropped, then starts at a loop
    // end of the one-second dance.
    EXPECT_NEAR(first["chongci"] % 60, 0, 1) << first["chongci"];
    EXPECT_FALSE(ui->hasFallingBodies());
    EXPECT_NEAR(first["EndCustscenes"] - first["chongci"], 60, 2) << "after the one-second dash";
    // Guards the three lookups by index that follow.
    ASSERT_EQ(fireworkTicks.size(), 3u);
    const int start = first["EndCustscenes"];
    // 18, 24 and 30 ticks are 0.3, 0.4 and 0.5 s into the success scene.
    EXPECT_NEAR(fireworkTicks[0] - start, 18, 1);
    EXPECT_NEAR(fireworkTicks[1] - start, 24, 1);
    EXPECT_NEAR(fireworkTicks[2] - start, 30, 1);
    EXPECT_NEAR(first["EndCutscenesDone"] - start, 121, 2) << "after the 2 s success animation";
    // The win screen opens on the very tick the scene ends, unlike the lose screen, which comes
    // one tick later.
    EXPECT_EQ(first["show_gamewin"], first["EndCutscenesDone"]);
    EXPECT_EQ(cutscene(ui), nullptr);
    EXPECT_EQ(ui->m_cutscene_count, 0);
    EXPECT_FALSE(ui->m_cutscene_on);
    EXPECT_EQ(traced(ui, "show_gameover"), 0);
}

TEST_F(EndCutscenes, DeclinedReviveEndsInTheFailureScreenOnTheTickAfterItsEnd) {
    GameUI* ui = playing();
    ASSERT_NE(ui, nullptr);
    ui->m_trace_on = true;
    // The failure scene is up as soon as this call returns, before any tick, so the loop below
    // times it from its start.
    ui->cancle_revive(BubbleNum{});
    ge::Shared<ge::Rig> scene = cutscene(ui);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->armatureName(), "UI_CGSB");
    EXPECT_EQ(scene->localZ(), 10);
    EXPECT_NEAR(scene->x(), 360, 1e-3);
    EXPECT_NEAR(scene->y(), 640, 1e-3);
    EXPECT_TRUE(ui->m_cutscene_on);
    EXPECT_EQ(ui->m_cutscene_count, 1);

    int ticks = 0;
    // The scene loses its parent when it is taken off the stage, which marks its end; the shared
    // handle keeps it readable after that.
    while (scene->parent() && ticks < 600) {
        harness->tick();
        ++ticks;
    }
    EXPECT_NEAR(ticks, 120, 2);
    // On this tick the scene is already counted out while the lose screen is not yet open; the two
    // checks pin down that order.
    EXPECT_EQ(ui->m_cutscene_count, 0);
    EXPECT_FALSE(ui->m_gameOver_shown) << "the lose screen opens on the next tick";
    harness->tick();
    EXPECT_TRUE(ui->m_gameOver_shown);
    EXPECT_EQ(traced(ui, "show_gameover"), 1);
    EXPECT_EQ(traced(ui, "show_gamewin"), 0);
    EXPECT_EQ(traced(ui, "Firework"), 0);

    // Its end is handled once.
    ui->EndCutscenes_end(scene, ge::MovementEvent::complete, "failure");
    // Two ticks, because the lose screen opens a tick after the scene's end and a repeated
    // hand-over could be just as late.
    harness->tick(2);
    EXPECT_EQ(ui->m_cutscene_count, 0);
    EXPECT_EQ(traced(ui, "EndCutscenesDone"), 1);
}

TEST_F(EndCutscenes, SuccessEndOpensNothingOnceTheLoseScreenIsOpen) {
    GameUI* ui = playing();
    ASSERT_NE(ui, nullptr);
    ui->m_trace_on = true;
    // The lose screen is opened first and the win flag then set by hand, which puts a success
    // scene on top of a level already shown as lost.
    ui->show_gameover();
    ASSERT_TRUE(ui->m_gameOver_shown);
    ui->m_win_end = true;
    ui->EndCustscenes();
    ASSERT_NE(cutscene(ui), nullptr);
    EXPECT_EQ(cutscene(ui)->armatureName(), "UI_CGCG");
    // The success animation lasts 2 s, so 3 s covers its end and leaves a second in which a win
    // screen would show up.
    harness->seconds(3);
    EXPECT_EQ(cutscene(ui), nullptr);
    EXPECT_EQ(ui->m_cutscene_count, 0);
    EXPECT_EQ(traced(ui, "EndCutscenesDone"), 1);
    // The scene's end was handled, as the trace above shows, but with the lose screen open it goes
    // no further.
    EXPECT_EQ(traced(ui, "show_gamewin"), 0);
}

}  // namespace
