// The colour-blind aid in a level: every colour bubble on screen carries its symbol, on
// the board, in the launcher and in the queue; none without the aid.

#include <set>

#include "board/colour_symbols.h"
#include "engine/assets/asset_files.h"
#include "engine/gfx/frames.h"
#include "engine/gfx/image_info.h"
#include "engine/render/draw_list.h"
#include "game_ui_fixture.h"

namespace {

class ColourSymbolsLevel : public GameUIFixture {
  protected:
    void SetUp() override {
        GameUIFixture::SetUp();
        // The pictures are drawn here: the pack behind the test's own level file.
        ge::AssetFiles::get().setSearchPaths(
            {root, HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
        ge::ImageInfo::clearCache();
        ge::FrameRegistry::get().addSheet("Bubble/GameBubble.plist");
        ge::FrameRegistry::get().addSheet("Anis/FrameAni/FrameAni.plist");
    }
    void TearDown() override {
        ColourSymbols::setForced(false);
        GameUIFixture::TearDown();
        ge::FrameRegistry::get().clear();
    }
};

/// Colour bubbles shown on the stage, and the sources of the symbols drawn.
void collect(const ge::Element* e, std::set<const ge::Element*>& colours) {
    if (!e || !e->isVisible()) return;
    if (auto* b = dynamic_cast<const Bubble*>(e);
        b && isColourCode(b->m_type) && !b->isEmpty() && b->displayedOpacity() > 0)
        colours.insert(b);
    for (const auto& c : e->children()) collect(c.get(), colours);
}

std::set<const ge::Element*> symbolSources(const ge::Element* stage) {
    ge::DrawList list;
    ge::collectDrawing(stage, list);
    std::set<const ge::Element*> out;
    for (const ge::DrawCommand& c : list.commands())
        if (c.texture.rfind("UI/ColourSymbols/", 0) == 0) out.insert(c.source);
    return out;
}

TEST_F(ColourSymbolsLevel, EveryColourOnScreenCarriesItsSymbol) {
    std::string bubbles;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 11 - (r % 2); ++c)
            bubbles += std::to_string((c + r) % 5) + "," + std::to_string(c) + "," +
                       std::to_string(r) + (r == 3 && c == 4 ? ",4" : ",0") + ",,,,,\n";
    bubbles += "58,5,4,0,,,,,\n54,6,4,0,,,,,\n";
    writeLevel(20, "0,30,5,11,1000,2000,3000,0,0", bubbles);
    GameUI* ui = start(20);
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ge::App::get().runUntil([ui] { return ui->m_playing; }, 1200));
    const ge::Element* stage = ge::App::get().runningStage();

    EXPECT_TRUE(symbolSources(stage).empty()) << "drawn with the aid off";
    ColourSymbols::setForced(true);
    std::set<const ge::Element*> colours;
    collect(stage, colours);
    EXPECT_EQ(symbolSources(stage), colours);
    // The launcher's bubble and the next one in the queue are among them, and so is
    // every colour of the board (the sea-horse's among them).
    ASSERT_GE(ui->m_shoot_vt.size(), 2u);
    EXPECT_EQ(colours.count(ui->m_shoot_vt[0].get()), 1u);
    EXPECT_EQ(colours.count(ui->m_shoot_vt[1].get()), 1u);
    int board = 0;
    for (const auto& [cell, b] : ui->m_bubble_map) board += colours.count(b.get()) != 0 ? 1 : 0;
    EXPECT_EQ(board, 42);
}

}  // namespace
