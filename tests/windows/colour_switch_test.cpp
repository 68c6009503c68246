// The settings panel's colour-blind switch: stored with the other switches, and the
// level's bubbles take their symbols (or lose them) at once.

#include "board/colour_symbols.h"
#include "engine/render/draw_list.h"
#include "game/game_ui.h"
#include "ui/dialogs/set_ui.h"
#include "windows/windows_fixture.h"

namespace {

// The symbol switch is set through a static call, so it is turned off after each test; otherwise a
// test that ends with it on, as the last one does, could colour the next.
class ColourSwitch : public WindowsFixture {
  protected:
    void TearDown() override {
        ColourSymbols::setStored(false);
        WindowsFixture::TearDown();
    }
};

// Collects the draw commands of everything under root and counts those whose texture path begins
// with the symbols' folder; a match further along the path does not count.
int symbolsDrawn(const ge::Element* root) {
    ge::DrawList list;
    ge::collectDrawing(root, list);
    int n = 0;
    for (const ge::DrawCommand& c : list.commands())
        n += c.texture.rfind("UI/ColourSymbols/", 0) == 0 ? 1 : 0;
    return n;
}

TEST_F(ColourSwitch, InALevelItShowsAndHidesTheSymbolsAndIsStored) {
    data->setCurrLevel(20);
    data->Readm_propslist(20);
    ge::App::get().replaceStage(GameUI::scene(20, 0, false, false, false));
    harness->tick();
    auto* ui = ge::App::get().runningStage()->childByTagAs<GameUI>(GameUI::kTag);
    ASSERT_NE(ui, nullptr);
    // The panel takes no touch while the level is introduced, so the taps below have to wait for
    // play to begin.
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->m_playing; }, 60 * 30));
    harness->seconds(1.0);
    auto* settings = dynamic_cast<SetUI*>(ui->childByName("SetUI"));
    ASSERT_NE(settings, nullptr);
    const ge::Element* stage = ge::App::get().runningStage();
    EXPECT_EQ(symbolsDrawn(stage), 0);

    tapName(settings, "SetBtn");
    harness->seconds(0.3);
    auto* colour = dynamic_cast<ge::Widget*>(widget(settings, "ColourBtn"));
    ASSERT_NE(colour, nullptr);
    EXPECT_FALSE(colour->isBright());
    tap(colour);
    EXPECT_TRUE(colour->isBright());
    EXPECT_TRUE(data->getColourSymbols());  // stored
    // No frame runs between the tap and this count, so the symbols must already be in what the
    // stage draws.
    EXPECT_GT(symbolsDrawn(stage), 10);     // the board and the queue, at once
    tap(colour);
    EXPECT_FALSE(colour->isBright());
    EXPECT_FALSE(data->getColourSymbols());
    EXPECT_EQ(symbolsDrawn(stage), 0);
}

TEST_F(ColourSwitch, APanelShowsTheStoredState) {
    // Stored before the map opens, so the panel has to pick the state up when it is built.
    data->setColourSymbols(true);
    MapUI* map = openReadyMap();
    auto* panel = childOf<SetUI>(map);
    ASSERT_NE(panel, nullptr);
    auto* colour = dynamic_cast<ge::Widget*>(widget(panel, "ColourBtn"));
    ASSERT_NE(colour, nullptr);
    EXPECT_TRUE(colour->isBright());
    // The argument works as "may be touched": false makes the panel ignore taps.
    panel->setCannotouch(false);  // an untouchable panel leaves it alone
    tap(panel->layoutRoot()->findDeep("SetBtn"));
    tap(colour);
    EXPECT_TRUE(data->getColourSymbols());
}

}  // namespace
