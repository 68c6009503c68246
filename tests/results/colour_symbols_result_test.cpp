// The colour-blind aid on the result screens: each caught-colour count's bubble carries
// the symbol of its own colour, on the win and the lose screen alike.

#include "board/colour_symbols.h"
#include "engine/ui/image_widget.h"
#include "results/results_fixture.h"
#include "ui/game_over_ui.h"
#include "ui/game_win_ui.h"

namespace {

// The forced setting is static and outlives the test, so it is switched off in teardown. Otherwise
// the tests run later in the same process would find symbols on their bubbles.
class ResultSymbols : public ResultsFixture {
  protected:
    void TearDown() override {
        ColourSymbols::setForced(false);
        ResultsFixture::TearDown();
    }
};

TEST_F(ResultSymbols, EachCountShowsTheSymbolOfItsColour) {
    data->setCurrLevel(2);
    const char* colours[5] = {"blue", "green", "red", "violet", "yellow"};  // the panels' order
    for (bool on : {false, true}) {
        // Set before the windows are created, and both screens are built anew in each pass, so no
        // window carries symbols over from the other setting.
        ColourSymbols::setForced(on);
        PopupWindow* screens[] = {show(GameWinUI::createWin(100, 1, BubbleNum{})),
                                  show(GameOverUI::createOver(BubbleNum{}), 130)};
        for (PopupWindow* w : screens) {
            SCOPED_TRACE(std::string(w->layoutPath()) + (on ? " on" : " off"));
            ge::Element* panel = find(w, "BubblePanel");
            ASSERT_NE(panel, nullptr);
            for (int i = 0; i < 5; ++i) {
                ge::Element* slot = panel->findDeep("BubbleNum_" + std::to_string(i));
                ASSERT_NE(slot, nullptr) << i;
                // The cast gives null for a missing child as well as for one of another type, so
                // the assertion after it covers both.
                auto* ball = dynamic_cast<ge::ImageWidget*>(slot->findDeep("ball"));
                ASSERT_NE(ball, nullptr) << i;
                // The ball's own picture is checked first. Only once slot i is known to show this
                // colour does a symbol with the same colour word prove a match.
                ASSERT_NE(ball->pictureName().find(colours[i]), std::string::npos)
                    << ball->pictureName();
                auto* symbol = dynamic_cast<ge::Picture*>(ball->childByName("colourSymbol"));
                // With the aid off the child must not exist at all; a hidden or empty one would
                // fail here.
                if (!on) {
                    EXPECT_EQ(symbol, nullptr) << i;
                    continue;
                }
                ASSERT_NE(symbol, nullptr) << i;
                EXPECT_NE(symbol->pictureName().find(colours[i]), std::string::npos)
                    << symbol->pictureName();
                EXPECT_FALSE(symbol->isEmpty());
                // The symbol scales with the ball: its width is the kShare part of the ball's
                // width, give or take half a unit.
                EXPECT_NEAR(symbol->boundingBox().w, ball->size().w * ColourSymbols::kShare, 0.5f);
            }
        }
    }
}

}  // namespace
