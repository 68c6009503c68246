// Bubble: construction per type group, picture fitting, random colours of attachments,
// type changes, reactions, the stuck check and the flight.

#include <cmath>
#include <cstdlib>

#include "board/algorithm.h"
#include "board/bubble_host.h"
#include "board_fixture.h"
#include "engine/rig/rig.h"

namespace {

using ge::Pt2;

// Checks single bubbles from creation to the end of their flight, reading back type, attachment,
// life, picture, scale and named child effects. A test gets a bubble from the fixture's place(),
// calls one of its operations and compares at once; where a timer or animation is involved it
// first advances the harness clock. Colours drawn at random come from the global lrand48
// generator, so tests that need a known colour reseed it or read the drawn type back. The flight
// tests also install a host through a static call, and the fixture's TearDown clears it again.
class BubbleTest : public BoardTest {};

// ---------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------

TEST_F(BubbleTest, PicturesAndFittingByTypeGroup) {
    // One cell is 720 / 11 = 65.45 pixels. A 67-pixel colour picture is fitted by its 65 inner
    // pixels, giving a scale of about 1.007, while a 66-pixel special gets about 0.992.
    const float d = cell();
    struct Case {
        int type;
        const char* picture;
        float side;  // content size of the picture
        float trim;  // colours lose two pixels of their border
        bool visible;
    };
    // The last row uses a number outside the named types: it gets the default picture like ROOF
    // and ANIMAL but stays visible, so hiding is tied to the type and not to the fallback picture.
    const Case cases[] = {
        {RED, "UI/Bubbles/win_red.png", 67, 2, true},
        {VIOLET, "UI/Bubbles/win_violet.png", 67, 2, true},
        {BLACK, "00_blackBubble.png", 66, 0, true},
        {RAINBOW, "08_rainbowBubble.png", 66, 0, true},
        {ROOF, kDefaultBubblePicture, 66, 0, false},
        {ANIMAL, kDefaultBubblePicture, 66, 0, false},
        {77, kDefaultBubblePicture, 66, 0, true},
    };
    for (const Case& c : cases) {
        ge::Shared<Bubble> b = place(c.type);
        EXPECT_EQ(b->pictureName(), c.picture) << c.type;
        EXPECT_EQ(b->size().w, c.side) << c.type;
        EXPECT_NEAR(b->scaleX(), d / (c.side - c.trim), 1e-5) << c.type;
        EXPECT_NEAR(b->scaleY(), d / (c.side - c.trim), 1e-5) << c.type;
        EXPECT_EQ(b->m_base_scale, b->scaleX());
        EXPECT_EQ(b->isVisible(), c.visible) << c.type;
        EXPECT_EQ(b->m_big, c.type == ROOF) << c.type;
        EXPECT_EQ(b->m_life, 1);
        EXPECT_EQ(b->localZ(), 1);
        EXPECT_EQ(b->get_m_pos(), Pt2(3, 2));
        // place() defaults to column 3, row 2. That row is not shifted under the fixture's
        // bubbleposPY of 1, so x is 3 cells, about 196.4.
        EXPECT_EQ(b->position(), Algorithm::Enter_pos_Back_pos({3, 2}));
        // The overlay sits in the middle of the picture.
        EXPECT_EQ(b->m_overlay->position(), Pt2(c.side / 2, c.side / 2));
    }
}

TEST_F(BubbleTest, SpecialTypesStartWithTheirLifeEffectsAndSpeed) {
    ge::Shared<Bubble> fire = place(FIREBALL);
    EXPECT_EQ(fire->m_life, 2);
    EXPECT_NE(fire->childByName("FireBall"), nullptr);
    // The step count is how many one-pixel steps a flying bubble makes per tick, so a fireball
    // covers 30 pixels where an ordinary colour covers 41.
    EXPECT_EQ(fire->m_step_count, 30);
    EXPECT_EQ(place(RED)->m_step_count, 41);

    ge::Shared<Bubble> hole = place(BLACK_HOLE);
    EXPECT_EQ(hole->m_life, 3);
    EXPECT_NE(hole->childByName("heidong"), nullptr);

    EXPECT_NE(place(THREE_EYE)->childByName("sanyanguai"), nullptr);
    EXPECT_NE(place(MAGIC)->childByName("MFQ_FX_Effect"), nullptr);
    EXPECT_NE(place(ZOMBIE)->childByName("binduqiu"), nullptr);
    ge::Shared<Bubble> gear = place(GEAR);
    EXPECT_NE(gear->childByName("chilun"), nullptr);
    EXPECT_NE(gear->childByName("chulun_waiq"), nullptr);
    EXPECT_TRUE(place(HUB)->m_big);
}

TEST_F(BubbleTest, MissingPicturesFallBackToScaleOne) {
    // SetUp has already started a world with assets. The old harness is destroyed first because
    // assigning a new one inside start() would build the new harness while the old one still
    // exists.
    harness.reset();
    start(false);  // no asset roots, no sheets: every picture has size 0
    for (int type : {RED, BLACK, ROOF}) {
        ge::Shared<Bubble> b = place(type);
        EXPECT_EQ(b->size().w, 0) << type;
        // With size 0 the usual division would give infinity, or a negative scale for a colour
        // whose two-pixel trim is still subtracted. Exactly 1 shows that the division is skipped.
        EXPECT_EQ(b->scaleX(), 1.0f) << type;
        EXPECT_EQ(b->scaleY(), 1.0f) << type;
        EXPECT_EQ(b->m_base_scale, 1.0f) << type;
    }
}

TEST_F(BubbleTest, AttachmentsAndCloudsDrawARandomColour) {
    DataManager::getInstance()->m_colorNum = 3;
    struct Case {
        int type, attach;
        int attachAfter;
        int draws;  // lrand48 draws taken, the last one decides the colour
    };
    // The cloud type with a bat attached takes two draws and ends as a cloud bubble. The first
    // result is overwritten, so a change in the number or order of draws shows up as a wrong
    // colour.
    const Case cases[] = {
        {BLACK_HOLE, ATTACH_BAT, ATTACH_BAT, 1}, {LAVA, ATTACH_SEAHORSE, ATTACH_SEAHORSE, 1},
        {CLOUD, ATTACH_NONE, ATTACH_CLOUD, 1},   {BLACK, ATTACH_CLOUD, ATTACH_CLOUD, 1},
        {CLOUD, ATTACH_BAT, ATTACH_CLOUD, 2},
    };
    for (const Case& c : cases) {
        srand48(1234);
        // The expected colour is found by replaying the generator from the same seed. The second
        // srand48 rewinds it so that the bubble consumes the very same numbers, and the modulus 3
        // matches m_colorNum.
        long expected = 0;
        for (int i = 0; i < c.draws; ++i) expected = lrand48() % 3;
        srand48(1234);
        ge::Shared<Bubble> b = place(c.type, c.attach);
        // The type passed in does not survive: a black hole with a bat ends up as one of the
        // colours 0 to 2.
        EXPECT_EQ(b->m_type, expected) << c.type << "/" << c.attach;
        EXPECT_EQ(b->m_attach, c.attachAfter);
        EXPECT_EQ(b->childByName("yun") != nullptr, c.attachAfter == ATTACH_CLOUD);
    }
    // A record without an attachment keeps its type and draws nothing.
    srand48(1234);
    // If creating a plain bubble took a draw, the next lrand48 would return the second number of
    // the sequence instead of this first one.
    const long first = lrand48();
    srand48(1234);
    EXPECT_EQ(place(BLACK)->m_type, BLACK);
    EXPECT_EQ(lrand48(), first);
}

TEST_F(BubbleTest, SeaHorseAndBatLooks) {
    // An attachment replaces RED with a drawn colour and no seed is set here, so the expectations
    // name no colour. The sea-horse picture is shown at scale 1 rather than fitted to the cell.
    ge::Shared<Bubble> horse = place(RED, ATTACH_SEAHORSE);
    EXPECT_EQ(horse->pictureName(), "yellow_haima_end_0.png");
    EXPECT_EQ(horse->scaleX(), 1.0f);
    EXPECT_EQ(horse->m_base_scale, 1.0f);
    EXPECT_TRUE(horse->m_overlay->isVisible());

    ge::Shared<Bubble> bat = place(RED, ATTACH_BAT);
    EXPECT_NE(bat->childByName("Dragon"), nullptr);
}

TEST_F(BubbleTest, ColourCountZeroDrawsColourZero) {
    // A plain modulo by a colour count of zero would be undefined behaviour, so the draw has to
    // handle zero itself and settle on colour 0.
    DataManager::getInstance()->m_colorNum = 0;
    EXPECT_EQ(place(RED, ATTACH_BAT)->m_type, BLUE);
}

// ---------------------------------------------------------------------------------------
// Type changes
// ---------------------------------------------------------------------------------------

TEST_F(BubbleTest, ChangeTypeKeepsASeaHorseOnlyForColours) {
    ge::Shared<Bubble> horse = place(RED, ATTACH_SEAHORSE);
    // Between colours the sea-horse stays attached and keeps its unfitted scale of 1.
    horse->change_type(GREEN);
    EXPECT_EQ(horse->m_type, GREEN);
    EXPECT_EQ(horse->m_attach, ATTACH_SEAHORSE);
    EXPECT_EQ(horse->scaleX(), 1.0f);

    // A black hole is no colour, so the attachment goes, its overlay is hidden, and life and
    // fitting are set as for a newly made black hole: scale 65.45 / 66.
    horse->change_type(BLACK_HOLE);
    EXPECT_EQ(horse->m_attach, ATTACH_NONE);
    EXPECT_FALSE(horse->m_overlay->isVisible());
    EXPECT_EQ(horse->m_life, 3);
    EXPECT_EQ(horse->pictureName(), "blackHole01.png");
    EXPECT_NEAR(horse->scaleX(), cell() / 66, 1e-5);
}

TEST_F(BubbleTest, ChangeTypeDropsOtherAttachmentsAndEffects) {
    ge::Shared<Bubble> bat = place(RED, ATTACH_BAT);
    // A bat is dropped even when the new type is a colour, unlike the sea-horse, and its child
    // effect has to go with it.
    bat->change_type(BLUE);
    EXPECT_EQ(bat->m_attach, ATTACH_NONE);
    EXPECT_EQ(bat->childByName("Dragon"), nullptr);
    EXPECT_EQ(bat->pictureName(), "UI/Bubbles/win_blue.png");

    ge::Shared<Bubble> b = place(RED);
    b->change_type(FIREBALL);
    EXPECT_NE(b->childByName("FireBall"), nullptr);
    // Changing type again must remove the effect of the previous special type, or the fire would
    // stay attached to a hidden roof bubble.
    b->change_type(ROOF);
    EXPECT_EQ(b->childByName("FireBall"), nullptr);
    EXPECT_TRUE(b->m_big);
    EXPECT_FALSE(b->isVisible());
}

TEST_F(BubbleTest, DelayedLavaChangeIsAtOnceAndItsSoundLater) {
    ge::Shared<Bubble> b = place(RED, ATTACH_CLOUD);
    // Counted after the bubble is placed, so sounds made during its creation cannot satisfy the
    // later comparison.
    const std::size_t before = sound->calls().size();
    // Type, life and attachment change inside the call. The delay of 0.2 s is 12 ticks, so the
    // check after 11 ticks falls before it and the one after 13 falls past it.
    b->Deley_change_type(LAVA, 0.2f);
    EXPECT_EQ(b->m_type, LAVA);
    EXPECT_EQ(b->m_life, 0);
    EXPECT_EQ(b->m_attach, ATTACH_NONE);
    EXPECT_EQ(b->childByName("yun"), nullptr);
    harness->tick(11);  // 0.183 s
    EXPECT_EQ(b->childByName("Ball_HBQ"), nullptr);
    harness->tick(2);
    EXPECT_GT(sound->calls().size(), before);
}

TEST_F(BubbleTest, ZombieTakesItsPictureWhenTheVirusHasFadedIn) {
    ge::Shared<Bubble> b = place(RED);
    b->change_to_Zombie();
    EXPECT_EQ(b->m_type, ZOMBIE);
    auto* virus = b->childByNameAs<ge::Rig>("binduqiu");
    ASSERT_NE(virus, nullptr);
    EXPECT_EQ(virus->opacity(), 0);
    EXPECT_EQ(b->pictureName(), "UI/Bubbles/win_red.png");
    // The 67-pixel picture is divided by 66 here, whereas a newly created red bubble is divided by
    // 65.
    EXPECT_NEAR(b->scaleX(), cell() / 66, 1e-5);  // trimmed by one pixel
    const float y = virus->y();
    // 45 ticks cover the fade from 0 to 255 and the two-pixel rise. The picture changes by then
    // too, and not in the call itself, as the check above shows.
    harness->seconds(0.75);
    EXPECT_EQ(virus->opacity(), 255);
    EXPECT_EQ(virus->y(), y + 2);
    EXPECT_EQ(b->pictureName(), "Balllighting.png");
}

TEST_F(BubbleTest, LavaShot) {
    ge::Shared<Bubble> b = place(RED);
    b->Change_to_Lave_shoot(true);
    EXPECT_EQ(b->m_type, LAVA);
    EXPECT_EQ(b->pictureName(), "RYQ_1.png");
    ASSERT_NE(b->childByName("Ball_HBQ"), nullptr);
    // The anchor is the middle of the lower edge, so the effect stands on its position instead of
    // being centred on it.
    EXPECT_EQ(b->childByName("Ball_HBQ")->anchor(), Pt2(0.5f, 0));
    EXPECT_EQ(b->m_base_scale, b->scaleX());
    b->Cheng_lave_to_First();
    EXPECT_EQ(b->pictureName(), "14_lavaBubbleDown.png");
}

// ---------------------------------------------------------------------------------------
// Reactions
// ---------------------------------------------------------------------------------------

TEST_F(BubbleTest, BlackHoleNeedsThreeSwallows) {
    ge::Shared<Bubble> hole = place(BLACK_HOLE);
    // Kept for comparing addresses: the first hurt replaces this effect, so the pointer must not
    // be dereferenced afterwards.
    ge::Element* first = hole->childByName("heidong");
    hole->swirl_hurt();
    EXPECT_EQ(hole->m_life, 2);
    ge::Element* second = hole->childByName("heidong");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FLOAT_EQ(second->scale(), 1.2f);
    hole->swirl_hurt();
    hole->swirl_hurt();
    EXPECT_EQ(hole->m_life, 0);
    // Life goes 3, 2, 1, 0 over the first three calls. A fourth call must leave it at 0 and not
    // take it negative.
    hole->swirl_hurt();
    EXPECT_EQ(hole->m_life, 0);
}

TEST_F(BubbleTest, MagicLightOnceUntilCleared) {
    ge::Shared<Bubble> b = place(RED);
    b->magic_light();
    b->magic_light();
    int lights = 0;
    // Counting the children catches a second light, which a lookup by name would not reveal.
    for (const auto& c : b->children()) lights += c->name() == "light";
    EXPECT_EQ(lights, 1);
    // The light is a child and inherits the bubble's scale, so it takes the inverse: about 0.993
    // under a parent at 1.007, which comes to 1 on the layer.
    EXPECT_NEAR(b->childByName("light")->scale(), 1.0f / b->scale(), 1e-5);
    b->clear_magic_light();
    EXPECT_FALSE(b->m_lit);
    EXPECT_EQ(b->childByName("light"), nullptr);
}

TEST_F(BubbleTest, CloudBurstsAndTheBurstLeavesAfterHalfASecond) {
    ge::Shared<Bubble> b = place(RED, ATTACH_CLOUD);
    b->delete_cloud();
    EXPECT_EQ(b->childByName("yun"), nullptr);
    ASSERT_NE(b->childByName("yundie_node"), nullptr);
    // 29 ticks are 0.483 s, just short of the half second, so the two checks pin the removal to
    // the thirtieth tick.
    harness->tick(29);
    EXPECT_NE(b->childByName("yundie_node"), nullptr);
    harness->tick(1);  // 0.5 s
    EXPECT_EQ(b->childByName("yundie_node"), nullptr);
    b->delete_cloud();  // no cloud: nothing
    EXPECT_EQ(b->childByName("yundie_node"), nullptr);
}

TEST_F(BubbleTest, FallingShowsTheFallingPictures) {
    ge::Shared<Bubble> monster = place(THREE_EYE);
    monster->ball_down();
    EXPECT_EQ(monster->pictureName(), "sanyanguai_jiluodiaoxia_qiu.png");
    EXPECT_EQ(monster->childByName("sanyanguai"), nullptr);
    // The falling picture is shown unscaled, so the fitted scale from construction has to be
    // reset.
    EXPECT_EQ(monster->scale(), 1.0f);

    ge::Shared<Bubble> gear = place(GEAR);
    gear->ball_down();
    EXPECT_EQ(gear->pictureName(), "cl_zsw0.png");

    ge::Shared<Bubble> horse = place(YELLOW, ATTACH_SEAHORSE);
    horse->m_type = YELLOW;  // whatever it drew, a yellow sea-horse falls as the yellow one
    horse->ball_down();
    EXPECT_EQ(horse->pictureName(), "xiaohaima_huang.png");
    EXPECT_FALSE(horse->m_overlay->isVisible());
}

TEST_F(BubbleTest, StuckCheckNeedsTenUnchangedCalls) {
    ge::Shared<Bubble> b = place(RED);
    b->setPosition(10, 10);
    EXPECT_FALSE(b->fixDropError());  // m_last_pos was (0, 0)
    // A true result means that the position has not changed since the last call, not that the
    // bubble is stuck. The first nine such calls leave m_stuck at 0, the tenth sets it to 10, and
    // a move of one pixel resets the count.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(b->fixDropError());
    EXPECT_EQ(b->m_stuck, 0);
    EXPECT_TRUE(b->fixDropError());
    EXPECT_EQ(b->m_stuck, 10);
    b->setPosition(11, 10);
    EXPECT_FALSE(b->fixDropError());
    EXPECT_EQ(b->m_still_count, 0);
}

TEST_F(BubbleTest, StepDiscolorMovesToAnotherColourOfTheBoard) {
    ge::Shared<Bubble> horse = place(RED, ATTACH_SEAHORSE);
    const int own = horse->m_type;
    horse->StepDiscolor({own, own});
    EXPECT_EQ(horse->m_type, own);
    horse->StepDiscolor({});
    EXPECT_EQ(horse->m_type, own);

    // The next colour modulo 5, the board's colour count, so it differs from the bubble's own: 4
    // gives 0. It is the sole foreign entry in the list below, which makes the outcome certain
    // whichever entry is picked.
    const int other = (own + 1) % 5;
    horse->StepDiscolor({own, other, own});
    EXPECT_EQ(horse->m_type, other);
    EXPECT_EQ(horse->m_attach, ATTACH_SEAHORSE);
    harness->seconds(0.6);  // the start animation of the new colour follows
    EXPECT_TRUE(horse->m_overlay->isVisible());

    // Without a sea-horse the bubble ignores the call, even when another colour is on offer.
    ge::Shared<Bubble> plain = place(RED);
    plain->StepDiscolor({GREEN});
    EXPECT_EQ(plain->m_type, RED);
}

// ---------------------------------------------------------------------------------------
// Cell and flight
// ---------------------------------------------------------------------------------------

TEST_F(BubbleTest, JustSetPosMovesOnlyWhenAsked) {
    ge::Shared<Bubble> b = place(RED);
    const Pt2 start = b->position();
    // The cell is updated and the target returned whatever the flag says. With false the node
    // stays put, and the half second waited is longer than the 0.3 s the real move is given below.
    const Pt2 target = b->just_setPos({5, 6}, false);
    EXPECT_EQ(target, Algorithm::Enter_pos_Back_pos({5, 6}));
    EXPECT_EQ(b->get_m_pos(), Pt2(5, 6));
    harness->seconds(0.5);
    EXPECT_EQ(b->position(), start);
    b->just_setPos({5, 6}, true);
    harness->seconds(0.3);
    EXPECT_EQ(b->position(), target);
}

// Stands in for the level screen: it owns the pool of chain effects and notes the kind passed with
// each wall sound. It lives on the test's stack, so bubbles must not be ticked after the test body
// ends.
struct RecordingHost : BubbleHost {
    std::vector<ge::Shared<ge::Rig>>& lianji_vt() override { return pool; }
    void play_wall_sound(int kind) override { walls.push_back(kind); }
    std::vector<ge::Shared<ge::Rig>> pool;
    std::vector<int> walls;
};

TEST_F(BubbleTest, ShotGoesUpBouncesOffWallsAndDiesAtTheBottom) {
    RecordingHost host;
    Bubble::setHost(&host);
    ge::Shared<Bubble> b = place(RED);
    b->setPosition(360, 600);
    b->scheduleUpdate();
    b->shoot({0, -1});  // a downward aim is turned upwards
    EXPECT_EQ(b->m_velocity, Pt2(0, 1));
    harness->tick();
    EXPECT_NEAR(b->y(), 600 + 41, 1e-3);  // 41 one-pixel steps per tick

    // Ten pixels from the right wall: it turns there and flies back.
    const float r = cell() / 2;
    // The centre turns at 720 - r, about 687.3. Starting ten pixels short, it spends 10 of its 41
    // steps getting there and 31 flying back, ending near 656.3. m_start_pos becomes the turning
    // point.
    b->setPosition(720 - r - 10, 600);
    b->shoot({1, 0});
    harness->tick();
    EXPECT_EQ(host.walls, std::vector<int>{1});
    EXPECT_EQ(b->m_velocity, Pt2(-1, 0));
    EXPECT_NEAR(b->x(), 720 - r - 10 + 10 - 31, 1.0);
    EXPECT_NEAR(b->m_start_pos.x, 720 - r, 1.0);
    EXPECT_EQ(b->m_life, 1);

    b->setPosition(360, 260);
    b->shoot({0.0f, 0.0f});
    // Has to come after shoot(), which would turn a downward aim upwards. Setting the velocity by
    // hand is how the test gets a bubble to fly down.
    b->m_velocity = {0, -1};
    harness->tick();
    EXPECT_FALSE(b->m_flying);
    EXPECT_EQ(b->m_life, 0);
}

TEST_F(BubbleTest, FireBallEndsAtItsSecondWall) {
    RecordingHost host;
    Bubble::setHost(&host);
    ge::Shared<Bubble> fire = place(FIREBALL);
    // Five pixels from the turning point, well within the 30 steps of one tick. This first wall
    // costs one of the fireball's two lives and turns its picture from 90 to -90 degrees.
    fire->setPosition(720 - cell() / 2 - 5, 600);
    fire->scheduleUpdate();
    fire->shoot({1, 0});
    EXPECT_FLOAT_EQ(fire->rotation(), 90);
    harness->tick();
    EXPECT_EQ(fire->m_life, 1);
    EXPECT_FLOAT_EQ(fire->rotation(), -90);
    EXPECT_TRUE(fire->m_flying);
    // x = 20 is already beyond the left limit of about 32.7, so the next tick meets the second
    // wall at once.
    fire->setPosition(20, 600);
    harness->tick();
    EXPECT_EQ(fire->m_life, 0);
    EXPECT_FALSE(fire->m_flying);
    // The fireball leaves the layer by itself here. The test's own handle keeps the object alive
    // so that its fields can still be read.
    EXPECT_EQ(fire->parent(), nullptr);
}

}  // namespace
