// Catching: pots and their scores, labels that add up, contact and stillness catches,
// the falling counter and the hot phase.

#include <cmath>

#include "physics_fixture.h"

// Each bubble starts at y 160, just above the catch line at 150, so it lands almost at once in the
// pot under its x. For example x 300 lies between the edges 293 and 425, which is pot 2: it pays
// 1000, or 2000 while hot.
TEST_F(PhysicsTest, ABubbleLandsInThePotUnderItAndPaysItsScore) {
    struct Case {
        float x;
        bool hot;
        int pot;
        int points;
    };
    const Case cases[] = {
        {300, false, 2, 1000}, {300, true, 2, 2000}, {80, false, 0, 100},  {221, false, 1, 500},
        {500, false, 3, 500},  {641, true, 4, 200},  {730, false, 0, 100},  // beyond the last edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << (c.hot ? " hot" : ""));
        // A fresh world for each case: the exact counts of deaths, colours and beams below would
        // otherwise add up over the table.
        TearDown();
        SetUp();
        // Has to follow SetUp, which replaces the host and with it the hot flag.
        host->hot = c.hot;
        drop({c.x, 160}, 1);
        ASSERT_GE(runUntilEmpty(), 0);
        ASSERT_EQ(host->deaths.size(), 1u);
        EXPECT_FALSE(host->deaths[0].animated) << "a landed bubble ends without effect";
        EXPECT_EQ(host->score, c.points);
        // The bubble was dropped as type 1, so only that colour's counter moves.
        EXPECT_EQ(host->collected, (std::vector<int>{0, 1, 0, 0, 0}));
        ge::FontLabel* label = potLabel(c.pot);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), std::to_string(c.points));
        EXPECT_NE(host->mouths[c.pot]->childByName("xiaochushuihua"), nullptr);
        // The beam came from pool 4 (grown, as it was empty); without its armature in
        // the library the movement ends at once and the beam leaves again.
        ASSERT_EQ(host->beams.size(), 1u);
        EXPECT_EQ(host->beams[0]->name(), "guangxiantexiao");
        EXPECT_EQ(host->beams[0]->parent(), nullptr);
        EXPECT_EQ(box->world()->GetBodyCount(), 11) << "frame, six pegs, four dividers";
    }
}

// Both x 330 and x 390 lie between the edges 293 and 425, so pot 2 is paid twice. The second catch
// must find the label already on the pot and raise it from 1000 to 2000; the label's tag carries
// the running total next to its text.
TEST_F(PhysicsTest, TwoCatchesInOnePotAddUpInOneLabel) {
    drop({330, 160}, 0);
    drop({390, 175}, 4);
    ASSERT_GE(runUntilEmpty(), 0);
    EXPECT_EQ(namedChildren(host->anchors[2], "Bat_score"), 1);
    ASSERT_NE(potLabel(2), nullptr);
    EXPECT_EQ(potLabel(2)->text(), "2000");
    EXPECT_EQ(potLabel(2)->tag(), 2000);
    EXPECT_EQ(host->score, 2000);
    EXPECT_EQ(host->collected, (std::vector<int>{1, 0, 0, 0, 1}));
    // Once the label has floated away the next catch starts a fresh total.
    harness->seconds(2.5);
    EXPECT_EQ(potLabel(2), nullptr);
    drop({360, 160}, 2);
    ASSERT_GE(runUntilEmpty(), 0);
    ASSERT_NE(potLabel(2), nullptr);
    EXPECT_EQ(potLabel(2)->text(), "1000");
    // Still one label in the pool after the third catch, so the box used the one that had left the
    // pot and didn't ask for another.
    EXPECT_EQ(host->labels.size(), 1u) << "the free label was taken again";
}

// x 300 is pot 2 and x 80 is pot 0, so two labels are needed while the first may still be showing.
// A taken label must stay on its pot, and the pool has to grow to two.
TEST_F(PhysicsTest, AnEmptyOrBusyLabelPoolGrowsInsteadOfStealing) {
    ASSERT_TRUE(host->labels.empty());
    drop({300, 160});
    drop({80, 160});
    ASSERT_GE(runUntilEmpty(), 0);
    ASSERT_EQ(host->labels.size(), 2u);
    // Which bubble lands first isn't fixed here, so the first label may belong to either pot.
    EXPECT_EQ(host->labels[0]->parent() == host->anchors[2].get() ||
                  host->labels[0]->parent() == host->anchors[0].get(),
              true);
    EXPECT_NE(host->labels[0]->parent(), host->labels[1]->parent());
    EXPECT_EQ(potLabel(0)->text(), "100");
    EXPECT_EQ(potLabel(2)->text(), "1000");
}

// Sets the contact counter by hand and runs only the catch check, with no step, so the limit is
// tested apart from real collisions. At y 700 the bubble is far above the catch line and can't
// count as landed: 2 contacts leave it falling, 3 catch it.
TEST_F(PhysicsTest, MoreThanTwoContactsCatchABubbleWhereItIs) {
    struct Case {
        int contacts;
        bool caught;
    };
    for (const Case c : {Case{2, false}, Case{3, true}, Case{10, true}}) {
        SCOPED_TRACE(c.contacts);
        TearDown();
        SetUp();
        host->hot = true;
        ge::Shared<ge::Element> node = drop({200, 700}, 3);
        box->fallingOf(node)->contacts = c.contacts;
        box->check_drop_into();
        EXPECT_EQ(box->hasFallingBodies(), !c.caught);
        // A bubble that goes on falling has no death to check; the next case's TearDown or the end
        // of the test clears it away.
        if (!c.caught) continue;
        ASSERT_EQ(host->deaths.size(), 1u);
        EXPECT_TRUE(host->deaths[0].animated);
        EXPECT_EQ(host->score, 1000) << "pot 1 pays 500, doubled";
        EXPECT_EQ(host->collected[3], 1);
        // Back to the static bodies alone (frame, six pegs, four dividers): the caught bubble's
        // body is gone from the world.
        EXPECT_EQ(box->world()->GetBodyCount(), 11);
        EXPECT_EQ(node->parent(), nullptr);
        EXPECT_EQ(host->mouths[1]->childByName("xiaochushuihua"), nullptr) << "no splash";
    }
}

// A sleeping body isn't moved by the step, so the bubble stays at (200, 700) with no real contact.
// After 11 frames its contact counter reads 10 although it hit nothing; the check at the start of
// frame 12 finds more than two and catches it. x 200 is pot 1, hence 500 points.
TEST_F(PhysicsTest, ABubbleStillForTenFramesIsCaught) {
    ge::Shared<ge::Element> node = drop({200, 700}, 9);  // not a colour: not counted
    box->fallingOf(node)->body->SetAwake(false);          // resting on something
    for (int n = 0; n < 11; ++n) frame();
    ASSERT_TRUE(box->hasFallingBodies());
    EXPECT_EQ(box->fallingOf(node)->contacts, 10);
    frame();
    EXPECT_FALSE(box->hasFallingBodies());
    ASSERT_EQ(host->deaths.size(), 1u);
    EXPECT_TRUE(host->deaths[0].animated);
    EXPECT_EQ(host->score, 500);
    EXPECT_EQ(host->collected, (std::vector<int>(5, 0)));
}

// Bubbles that something holds up above the pots: one wedged between a wall and a bat
// shakes by a fraction of a pixel every frame; one carried round for ever never stops.
// Each is caught where it is, so the level can end.
TEST_F(PhysicsTest, ABubbleHeldUpAboveThePotsIsCaughtInTheEnd) {
    // The two cases separate the two ways out: a tiny movement must end within 20 frames, while a
    // wide one lasts until the limit on falling frames.
    struct Case {
        const char* what;
        float radius;     // pixels it is moved round its start point, every frame
        int catchAfter;   // frames until it is caught, at the latest
    };
    for (const Case c : {Case{"shaking in place", 0.2f, 20}, Case{"carried round", 40.0f, GameBox2d::kMaxFallFrames + 2}}) {
        SCOPED_TRACE(c.what);
        // The cases share one host and one world, so the deaths of the first must go before the
        // second counts its own.
        host->deaths.clear();
        const ge::Pt2 start{588, 428};
        ge::Shared<ge::Element> node = drop(start);
        b2Body* body = box->fallingOf(node)->body;
        int frames = 0;
        for (; frames < c.catchAfter && box->hasFallingBodies(); ++frames) {
            // The angle grows by half a radian a frame. At radius 40 that moves the bubble about
            // 20 pixels each frame, at radius 0.2 only about a tenth of a pixel. The circle's
            // lowest point is near y 388, well above the catch line.
            const float turn = static_cast<float>(frames) * 0.5f;
            const ge::Pt2 p{start.x + c.radius * std::cos(turn), start.y + c.radius * std::sin(turn)};
            // Box2D works in metres, so the pixel position is converted. Setting it before each
            // frame overrides whatever the last step did to the body.
            body->SetTransform({p.x * GameBox2d::kMetresPerPixel, p.y * GameBox2d::kMetresPerPixel}, 0);
            // Without this, gravity would build up speed from frame to frame and the bubble would
            // leave its path within the step.
            body->SetLinearVelocity({0, 0});
            // Kept awake so that the step treats it as a moving body, unlike the sleeping bubble
            // in the test above.
            body->SetAwake(true);
            frame();
        }
        EXPECT_FALSE(box->hasFallingBodies()) << "still falling after " << frames << " frames";
        ASSERT_EQ(host->deaths.size(), 1u);
        EXPECT_TRUE(host->deaths[0].animated) << "caught where it is, not landed";
        // Only the wide circle has a lower bound: it must last nearly to the limit, which shows
        // that the stillness rule didn't end it.
        if (c.radius > 1) {
            EXPECT_GE(frames, GameBox2d::kMaxFallFrames - 1) << "a moving bubble is not taken for stuck early";
        }
    }
}

// Starts at y 2500, far above the 1280 screen, so it is still falling after 40 frames, two thirds
// of a second. The still counter has to read 0 throughout a free fall, or a long drop would be
// caught in the air.
TEST_F(PhysicsTest, AMovingBubbleIsNeverTakenForStuck) {
    drop({360, 2500});
    for (int n = 0; n < 40; ++n) frame();
    ASSERT_TRUE(box->hasFallingBodies());
    EXPECT_EQ(box->falling()[0]->stillFrames, 0);
    EXPECT_LE(box->falling()[0]->contacts, 2);
}

TEST_F(PhysicsTest, TheSplashSoundWaitsForTheFirstTwentyFrames) {
    AudioManager* audio = AudioManager::GetInstance();
    struct Case {
        int frames;
        float x;
        int tag;
        bool plays;
    };
    // The limit is exact: at 20 frames the splash is silent, at 21 it plays. The tag follows the
    // pot: x 300 is pot 2 with tag 16, x 221 pot 1 with tag 15, x 641 pot 4 with tag 14.
    for (const Case c : {Case{20, 300, 16, false}, Case{21, 300, 16, true},
                         Case{21, 221, 15, true}, Case{21, 641, 14, true}}) {
        SCOPED_TRACE(c.frames);
        TearDown();
        SetUp();
        // TearDown deletes the manager, so a pointer taken before it must be fetched again.
        audio = AudioManager::GetInstance();
        host->frames = c.frames;
        box->show_waterFlower(GameBox2d::kPotMouths[box->potOf(c.x)], box->potOf(c.x));
        EXPECT_EQ(audio->handleOf(c.tag) != AudioManager::kNoHandle, c.plays);
    }
}

TEST_F(PhysicsTest, TheFallingCounterRisesWhileBubblesFall) {
    ge::Element* panel = host->before->childByName("Panel_drop_score");
    box->Show_pot_score(3);
    // A second count while the panel is rising must not lift it again: it ends at y 200, 100 above
    // its start, not at 300.
    box->Show_pot_score(2);
    harness->seconds(0.6);
    EXPECT_EQ(panel->position(), (ge::Pt2{150, 200}));
    EXPECT_TRUE(box->isPanelRaised());
    box->Show_pot_score(0);
    harness->seconds(0.6);
    EXPECT_EQ(panel->position(), (ge::Pt2{150, 100}));
    EXPECT_FALSE(box->isPanelRaised());
}

TEST_F(PhysicsTest, TheHotPhaseComesAndLeavesNothingBehind) {
    ge::Element* panel = host->before->childByName("Panel_drop_score");
    ge::Element* hotPanel = host->before->childByName("Panel_drop_score_double");
    // Saved before the shake, which moves both containers, so the end of the test can ask for the
    // exact rest positions.
    const ge::Pt2 restBefore = host->before->position();
    const ge::Pt2 restAfter = host->after->position();
    box->pat_shake(true);
    EXPECT_TRUE(host->hot);
    EXPECT_TRUE(hotPanel->isVisible());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(host->banners, (std::vector<int>{0}));
    EXPECT_EQ(namedChildren(host->layer, "xiaochu_paopao"), 5);
    EXPECT_NE(host->layer->childByName("kbmsliz"), nullptr);
    // The handle is kept because the same loop is checked again after the phase has ended.
    const unsigned loop = AudioManager::GetInstance()->handleOf(36);
    ASSERT_NE(loop, AudioManager::kNoHandle);
    EXPECT_TRUE(sound->effectPlaying(loop));
    harness->seconds(0.55);
    EXPECT_NE(host->layer->childByName("blue_bg"), nullptr);
    EXPECT_NE(host->layer->childByName("kbms_2_1_01"), nullptr);
    EXPECT_NE(host->before->position(), restBefore) << "the pots shake";

    // Doubled while hot.
    drop({300, 160});
    ASSERT_GE(runUntilEmpty(), 0);
    EXPECT_EQ(host->score, 2000);

    // The flags and named nodes are checked with no tick in between, so the cleanup has to happen
    // inside this call and not in a later action.
    box->pat_shake(false);
    EXPECT_FALSE(host->hot);
    EXPECT_FALSE(hotPanel->isVisible());
    EXPECT_TRUE(panel->isVisible());
    for (const char* name : {"kbmsliz", "blue_bg", "kbms_2_1_01", "xiaochu_paopao"})
        EXPECT_EQ(host->layer->childByName(name), nullptr) << name;
    EXPECT_FALSE(sound->effectPlaying(loop));
    // Gives the containers time to settle; unlike the nodes above, their positions are checked
    // only after this wait.
    harness->seconds(0.5);
    EXPECT_EQ(host->before->position(), restBefore);
    EXPECT_EQ(host->after->position(), restAfter);
}

// Stops the phase at 0.2 seconds, while the flash is still running, then waits a full second. A
// delayed action that survived the stop would add its overlay in that time.
TEST_F(PhysicsTest, EndingTheHotPhaseDuringItsFlashLeavesNoOverlay) {
    box->pat_shake(true);
    harness->seconds(0.2);
    box->pat_shake(false);
    harness->seconds(1.0);
    EXPECT_EQ(host->layer->childByName("blue_bg"), nullptr);
    EXPECT_EQ(host->layer->childByName("kbms_2_1_01"), nullptr);
}

TEST_F(PhysicsTest, ABubbleTouchingAPerchedBatScoresTheBat) {
    ge::Shared<ge::Element> bat = ge::Element::create();
    // 720 / 22 is about 32.7, so the node sits at y 567.3 and its body at y 600, right under the
    // bubble dropped from 660.
    bat->setPosition(360, 600 - kW / 22);  // its body sits W / 22 above the node
    host->layer->addChild(bat);
    ASSERT_NE(box->add_box(bat), nullptr);
    ge::Shared<ge::Element> node = drop({360, 660}, 1);
    GameBox2d::FallingBubble* rec = box->fallingOf(node);
    // Putting a Box2D body to sleep zeroes its linear and angular velocity; waking it lets it fall
    // with no sideways push, so it can't miss the bat.
    rec->body->SetAwake(false);  // straight down
    rec->body->SetAwake(true);
    for (int n = 0; n < 60 && host->batContacts.empty(); ++n) frame();
    ASSERT_EQ(host->batContacts.size(), 1u);
    EXPECT_EQ(host->batContacts[0].bat, bat.get());
    EXPECT_EQ(host->batContacts[0].bubble, node.get());
    // The host is told the number of hits before this one; the record's own counter reads 1
    // afterwards.
    EXPECT_EQ(host->batContacts[0].batHits, 0);
    // The record may be read only while the bubble is still in the falling list, so that is looked
    // up first.
    if (box->fallingOf(node) != nullptr) {
        EXPECT_EQ(rec->batHits, 1);
        EXPECT_EQ(rec->contacts, 1);
    }
    // Removes the bat's body alone; what remains is the 11 static bodies and one for each bubble
    // still falling.
    box->remove_box(bat);
    EXPECT_EQ(box->world()->GetBodyCount(), 11 + static_cast<int>(box->fallingCount()));
}
