// The level checker's picture of a board against the board the game builds from the same
// file: the same cells (what the game leaves out, the checker leaves out), the same types,
// and the same bubbles falling at the first hang search; and a level the game counts as
// won as soon as it is built is one the checker calls broken. Over the checker's broken
// fixtures, the pack and the peer level set.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/level_checker.h"
#include "game/game_ui_fixture.h"

namespace {

namespace fs = std::filesystem;
using Cell = LevelFileFacts::Cell;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> levelFiles(const fs::path& dir, int every = 1) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("Level_", 0) == 0 && e.path().extension() == ".csv") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    std::vector<fs::path> picked;
    for (std::size_t i = 0; i < out.size(); i += static_cast<std::size_t>(every))
        picked.push_back(out[i]);
    return picked;
}

class LevelCheckerBoard : public GameUIFixture {
  protected:
    /// Builds the file's level as level 20 (colours kept as written) and compares.
    void compare(const fs::path& file) {
        SCOPED_TRACE(file.string());
        const std::string text = readFile(file);
        LevelFileFacts facts;
        const std::vector<LevelProblem> problems =
            LevelChecker::checkLevelText(text, file.string(), &facts);
        write("LevelData/Level_020.csv", text);
        // The board as built, before the level runs (a level won at once clears it).
        DataManager::getInstance()->Readm_propslist(20);
        ge::Shared<ge::Stage> stage(GameUI::scene(20, 0, false, false, false));
        auto* ui = dynamic_cast<GameUI*>(stage->childByTag(GameUI::kTag));
        ASSERT_NE(ui, nullptr);
        if (ui->m_target_done) {
            // Won as it was built (and row 0 already dropped). When the level's mode has
            // its pieces on the board (or needs none), the checker must call it broken.
            if (ui->m_levelData.mode == MODE_CLASSIC || ui->animalsLeft() > 0 ||
                ui->bossPartsLeft() > 0) {
                EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                        [](const LevelProblem& p) { return p.error; }));
            }
            return;
        }

        std::map<Cell, int> game;
        for (const auto& [cell, bubble] : ui->m_bubble_map)
            if (bubble->m_type != ROOF || cell.second != -1) game[cell] = bubble->m_type;
        ASSERT_EQ(game.size(), facts.board.size());
        for (const auto& [cell, type] : facts.board) {
            auto it = ui->m_bubble_map.find(cell);
            ASSERT_NE(it, ui->m_bubble_map.end()) << cell.first << "," << cell.second;
            // A bubble with an attachment, and the level-file-only codes, take a random colour.
            if (it->second->m_attach == ATTACH_NONE && type != CLOUD && type != RANDOM_BAT &&
                type != RANDOM_SHIFTER) {
                EXPECT_EQ(it->second->m_type, type) << cell.first << "," << cell.second;
            }
        }

        ui->check_Drops();
        std::set<Cell> left, expected;
        for (const auto& [cell, bubble] : ui->m_bubble_map)
            if (bubble->m_type != ROOF || cell.second != -1) left.insert(cell);
        for (const auto& [cell, type] : facts.board)
            if (facts.hanging.count(cell) == 0) expected.insert(cell);
        EXPECT_EQ(left, expected);
    }
};

TEST_F(LevelCheckerBoard, BrokenFixtures) {
    const auto files = levelFiles(fs::path(HEXBREW_TEST_FIXTURES) / "levels" / "broken");
    ASSERT_GE(files.size(), 40u);
    for (const fs::path& f : files) compare(f);
}

TEST_F(LevelCheckerBoard, ThePack) {
    const auto files = levelFiles(fs::path(HEXBREW_ASSET_DIR) / "LevelData", 3);
    ASSERT_GE(files.size(), 40u);
    for (const fs::path& f : files) compare(f);
}

TEST_F(LevelCheckerBoard, ThePeerLevelSet) {
    const fs::path dir = fs::path(HEXBREW_SHARED_TESTDATA) / "frozen-bubble";
    if (!fs::is_directory(dir)) GTEST_SKIP() << "the peer level set is not at " << dir.string();
    const auto files = levelFiles(dir, 2);
    ASSERT_GE(files.size(), 30u);
    for (const fs::path& f : files) compare(f);
}

}  // namespace
