// The colour-blind aid on a bubble: a symbol of its own per colour, drawn over the
// picture from the type at drawing time, in the corner over a sea-horse, nothing on
// special bubbles or with the aid off; and the setting that switches it, kept in the
// store.

#include <set>

#include "board/colour_symbols.h"
#include "board_fixture.h"
#include "engine/render/draw_list.h"

namespace {

class ColourSymbolsTest : public BoardTest {
  protected:
    void TearDown() override {
        ColourSymbols::setForced(false);
        ColourSymbols::setStored(false);
        BoardTest::TearDown();
    }

    /// The symbol pictures among the drawing of `e` (its subtree), in drawing order.
    static std::vector<ge::DrawCommand> symbols(const ge::Element* e) {
        ge::DrawList list;
        ge::collectDrawing(e, list);
        std::vector<ge::DrawCommand> out;
        for (const ge::DrawCommand& c : list.commands())
            if (c.texture.rfind("UI/ColourSymbols/", 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(ColourSymbolsTest, EachColourHasItsOwnSymbolOverItsPicture) {
    ColourSymbols::setForced(true);
    std::set<std::string> seen;
    for (int code = 0; code < kColourCount; ++code) {
        SCOPED_TRACE(code);
        ge::Shared<Bubble> b = place(code);
        ge::DrawList list;
        ge::collectDrawing(b.get(), list);
        ASSERT_GE(list.size(), 2u);
        // The bubble's picture first, its symbol right after it, centred on it and half
        // as wide, opaque white.
        EXPECT_EQ(list.commands()[0].texture, Bubble::Enter_type_Back_Str(code));
        const ge::DrawCommand& s = list.commands()[1];
        EXPECT_EQ(s.texture, ColourSymbols::pictureOf(code));
        EXPECT_NEAR(s.rect.x + s.rect.w / 2, b->size().w / 2, 0.01f);
        EXPECT_NEAR(s.rect.y + s.rect.h / 2, b->size().h / 2, 0.01f);
        EXPECT_NEAR(s.rect.w, b->size().w * ColourSymbols::kShare, 0.01f);
        EXPECT_EQ(s.colour, (ge::Rgba8{255, 255, 255, 255}));
        seen.insert(s.texture);
        b->removeFromParent();
    }
    EXPECT_EQ(seen.size(), 5u) << "two colours share a symbol";
}

TEST_F(ColourSymbolsTest, OnlyColoursCarryOneAndOnlyWhileTheAidIsOn) {
    struct Case {
        int type;
        int attach;
        std::size_t shown;
    };
    // Specials have no colour to mark; a cloud, bat or sea-horse bubble is a colour.
    const std::vector<Case> cases = {{BLUE, 0, 1},           {VIOLET, 0, 1},
                                     {LAVA, 0, 0},           {BLACK, 0, 0},
                                     {BOMB, 0, 0},           {BLACK_HOLE, 0, 0},
                                     {ADD_THREE, 0, 0},      {RED, ATTACH_CLOUD, 1},
                                     {GREEN, ATTACH_BAT, 1}, {YELLOW, ATTACH_SEAHORSE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.attach));
        ge::Shared<Bubble> b = place(c.type, c.attach);
        ColourSymbols::setForced(false);
        EXPECT_TRUE(symbols(b.get()).empty());
        ColourSymbols::setForced(true);
        EXPECT_EQ(symbols(b.get()).size(), c.shown);
        b->removeFromParent();
    }
}

TEST_F(ColourSymbolsTest, TheSymbolFollowsTheTypeAsItChanges) {
    ColourSymbols::setForced(true);
    ge::Shared<Bubble> b = place(BLUE);
    b->change_type(YELLOW);
    ASSERT_EQ(symbols(b.get()).size(), 1u);
    EXPECT_EQ(symbols(b.get())[0].texture, ColourSymbols::pictureOf(YELLOW));
    b->Deley_change_type(LAVA, 0.1f);  // lava takes it over at once
    EXPECT_TRUE(symbols(b.get()).empty());
    ge::Shared<Bubble> shifter = place(GREEN, ATTACH_SEAHORSE);
    shifter->StepDiscolor({RED});
    ASSERT_EQ(symbols(shifter.get()).size(), 1u);
    EXPECT_EQ(symbols(shifter.get())[0].texture, ColourSymbols::pictureOf(RED));
}

TEST_F(ColourSymbolsTest, ASeaHorseKeepsTheMiddleAndTheSymbolGoesOverItInTheCorner) {
    ColourSymbols::setForced(true);
    ge::Shared<Bubble> b = place(BLUE, ATTACH_SEAHORSE);
    ge::DrawList list;
    ge::collectDrawing(b.get(), list);
    ASSERT_FALSE(list.commands().empty());
    const ge::DrawCommand& last = list.commands().back();
    EXPECT_EQ(last.texture.rfind("UI/ColourSymbols/", 0), 0u) << "drawn before the sea-horse";
    EXPECT_LT(last.rect.x + last.rect.w / 2, b->size().w / 2);
    EXPECT_GT(last.rect.y + last.rect.h / 2, b->size().h / 2);  // y up: the upper half
}

TEST_F(ColourSymbolsTest, TheSettingIsStoredAndSwitchesTheSymbols) {
    DataManager* data = DataManager::getInstance();
    EXPECT_FALSE(data->getColourSymbols());
    EXPECT_FALSE(ColourSymbols::enabled());
    data->setColourSymbols(true);
    EXPECT_TRUE(ColourSymbols::enabled());
    // A fresh start reads it back from the store.
    ColourSymbols::setStored(false);
    DataManager::deleteInstance();
    DataManager::createInstance();
    EXPECT_TRUE(DataManager::getInstance()->getColourSymbols());
    EXPECT_TRUE(ColourSymbols::enabled());
    DataManager::getInstance()->setColourSymbols(false);
    EXPECT_FALSE(ColourSymbols::enabled());
    // The desktop's --colour-blind holds it on whatever is stored.
    ColourSymbols::setForced(true);
    EXPECT_TRUE(ColourSymbols::enabled());
    EXPECT_FALSE(DataManager::getInstance()->getColourSymbols());
}

}  // namespace
