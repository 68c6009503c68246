// What a player sees on the desktop's 622 x 1280 frame, read off the drawn pixels: the
// level shows its top bar across the whole width and all five pots with their numbers;
// the win screen shows its panel and its close button whole.

#include <gtest/gtest.h>

#include <string>

#include "app/load_ui.h"
#include "engine/graph/stage.h"
#include "engine/sdl/offscreen.h"
#include "game/pots/game_box2d.h"
#include "layout/game_process.h"
#include "progress/data_manager.h"
#include "ui/game_win_ui.h"

namespace {

constexpr int kW = 622, kH = 1280;

bool gold(ge::Rgba8 c) { return c.r > 200 && c.g > 140 && c.b < 120; }
bool black(ge::Rgba8 c) { return c.r + c.g + c.b < 30; }
bool red(ge::Rgba8 c) { return c.r > 150 && c.r > c.g + 60 && c.r > c.b + 60; }

/// Frame pixel (x right, y down) of a design point.
ge::Pt2 pixelOf(ge::Pt2 design) { return ge::App::get().designToFrame(design); }

TEST(ScreenPixels, TheLevelShowsItsWholeTopBarAndAllFivePots) {
    GameProcess game({kW, kH});
    // Level 1 once its tutorial was seen (the tutorial darkens all but its hole).
    DataManager::getInstance()->setFirstGuideShown(true);
    DataManager::getInstance()->setFirstLogin(false);
    GameUI* ui = game.openLevel(1);
    ASSERT_NE(ui, nullptr);
    ge::OffscreenCanvas canvas(kW, kH);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    canvas.drawFrame();

    // The top bar reaches the right edge: no black strip beside it.
    for (int x : {kW - 1, kW - 20, kW - 60}) {
        for (int y : {10, 70, 130}) EXPECT_FALSE(black(canvas.pixel(x, y))) << "top bar at " << x << ", " << y;
    }
    // Each pot shows its golden number between its own edges, above the frame's bottom.
    const std::vector<float>& edges = ui->m_box2d->potEdges();
    ASSERT_EQ(edges.size(), 6u);
    EXPECT_FLOAT_EQ(edges.back(), kW) << "the last pot ends at the right edge";
    const float k = ui->m_box2d->potScale();
    const int top = static_cast<int>(pixelOf({0, 220 * k}).y), bottom = static_cast<int>(pixelOf({0, 110 * k}).y);
    for (int pot = 0; pot < GameBox2d::kPotCount; ++pot) {
        const int x0 = static_cast<int>(edges[static_cast<std::size_t>(pot)]) + 8;
        const int x1 = static_cast<int>(edges[static_cast<std::size_t>(pot) + 1]) - 8;
        int golden = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = x0; x < x1; ++x) golden += gold(canvas.pixel(x, y)) ? 1 : 0;
        EXPECT_GT(golden, 200) << "pot " << pot << "'s number, x " << x0 << " to " << x1;
    }
}

TEST(ScreenPixels, TheWinScreenShowsItsPanelAndCloseButtonWhole) {
    GameProcess game({kW, kH});
    game.loadEverything();
    DataManager::getInstance()->setCurrLevel(1);
    ge::Stage* stage = game.plainStage();
    auto* win = GameWinUI::createWin(2945, 2, GameProcess::someCounts());
    stage->addChild(win, 130);
    game.harness->seconds(4);
    ge::OffscreenCanvas canvas(kW, kH);
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    canvas.drawFrame();

    ge::Element* exit = win->layoutRoot()->findDeep("ExitBtn");
    ge::Element* panel = win->layoutRoot()->findDeep("InfoPanel");
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(panel, nullptr);
    const ge::Rect box = exit->worldBoundingBox();
    const ge::Pt2 low = pixelOf({box.x, box.y}), high = pixelOf({box.x + box.w, box.y + box.h});
    ASSERT_GE(low.x, 0);
    ASSERT_LE(high.x, kW) << "the close button ends inside the frame";
    // The red button across its whole width, its cross in the middle.
    const int y = static_cast<int>((low.y + high.y) / 2);
    int reds = 0;
    for (int x = static_cast<int>(low.x) + 6; x < static_cast<int>(high.x) - 6; ++x) reds += red(canvas.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(reds, static_cast<int>(box.w / 3)) << "red across the button's row";
    // The panel's golden frame on both sides, inside the screen.
    const ge::Rect p = panel->worldBoundingBox();
    const int rowY = static_cast<int>(pixelOf({0, p.y + p.h / 2}).y);
    const int left = static_cast<int>(pixelOf({p.x, 0}).x), right = static_cast<int>(pixelOf({p.x + p.w, 0}).x);
    ASSERT_GE(left, 0);
    ASSERT_LE(right, kW);
    auto frameSeen = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            if (gold(canvas.pixel(x, rowY))) return true;
        return false;
    };
    EXPECT_TRUE(frameSeen(left, left + 24)) << "left edge of the panel";
    EXPECT_TRUE(frameSeen(right - 24, right)) << "right edge of the panel";
}

TEST(ScreenPixels, EveryFullScreenCoversTheFrameFromEdgeToEdge) {
    // No black strip down either side of the title, the map or the level, whatever the
    // phone's shape (the art has no pure black of its own).
    struct Screen {
        const char* name;
        void (*open)(GameProcess&);
    };
    const Screen screens[] = {
        {"title",
         [](GameProcess& g) {
             g.loadEverything();
             g.run(LoadUI::scene());
             g.harness->seconds(1);
         }},
        {"map", [](GameProcess& g) { g.openMap(); }},
        {"level", [](GameProcess& g) { g.openLevel(1); }},
    };
    for (ge::Extent frame : {ge::Extent{576, 1280}, ge::Extent{622, 1280}, ge::Extent{720, 1280},
                             ge::Extent{800, 1280}, ge::Extent{960, 1280}}) {
        for (const Screen& screen : screens) {
            SCOPED_TRACE(testing::Message()
                         << screen.name << " at " << frame.w << " x " << frame.h);
            GameProcess game(frame);
            screen.open(game);
            const int w = static_cast<int>(frame.w), h = static_cast<int>(frame.h);
            ge::OffscreenCanvas canvas(w, h);
            ASSERT_TRUE(canvas.ok()) << canvas.error();
            canvas.drawFrame();
            for (int x : {0, 1, w - 2, w - 1}) {
                int blackRows = 0;
                for (int y = 0; y < h; y += 4) blackRows += black(canvas.pixel(x, y)) ? 1 : 0;
                EXPECT_LT(blackRows, h / 4 / 50) << "column " << x;
            }
        }
    }
}

}  // namespace
