// Placing a level: the board map, the ceiling row, the lists by type, the shooter queue
// and the stage the curtain builds.

#include <algorithm>
#include <cmath>

#include "app/cloud_load_ui.h"
#include "game_ui_fixture.h"

namespace {

using Cell = GameUI::Cell;

int bubbleChildren(const ge::Element* layer) {
    int n = 0;
    for (const auto& child : layer->children()) n += dynamic_cast<Bubble*>(child.get()) ? 1 : 0;
    return n;
}

class GameUIBoard : public GameUIFixture {};

TEST_F(GameUIBoard, ClassicBoardHoldsTheLevelCellsAndTheCeilingRow) {
    // (0, 1) twice, one line above the top row, a monster and a gear.
    writeLevel(30, "0,5,3,11,100,200,300,0,0",
               "0,0,0,0,,,,,\n1,1,0,0,,,,,\n2,2,0,0,,,,,\n3,0,1,0,,,,,\n0,0,1,0,,,,,\n"
               "4,5,-1,0,,,,,\n57,3,1,0,,,,,\n63,4,1,0,,,,,\n");
    GameUI* ui = start(30);
    ASSERT_NE(ui, nullptr);

    std::vector<Cell> expected;
    for (int col = -1; col <= 11; ++col) expected.push_back({col, -1});
    for (Cell c : std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {3, 1}, {4, 1}}) expected.push_back(c);
    std::sort(expected.begin(), expected.end());
    std::vector<Cell> cells;
    for (const auto& [cell, bubble] : ui->m_bubble_map) cells.push_back(cell);
    EXPECT_EQ(cells, expected);

    // The second bubble for (0, 1) was never built: every bubble on the layer is mapped.
    EXPECT_EQ(bubbleChildren(ui->m_bubble_layer), static_cast<int>(ui->m_bubble_map.size()));
    for (const auto& [cell, bubble] : ui->m_bubble_map) {
        EXPECT_EQ(bubble->parent(), ui->m_bubble_layer.get());
        EXPECT_EQ(static_cast<int>(bubble->get_m_pos().x), cell.first);
        EXPECT_EQ(static_cast<int>(bubble->get_m_pos().y), cell.second);
    }
    for (int col = -1; col <= 11; ++col) EXPECT_EQ(ui->m_bubble_map.at({col, -1})->m_type, ROOF);
    EXPECT_EQ(ui->m_top_vt.size(), 13u);
    EXPECT_EQ(ui->m_all_vt.size(), 13u);
    ASSERT_EQ(ui->m_threeEye_vt.size(), 1u);
    EXPECT_EQ(ui->m_threeEye_vt[0].get(), ui->m_bubble_map.at({3, 1}).get());
    EXPECT_FALSE(ui->m_threeEye_vt[0]->m_active);
    ASSERT_EQ(ui->m_gear_vt.size(), 1u);
    EXPECT_EQ(ui->m_gear_vt[0].get(), ui->m_bubble_map.at({4, 1}).get());
}

TEST_F(GameUIBoard, BoardHangsUnderTheCeiling) {
    writeLevel(30, "0,5,3,11,100,200,300,0,0", "0,0,0,0,,,,,\n1,5,0,0,,,,,\n2,10,0,0,,,,,\n3,4,1,0,,,,,\n");
    GameUI* ui = start(30);
    ASSERT_NE(ui, nullptr);
    const float w = 720, h = 1280;
    EXPECT_FLOAT_EQ(ui->m_bubble_layer->x(), w / 22);
    EXPECT_FLOAT_EQ(ui->m_bubble_layer->y(), 0.90625f * h - 3 * w / 44);
    EXPECT_EQ(ui->m_bubble_layer->name(), "m_bubble_parent");

    float roofY = ui->m_bubble_map.at({0, -1})->toWorld({0, 0}).y;
    for (const auto& [cell, bubble] : ui->m_bubble_map) {
        float y = bubble->toWorld({0, 0}).y;
        if (cell.second == -1) {
            EXPECT_FLOAT_EQ(y, roofY) << "the ceiling is one straight row";
        } else {
            EXPECT_LT(y, roofY) << "row " << cell.second << " hangs below the ceiling";
            EXPECT_GT(y, 0.5f * h) << "and in the upper half of the screen";
        }
    }
    // Row 1 below row 0.
    EXPECT_LT(ui->m_bubble_map.at({4, 1})->toWorld({0, 0}).y, ui->m_bubble_map.at({5, 0})->toWorld({0, 0}).y);

    // A short board stays where it hangs: the opening scroll does not move it.
    harness->seconds(2);
    EXPECT_FLOAT_EQ(ui->m_bubble_layer->y(), 0.90625f * h - 3 * w / 44);
}

TEST_F(GameUIBoard, TypeRulesByMode) {
    // A hexagon of seven 53 cells around (2, 1) (odd rows are shifted right).
    const std::string hexagon = "53,2,0,0,,,,,\n53,3,0,0,,,,,\n53,1,1,0,,,,,\n53,2,1,0,,,,,\n"
                                "53,3,1,0,,,,,\n53,2,2,0,,,,,\n53,3,2,0,,,,,\n";
    struct Case {
        const char* header;
        int expectType;
        bool inTop;
    } cases[] = {
        {"3,5,3,99,100,200,300,0,0", BOSS, true},     // hit: 53 is a boss cell
        {"1,5,3,99,100,200,300,0,0", ANIMAL, false},  // rescue: it stays an animal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        writeLevel(31, c.header, hexagon + "51,6,2,0,,,,,\n");
        GameUI* ui = start(31);
        ASSERT_NE(ui, nullptr);
        // The level is far from its target: nothing was won, nothing fell.
        EXPECT_FALSE(ui->m_target_done);
        auto at = [ui](ge::Pt2 cell) -> Bubble* {
            auto it = ui->m_bubble_map.find({static_cast<int>(cell.x), static_cast<int>(cell.y)});
            return it != ui->m_bubble_map.end() ? it->second.get() : nullptr;
        };
        Bubble* b = at({2, 0});
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_type, c.expectType);
        bool listed = std::any_of(ui->m_top_vt.begin(), ui->m_top_vt.end(),
                                  [b](const ge::Shared<Bubble>& t) { return t.get() == b; });
        EXPECT_EQ(listed, c.inTop);
        // A HUB is an anchor and hangs in m_all_vt from the start.
        Bubble* hub = at({6, 2});
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(std::count(ui->m_top_vt.begin(), ui->m_top_vt.end(), ge::Shared<Bubble>(hub)), 1);
        EXPECT_EQ(std::count(ui->m_all_vt.begin(), ui->m_all_vt.end(), ge::Shared<Bubble>(hub)), 1);
        ge::App::get().reset();
    }
}

TEST_F(GameUIBoard, WheelLevelHasNoCeilingAndKeepsRowsAboveTheTop) {
    // Offsets 2 and 3: cells move by (-2, -3); rowOffset 3 is odd, so rows are not shifted.
    writeLevel(32, "2,4,3,9,100,200,300,2,3", "51,7,6,0,,,,,\n0,6,6,0,,,,,\n1,3,1,0,,,,,\n57,7,7,0,,,,,\n");
    GameUI* ui = start(32);
    ASSERT_NE(ui, nullptr);
    std::vector<Cell> cells;
    for (const auto& [cell, bubble] : ui->m_bubble_map) cells.push_back(cell);
    EXPECT_EQ(cells, (std::vector<Cell>{{1, -2}, {4, 3}, {5, 3}, {5, 4}}));
    EXPECT_EQ(ui->m_levelData.target, 1);
    ASSERT_EQ(ui->m_top_vt.size(), 1u);
    EXPECT_EQ(ui->m_top_vt[0]->m_type, HUB);
    ASSERT_EQ(ui->m_threeEye_vt.size(), 1u);
    EXPECT_TRUE(ui->m_threeEye_vt[0]->m_active) << "monsters of a wheel are awake at once";

    const float w = 720, h = 1280, d = w / 11;
    EXPECT_FLOAT_EQ(ui->m_bubble_layer->x(), w / 22 + (2 + 0.5f) * d);
    EXPECT_FLOAT_EQ(ui->m_bubble_layer->y(), 0.90625f * h - 3 * w / 44 - (3 - 2) * d);
    ASSERT_EQ(ui->m_shoot_vt.size(), 4u);
    for (const auto& b : ui->m_shoot_vt) EXPECT_TRUE(b->m_wheel_flight);
}

TEST_F(GameUIBoard, ShooterQueueHasTheShotsInTheLevelsColours) {
    struct Case {
        const char* header;
        std::size_t shots;
    } cases[] = {{"0,12,2,11,100,200,300,0,0", 12}, {"0,0,3,11,100,200,300,0,0", 0}, {"0,3,0,11,100,200,300,0,0", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        writeLevel(33, c.header, "0,0,0,0,,,,,\n");
        GameUI* ui = start(33);
        ASSERT_NE(ui, nullptr);
        ASSERT_EQ(ui->m_shoot_vt.size(), c.shots);
        int colours = std::max(1, ui->m_levelData.colours);
        for (const auto& b : ui->m_shoot_vt) {
            EXPECT_GE(b->m_type, 0);
            EXPECT_LT(b->m_type, colours);
            EXPECT_NE(b->parent(), ui->m_bubble_layer.get()) << "queue bubbles are not on the board";
        }
        ge::App::get().reset();
    }
}

TEST_F(GameUIBoard, QueueRedrawsAColourEqualToThePreviousOnce) {
    // Every colour on the board, so the colour correction changes no queue bubble; level
    // 34 plays its colours as written (no shuffle draws).
    writeLevel(34, "0,40,5,11,100,200,300,0,0", "0,0,0,0,,,,,\n1,1,0,0,,,,,\n2,2,0,0,,,,,\n3,3,0,0,,,,,\n4,4,0,0,,,,,\n");
    GameUI* ui = start(34);
    ASSERT_NE(ui, nullptr);
    // Replay the generator: the seed, m_rand_34, the background, then the queue's draws.
    srand48(7);
    (void)lrand48();  // m_rand_34
    (void)lrand48();  // background
    int previous = -1;
    for (std::size_t i = 0; i < ui->m_shoot_vt.size(); ++i) {
        int c = static_cast<int>(lrand48() % 5);
        if (c == previous) c = static_cast<int>(lrand48() % 5);
        previous = c;
        EXPECT_EQ(ui->m_shoot_vt[i]->m_type, c) << "bubble " << i;
    }
}

// A seed replays a whole run, yet a level played again in the same run is another game:
// the n-th level screen after the seed draws from seed + n.
TEST_F(GameUIBoard, EachLevelScreenOfASeededRunDrawsFromItsOwnSeed) {
    writeLevel(34, "0,40,5,11,100,200,300,0,0", "0,0,0,0,,,,,\n1,1,0,0,,,,,\n2,2,0,0,,,,,\n3,3,0,0,,,,,\n4,4,0,0,,,,,\n");
    auto queueOf = [this] {
        GameUI* ui = start(34);
        std::vector<int> types;
        if (ui)
            for (const auto& b : ui->m_shoot_vt) types.push_back(b->m_type);
        ge::App::get().reset();
        return types;
    };
    GameUI::setRandomSeed(7);
    const std::vector<int> first = queueOf();
    const std::vector<int> second = queueOf();
    ASSERT_EQ(first.size(), 40u);
    EXPECT_NE(first, second) << "the same level played again draws the same queue";
    GameUI::setRandomSeed(7);
    EXPECT_EQ(queueOf(), first);
    EXPECT_EQ(queueOf(), second);
}

// Numbers at the edges of the int range build a level that runs: the sanitizers of the
// test build catch any overflow in the placement, the queue, the scroll or the target.
TEST_F(GameUIBoard, HostileNumbersBuildALevelThatRuns) {
    struct Case {
        const char* name;
        const char* header;
        const char* bubbles;
        std::size_t shots;
        int cells;  // board entries, the ceiling row included (-1: as the mode places them)
    } cases[] = {
        {"shots far above the cap", "0,2147483647,3,11,100,200,300,0,0", "0,0,0,0,,,,,\n", 999, 14},
        {"wheel with the lowest row offset", "2,5,3,1,100,200,300,0,-2147483648", "51,5,5,0,,,,,\n0,4,5,0,,,,,\n", 5,
         2},
        {"wheel with the highest offsets", "2,5,3,1,100,200,300,2147483647,2147483647", "51,5,5,0,,,,,\n", 5, 0},
        {"deepest row the scroll takes", "0,5,3,11,100,200,300,0,0", "0,0,0,0,,,,,\n0,3,999,0,,,,,\n", 5, 15},
        {"row past the limit", "0,5,3,11,100,200,300,0,0", "0,0,0,0,,,,,\n0,3,2147483647,0,,,,,\n", 5, 14},
        {"rescue target at the int minimum", "1,5,3,-2147483648,100,200,-2147483648,0,0", "53,3,0,0,,,,,\n", 5, -1},
        {"boss target at the int minimum", "3,5,3,-2147483648,-2147483648,0,0,0,0", "53,3,0,0,,,,,\n", 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLevel(33, c.header, c.bubbles);
        GameUI* ui = start(33);
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->m_shoot_vt.size(), c.shots);
        if (c.cells >= 0) {
            EXPECT_EQ(ui->m_bubble_map.size(), static_cast<std::size_t>(c.cells));
        }
        harness->tick(240);
        ui->check_poplayer();
        ge::Pt2 target = ui->poplayerTarget();
        EXPECT_TRUE(std::isfinite(target.x) && std::isfinite(target.y));
        ge::App::get().reset();
    }
}

TEST_F(GameUIBoard, BackgroundIndexStaysWithinThePictures) {
    struct Case {
        long draw;
        int index;
    } cases[] = {{0, 0}, {700000000, 0}, {800000000, 1}, {1500000000, 2},
                 // The scale is a hair above 2^-31: the topmost draws would give picture 3.
                 {2147483600, 2}, {2147483647, 2}};
    for (const Case& c : cases) EXPECT_EQ(GameUI::backgroundIndex(c.draw), c.index) << c.draw;
}

TEST_F(GameUIBoard, CurtainBuildsTheLevelWithItsStartValues) {
    writeLevel(34, "0,5,3,11,100,200,300,0,0", "0,0,0,0,,,,,\n");
    DataManager::getInstance()->Readm_propslist(34);
    struct Case {
        int choice;
        bool addTen, lava, butterfly;
        bool three, sparks, aim;
    } cases[] = {{0, false, false, false, false, false, false},
                 {1, true, false, false, true, false, false},
                 {2, false, true, false, false, true, false},
                 {3, false, false, true, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        ge::Stage* stage = CloudLoadUI::buildScene(7, SceneArgs{34, c.choice, c.addTen, c.lava, c.butterfly});
        ASSERT_NE(stage, nullptr);
        auto* ui = dynamic_cast<GameUI*>(stage->childByTag(GameUI::kTag));
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->localZ(), 0);
        EXPECT_EQ(ui->name(), "GameUI");
        EXPECT_EQ(ui->m_level, 34);
        EXPECT_EQ(ui->m_pre_three, c.three);
        EXPECT_EQ(ui->m_pre_sparks, c.sparks);
        EXPECT_EQ(ui->m_pre_aim, c.aim);
        EXPECT_EQ(ui->m_pre_addten, c.addTen);
        EXPECT_EQ(ui->m_pre_lava, c.lava);
        EXPECT_EQ(ui->m_pre_butterfly, c.butterfly);
        EXPECT_EQ(DataManager::getInstance()->m_currLevel, 34);
        EXPECT_TRUE(DataManager::getInstance()->isInGame());
        EXPECT_FLOAT_EQ(ui->m_hit_distance, 720.0f / 22 * 1.45f);
        EXPECT_EQ(ui->m_collect_vt, std::vector<int>(5, 0));
        EXPECT_TRUE(ui->m_rand_34 == 3 || ui->m_rand_34 == 4);
        EXPECT_NE(ui->childByName("SetUI"), nullptr);
    }
}

}  // namespace
