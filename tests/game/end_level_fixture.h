#pragma once
// A classic level in play with the pack's animations: the level text is written by the
// test, the cut-scene and witch armatures come from the asset folders.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/asset_files.h"
#include "engine/ui/text_widgets.h"
#include "game_ui_fixture.h"

class EndLevelTest : public GameUIFixture {
protected:
    void SetUp() override {
        GameUIFixture::SetUp();
        ge::AssetFiles::get().setSearchPaths({root, HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
    }

    /// Ten shots of three colours; row 0 is full, so the target of 1 is reached as soon as
    /// one top-row bubble goes.
    GameUI* playing(int shots = 10) {
        std::string row;
        for (int c = 0; c < 11; ++c) row += std::to_string(c % 3) + "," + std::to_string(c) + ",0,0,,,,,\n";
        writeLevel(30, "0," + std::to_string(shots) + ",3,1,100,200,300,0,0", row);
        GameUI* ui = start(30);
        if (ui) {
            EXPECT_TRUE(ge::App::get().runUntil([ui] { return ui->m_playing; }, 600));
        }
        return ui;
    }

    /// One top-row bubble leaves the board and the target check runs: the level is won.
    static void win(GameUI* ui) {
        ge::Shared<Bubble> gone = ui->m_bubble_map.at({0, 0});
        ui->m_bubble_map.erase({0, 0});
        gone->removeFromParent();
        ui->m_fall_vt.push_back(gone);
        ui->check_target();
    }

    static int traced(const GameUI* ui, const std::string& step) {
        return static_cast<int>(std::count(ui->m_trace.begin(), ui->m_trace.end(), step));
    }

    static ge::Rig* cutscene(GameUI* ui) {
        return dynamic_cast<ge::Rig*>(ui->childByName(GameUI::kCutsceneName));
    }

    /// The text the shooter panel's counter shows ("" when it is no label).
    static std::string counterText(const GameUI* ui) {
        ge::Element* label = ui->m_shoot_num_label.get();
        if (auto* t = dynamic_cast<ge::PlainText*>(label)) return t->text();
        if (auto* f = dynamic_cast<ge::FontText*>(label)) return f->text();
        if (auto* d = dynamic_cast<ge::DigitText*>(label)) return d->text();
        return "";
    }
};
