// Caged animals: grouped from their cells under their cages, freed when a cell of the
// cage leaves the board, their cells falling into the pots, and the target.

#include "modes_fixture.h"

namespace {

class RescueTest : public ModeLevelTest {
  protected:
    /// A save level of `target` animals. Rows 0 and 1 of colours; the mouse (4, 2)
    /// hangs on them; the frog (8, 3), (8, 4), (9, 4) hangs on blue (8, 2); the owl around
    /// (2, 5) hangs on a column of green (2, 2) .. (2, 3); and a pair of animal cells
    /// (6, 3), (6, 4) hangs on red (6, 2).
    void loadAnimals(int target = 4) {
        std::string board;
        for (int c = 0; c < 11; ++c) board += line(c % 2 == 0 ? BLUE : RED, c, 0);
        for (int c = 0; c < 10; ++c) board += line(c % 2 == 0 ? RED : BLUE, c, 1);
        board += line(ANIMAL, 4, 2);
        board += line(BLUE, 8, 2) + line(ANIMAL, 8, 3) + line(ANIMAL, 8, 4) + line(ANIMAL, 9, 4);
        board += line(GREEN, 2, 2) + line(GREEN, 2, 3);
        for (Cell c : std::vector<Cell>{{2, 4}, {3, 4}, {1, 5}, {2, 5}, {3, 5}, {2, 6}, {3, 6}})
            board += line(ANIMAL, c.first, c.second);
        board += line(RED, 6, 2) + line(ANIMAL, 6, 3) + line(ANIMAL, 6, 4);
        load("1,10,3," + std::to_string(target) + ",1000,2000,3000,0,0", board);
    }

    RescueMode& rescue() { return *ui->m_rescue; }
    const RescueMode::Animal* animalAt(int c, int r) {
        Bubble* b = at(c, r);
        return b ? rescue().animalAt(*b) : nullptr;
    }
    /// Takes a bubble off the board as the rules do, then the end-of-shot checks run.
    void cut(Cell cell) {
        ui->queueErase(ui->m_bubble_map.at(cell));
        ui->End_shoot_check();
    }
};

TEST_F(RescueTest, AnimalsAreGroupedUnderTheirCages) {
    loadAnimals();
    ASSERT_EQ(rescue().left(), 4) << "every group counts, whatever its size";
    struct Case {
        Cell cell;
        std::size_t cells;
        const char* cage;  // null: no cage for this size
        float scale;
        ge::Pt2 offset;  // from the cage cell
    } cases[] = {
        {{4, 2}, 1, "bubbleSaveGroupCircle.png", 1.0f, {0, 0}},
        {{8, 3}, 3, "bubbleSaveGroupTriangle.png", 1.2f, {-720.0f / 22, 720.0f / 22}},
        {{2, 5}, 7, "bubbleSaveGroupPentagon.png", 1.2f, {-720.0f / 22, 720.0f / 22 + 30}},
        {{6, 3}, 2, nullptr, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        const RescueMode::Animal* animal = animalAt(c.cell.first, c.cell.second);
        ASSERT_NE(animal, nullptr);
        EXPECT_EQ(animal->cells.size(), c.cells);
        for (const auto& b : animal->cells) EXPECT_EQ(b->m_type, ANIMAL);
        if (c.cage == nullptr) {
            EXPECT_FALSE(animal->cage);
            continue;
        }
        ASSERT_TRUE(animal->cage);
        EXPECT_EQ(animal->cage->pictureName(), c.cage);
        EXPECT_FLOAT_EQ(animal->cage->scale(), c.scale);
        EXPECT_EQ(animal->cage->parent(), ui->m_bubble_layer.get());
        EXPECT_NEAR((animal->cage->position() - (px(animal->anchor) + c.offset)).length(), 0, 1e-3);
    }
    EXPECT_EQ(ui->m_target_now, 0);
}

TEST_F(RescueTest, CuttingTheCageLooseFreesTheAnimalAndItsCellsFall) {
    loadAnimals();
    const RescueMode::Animal* owl = animalAt(2, 5);
    ASSERT_NE(owl, nullptr);
    const RescueMode::BubbleList cells = owl->cells;
    ge::Shared<ge::Picture> cage = owl->cage;
    cut({2, 3});  // the owl's only hold
    EXPECT_EQ(rescue().left(), 3);
    for (const auto& b : cells) {
        EXPECT_TRUE(rescue().isFreed(*b));
        EXPECT_EQ(b->m_life, 0);
        EXPECT_EQ(at(GameUI::cellOf(*b).first, GameUI::cellOf(*b).second), nullptr);
    }
    EXPECT_TRUE(ui->m_animalPop_vt.empty());
    // The freed owl flies to the top bar; the cage goes a moment later.
    int freed = 0;
    for (const auto& child : ui->children()) {
        auto* p = dynamic_cast<ge::Picture*>(child.get());
        freed += p && p->pictureName() == "owlFree.png" ? 1 : 0;
    }
    EXPECT_EQ(freed, 1);
    h.seconds(0.2);
    EXPECT_EQ(cage->parent(), nullptr);
    // Its cells fall into the pots like bubbles (bats may bounce them for a while).
    h.seconds(12);
    for (const auto& b : cells) EXPECT_EQ(b->parent(), nullptr) << "caught by a pot";
    EXPECT_EQ(ui->m_target_now, 1);
}

TEST_F(RescueTest, TwoAnimalsFreedByOneCutGoInListOrder) {
    loadAnimals();
    // The frog hangs on blue (8, 2) alone, the pair on red (6, 2): both holds go in one
    // shot.
    std::vector<RescueMode::Cell> order;
    struct Watch : LevelObserver {
        std::vector<Cell>* out;
        void onAnimalFreed(GameUI&, Cell anchor) override { out->push_back(anchor); }
    } watch;
    watch.out = &order;
    ui->addObserver(&watch);
    const RescueMode::Cell frog = animalAt(8, 3)->anchor, pair = animalAt(6, 3)->anchor;
    ui->queueErase(ui->m_bubble_map.at({8, 2}));
    ui->queueErase(ui->m_bubble_map.at({6, 2}));
    ui->End_shoot_check();
    ui->removeObserver(&watch);
    EXPECT_EQ(order, (std::vector<RescueMode::Cell>{pair, frog}))
        << "in board order the pair comes first";
    EXPECT_EQ(rescue().left(), 2);
}

TEST_F(RescueTest, ShotOnACageShakesItButFreesNothing) {
    loadAnimals();
    const RescueMode::Animal* mouse = animalAt(4, 2);
    ge::Shared<ge::Picture> cage = mouse->cage;
    const ge::Pt2 rest = cage->position();
    ui->Animal_move({ui->m_bubble_map.at({4, 2})});
    EXPECT_GT(cage->runningActionCount(), 0) << "the cage shakes";
    h.seconds(0.5);
    EXPECT_NEAR((cage->position() - rest).length(), 0, 1e-3) << "and comes back";
    EXPECT_EQ(rescue().left(), 4);

    // A real shot that sticks to a frog's cell frees nothing either.
    fireUp(GREEN, px({9, 4}).x);
    EXPECT_EQ(rescue().left(), 4);
    EXPECT_NE(animalAt(9, 4), nullptr);
}

TEST_F(RescueTest, RowClearThroughTheFrogFreesIt) {
    loadAnimals();
    ui->clearOneFloor(4, false);
    EXPECT_EQ(animalAt(8, 3), nullptr);
    // Cells of the owl and of the pair are in that row too: they are free as well.
    EXPECT_EQ(rescue().left(), 1);
    EXPECT_NE(animalAt(4, 2), nullptr) << "the mouse stays";
}

TEST_F(RescueTest, CellsThatBelongToNoAnimalFreeNothingAndLeaveTheList) {
    loadAnimals();
    ge::Shared<Bubble> stray = Bubble::create(BallData(ANIMAL, ATTACH_NONE, 9, 9));
    ui->m_animalPop_vt.push_back(stray);
    ui->check_animal_drop();
    EXPECT_TRUE(ui->m_animalPop_vt.empty());
    EXPECT_EQ(rescue().left(), 4);
}

TEST_F(RescueTest, LevelIsWonWhenTheLastAnimalIsFreed) {
    loadAnimals(4);
    // The progress is the target less the animals still caged.
    const std::vector<std::vector<Cell>> holds = {{{4, 1}, {3, 1}}, {{6, 2}}, {{8, 2}}, {{2, 3}}};
    for (std::size_t i = 0; i < holds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(ui->m_target_done);
        for (Cell c : holds[i]) cut(c);
        ui->check_target();
        EXPECT_EQ(rescue().left(), 3 - static_cast<int>(i));
        EXPECT_EQ(ui->m_target_now, 1 + static_cast<int>(i));
    }
    EXPECT_TRUE(ui->m_target_done);
}

}  // namespace
