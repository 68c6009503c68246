// The whole loop with the real pack: from the title through the map and the level-start
// dialog into level 1, which the bot wins, and back to the map with the progress saved.
// Then the built program playing two levels on the simulated clock.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include "app/app_manager.h"
#include "app/load_pipeline.h"
#include "engine/app/app.h"
#include "engine/core/wall_clock.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "engine/testkit/harness.h"
#include "loop_driver.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/dialogs/laud_ui.h"
#include "ui/map_ui.h"

namespace {

using Screen = LoopDriver::Screen;

/// The game on the fixed clock with the real pack, started at the title on a fresh
/// in-memory save, at 622 x 1280.
class LoopScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        harness = std::make_unique<ge::Harness>(
            std::vector<std::string>{HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR});
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        ge::SoundPort::install(std::make_unique<ge::RecordingSound>());
        ge::WallClock::followTicks(1700000000);
        ge::seedRandom(1);
        LoadPipeline::get().reset();
        ge::App::get().setFrameSize({622, 1280});
        ge::App::get().setDesignResolution({720, 1280}, ge::FitPolicy::fixedHeight);
        AppManager::getInstance()->onCreate();
    }
    void TearDown() override {
        LoadPipeline::get().reset();
        ge::App::get().reset();
        AppManager::getInstance()->appEnd();
        AppManager::deleteInstance();
        ge::WallClock::useReal();
        ge::SoundPort::install(nullptr);
        ge::KeyStore::installShared(nullptr);
        harness.reset();
    }

    std::unique_ptr<ge::Harness> harness;
};

TEST_F(LoopScenario, TitleToMapToLevelOneWonAndBackToTheMap) {
    ASSERT_EQ(DataManager::getInstance()->getLevelLock(), 1) << "a fresh save starts at level 1";

    LoopDriver::Config config;
    config.out = nullptr;
    config.seed = 1;
    LoopDriver driver(config);
    // The screens in the order they were first seen.
    std::vector<Screen> seen;
    auto step = [&] {
        driver.beforeTick();
        if (seen.empty() || seen.back() != driver.screen()) seen.push_back(driver.screen());
        ge::App::get().tick(ge::App::kTick);
    };
    auto visited = [&](Screen s) { return std::find(seen.begin(), seen.end(), s) != seen.end(); };

    // Until level 1 has its result and the win screen hands back to a ready map.
    bool back = false;
    for (long f = 0; f < 60000 && !driver.finished() && !back; ++f) {
        step();
        auto* map = driver.levelsPlayed() == 1 && driver.screen() == Screen::map
                        ? dynamic_cast<MapUI*>(ge::App::get().runningStage()->children().front().get())
                        : nullptr;
        back = map && map->isReady();
    }
    ASSERT_FALSE(driver.failed()) << driver.failure();
    ASSERT_TRUE(back) << "ended on " << LoopDriver::screenName(driver.screen()) << " after "
                      << driver.levelsPlayed() << " levels";
    EXPECT_TRUE(visited(Screen::title));
    EXPECT_TRUE(visited(Screen::dialog));
    EXPECT_TRUE(visited(Screen::level));
    EXPECT_TRUE(visited(Screen::win)) << driver.lastLine();
    EXPECT_EQ(driver.levelsWon(), 1) << driver.lastLine();
    EXPECT_EQ(driver.lastLine().rfind("level 1 won ", 0), 0u) << driver.lastLine();

    DataManager* data = DataManager::getInstance();
    EXPECT_GE(data->getLevelLock(), 2);
    EXPECT_GE(data->getLevelStar(1), 1);
}

// At the map's last level the marker has nowhere to walk after a win, so the bot opens
// the level-start dialog at once, and the rating prompt the map pops up half a second
// later lies under it. The loop answers the dialog (it is in front), not the prompt.
TEST_F(LoopScenario, AWindowUnderTheLevelStartDialogWaitsForIt) {
    DataManager* data = DataManager::getInstance();
    data->setLevelLock(300);
    data->setShowMapLevel(300);
    data->setHasShowLevel(300);
    PlatformManager::GetInstance()->setLaudLimit(0);  // the prompt is due at every visit

    LoopDriver::Config config;
    config.out = nullptr;
    config.seed = 1;
    config.levels = 2;
    LoopDriver driver(config);
    bool prompted = false;
    for (long f = 0; f < 80000 && !driver.finished(); ++f) {
        driver.beforeTick();
        ge::App::get().tick(ge::App::kTick);
        if (ge::Stage* stage = ge::App::get().runningStage())
            for (const auto& c : stage->children())
                if (auto* map = dynamic_cast<MapUI*>(c.get()); map && map->childByTag(LaudUI::kTag))
                    prompted = prompted || map->childByTag(MapUI::kStartDialogTag) != nullptr;
    }
    EXPECT_TRUE(prompted) << "the prompt came while the dialog was open";
    ASSERT_FALSE(driver.failed()) << driver.failure();
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(driver.levelsPlayed(), 2);
    EXPECT_EQ(driver.lastLine().rfind("level 300 ", 0), 0u) << driver.lastLine();
}

#ifdef HEXBREW_PROGRAM
int run(const std::string& args, std::string& out, const std::string& env = "") {
    std::string cmd = env + std::string(HEXBREW_PROGRAM) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    out.clear();
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LoopProgram, PlaysTwoLevelsFromTheTitle) {
    std::string save = (std::filesystem::temp_directory_path() /
                        ("hexbrew_loop_" + std::to_string(getpid()) + ".db")).string();
    std::filesystem::remove(save);
    std::string out;
    ASSERT_EQ(run("--bot --levels 2 --sim-clock 1700000000 --headless --seed 1 --save " + save, out), 0)
        << out;
    std::regex line(R"(^level (\d+) (won|lost) score \d+ stars [0-3] shots \d+$)");
    int lines = 0;
    int first = 0, second = 0;
    bool firstWon = false;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        std::string l = out.substr(start, end - start);
        std::smatch m;
        if (std::regex_match(l, m, line)) {
            ++lines;
            if (lines == 1) {
                first = std::stoi(m[1]);
                firstWon = m[2] == "won";
            } else if (lines == 2) {
                second = std::stoi(m[1]);
            }
        }
        start = end + 1;
    }
    EXPECT_EQ(lines, 2) << out;
    EXPECT_EQ(first, 1) << out;
    // A won level opens the next one; a lost one is played again.
    EXPECT_EQ(second, firstWon ? 2 : 1) << out;
    std::filesystem::remove(save);

    EXPECT_EQ(run("--levels 0 --bot", out), 2);
    EXPECT_EQ(run("--levels 3", out), 2);
    EXPECT_EQ(run("--bot --sim-clock soon", out), 2);
}

// The loop knows each new level screen (and the watch of the one before it) by a number
// that is never reused. Here freed memory comes back at once, as in an optimised build:
// in a sanitizer build the quarantine is switched off for the run, which otherwise keeps
// a freed address out of use for a long time and so hides a new screen made where the
// old one was. A screen told by its address is taken for the old one and the run stalls
// within the first few levels.
TEST(LoopProgram, PlaysFortyLevelsWhereFreedMemoryIsReusedAtOnce) {
    std::string save = (std::filesystem::temp_directory_path() /
                        ("hexbrew_loop40_" + std::to_string(getpid()) + ".db")).string();
    std::filesystem::remove(save);
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string env = std::string("ASAN_OPTIONS='") + (asan ? asan : "") + ":quarantine_size_mb=0' ";
    std::string out;
    int code = run("--bot --levels 40 --sim-clock 1798150490 --headless --seed 1 --save " + save, out, env);
    std::filesystem::remove(save);
    EXPECT_EQ(code, 0) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    std::smatch m;
    EXPECT_TRUE(std::regex_search(out, m, std::regex(R"(the bot played 40 levels \(\d+ won\))"))) << out;
}

#endif

}  // namespace
