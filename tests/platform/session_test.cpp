// The game as a host app runs it: started with a view size, asset folders and a save file,
// stepped, touched, sent to the background, and drawn into pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/app/app.h"
#include "engine/input/input.h"
#include "platform/platform_fixture.h"
#include "platform/session/game_session.h"

namespace {

// Runs the whole game through GameSession, as an embedding app would, instead of building the
// managers by hand. A test starts a session from config(), steps it, and looks at it through
// element names, labels, pixels and the tick count. Touches are given in view coordinates and take
// effect at the next step. One session can exist per process, so TearDown ends it before the next
// test starts its own. The scripted host stands behind it and logs what the game asks for.
class Session : public ::testing::Test {
protected:
    // The session goes first because its save file may lie in the folder removed next. The folder
    // is removed with an error code, so a failure there does not throw out of the teardown.
    void TearDown() override {
        session.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // A configuration that starts, which tests then spoil or extend in one place. It points at the
    // fixture's host, so that host must outlive the session.
    SessionConfig config() {
        SessionConfig c;
        c.width = 360;
        c.height = 640;
        c.assetRoots = {HEXBREW_ASSET_DIR, HEXBREW_GENERATED_ASSET_DIR};
        c.seed = 3;
        c.host = &host;
        return c;
    }

    std::string tempDir() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/hexbrew-session-XXXXXX";
        // The teardown removes just the folder remembered here, so a test should call this once.
        dir = mkdtemp(pattern);
        return dir;
    }

    /// Steps until `done` holds (at most `frames` ticks), tapping `name` every half second.
    bool stepUntil(const std::function<bool()>& done, int frames, const std::string& tap = "") {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            // Ticks 0, 30, 60 and so on tap. The element is looked up anew each time, as it may
            // not be there yet or may have moved, and a missing one is simply not tapped.
            if (!tap.empty() && i % 30 == 0) {
                if (auto at = session->find(tap)) {
                    session->touch(TouchAction::down, 0, at->x, at->y);
                    session->touch(TouchAction::up, 0, at->x, at->y);
                }
            }
            // A session that refuses to step would never reach the condition, so this gives up at
            // once instead of using up the frames.
            if (!session->step()) return false;
        }
        // The loop tests the condition before a step, so the outcome of the last step still has to
        // be looked at.
        return done();
    }

    // Declared before the session so that it is destroyed after it; the session keeps a pointer to
    // it.
    ScriptedHost host;
    std::unique_ptr<GameSession> session;
    std::string dir;
};

TEST_F(Session, AStartThatCannotWorkSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(SessionConfig&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"no width", [](SessionConfig& c) { c.width = 0; }, "cannot show the game"},
        {"too tall", [](SessionConfig& c) { c.height = 20000; }, "cannot show the game"},
        {"no folders", [](SessionConfig& c) { c.assetRoots.clear(); }, "no asset folder"},
        {"missing folder", [](SessionConfig& c) { c.assetRoots.push_back("/nonexistent/assets"); },
         "\"/nonexistent/assets\" does not exist"},
        {"not the game's folder", [](SessionConfig& c) { c.assetRoots = {HEXBREW_TEST_FIXTURES}; },
         "lack what the game cannot run without"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionConfig cfg = config();
        c.change(cfg);
        std::string error;
        EXPECT_EQ(GameSession::start(cfg, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // This start comes after all the failed ones, so it also shows that a refused start leaves
    // nothing behind that would count as a running game.
    session = GameSession::start(config(), error);
    ASSERT_NE(session, nullptr) << error;
    EXPECT_EQ(GameSession::start(config(), error), nullptr) << "one game per process";
    EXPECT_NE(error.find("already running"), std::string::npos);
}

TEST_F(Session, TouchesLeadFromTheTitleToTheMapAndTheHostHearsOfIt) {
    std::string error;
    session = GameSession::start(config(), error);
    ASSERT_NE(session, nullptr) << error;
    EXPECT_EQ(host.count("CJ_HideBanner()"), 1) << "the banner is hidden at launch";
    // 1200 ticks are 20 seconds of game time, with StartBtn tapped along the way until the map's
    // first level can be found.
    ASSERT_TRUE(stepUntil([&] { return session->find("LEVEL_0").has_value(); }, 1200, "StartBtn"));
    const ge::Pt2 at = *session->find("LEVEL_0");
    // Positions come back in the view's own pixels, 360 by 640 here, and can be handed straight to
    // touch().
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 360);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, 640);
    EXPECT_EQ(host.count("CJ_StatisticsLevelUser(1)"), 1);
    EXPECT_EQ(host.count("CJ_StatisticsPayUser(0, 0)"), 1);
    EXPECT_FALSE(session->find("no such element").has_value());
    EXPECT_EQ(session->find("MapUI/LEVEL_0"), session->find("LEVEL_0")) << "a path through its parents";
    EXPECT_FALSE(session->find("GameUI/LEVEL_0").has_value()) << "not inside the level screen";
    DataManager::getInstance()->setGold(0);
    // The label follows the stored gold with a delay, so it gets up to 60 ticks to show the new
    // value.
    ASSERT_TRUE(stepUntil([&] { return session->labels("GoldNum") == std::vector<std::string>{"0"}; }, 60));
    const std::vector<std::string> all = session->labels();
    EXPECT_NE(std::find(all.begin(), all.end(), "0"), all.end()) << "the map's gold among the screen's texts";
    EXPECT_TRUE(session->labels("no such element").empty());
    EXPECT_GT(session->ticks(), 0);
}

TEST_F(Session, FramesArePixelsOfTheViewsSize) {
    std::string error;
    session = GameSession::start(config(), error);
    ASSERT_NE(session, nullptr) << error;
    for (int i = 0; i < 30; ++i) session->step();
    std::vector<std::uint32_t> pixels(360 * 640);
    // The second argument counts pixels, not bytes; one short of 230400 must be refused, not
    // partly filled.
    EXPECT_FALSE(session->frame(pixels.data(), pixels.size() - 1)) << "too small";
    ASSERT_TRUE(session->frame(pixels.data(), pixels.size()));
    int opaque = 0, coloured = 0;
    for (std::uint32_t p : pixels) {
        // The top byte of a pixel is its opacity and the lower 24 bits its colour. All 230400 must
        // be opaque, and more than 115200 must be something other than black.
        opaque += (p >> 24) == 0xFF;
        coloured += (p & 0xFFFFFF) != 0;
    }
    EXPECT_EQ(opaque, 360 * 640);
    EXPECT_GT(coloured, 360 * 640 / 2) << "the title screen, not a black frame";
    const std::string file = tempDir() + "/frame.png";
    ASSERT_TRUE(session->saveFrame(file, error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST_F(Session, TheBackgroundStopsTheGameUntilTheForeground) {
    std::string error;
    session = GameSession::start(config(), error);
    ASSERT_NE(session, nullptr) << error;
    EXPECT_TRUE(session->step());
    session->enterBackground();
    EXPECT_FALSE(session->step()) << "no frames while away";
    EXPECT_TRUE(ge::App::get().inBackground());
    // Read after one refused step, so the comparison below shows that a refused step does not
    // advance the count.
    const long ticks = session->ticks();
    EXPECT_FALSE(session->step());
    EXPECT_EQ(session->ticks(), ticks);
    session->enterForeground();
    EXPECT_TRUE(session->step());
    EXPECT_FALSE(ge::App::get().inBackground());
    const auto& calls = PlatformManager::GetInstance()->calls();
    // Several steps were tried on either side of the change, yet the game is told once for each
    // direction.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "enterBackground()"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "enterForeground()"), 1);
}

TEST_F(Session, TheSaveFileKeepsTheProgressForTheNextRun) {
    SessionConfig cfg = config();
    cfg.savePath = tempDir() + "/save.db";
    std::string error;
    session = GameSession::start(cfg, error);
    ASSERT_NE(session, nullptr) << error;
    session->step();
    DataManager::getInstance()->setGold(4321);
    // The first session has to end before the second starts, both because two cannot run together
    // and because the second must read the gold from the file and not from memory.
    session.reset();
    session = GameSession::start(cfg, error);
    ASSERT_NE(session, nullptr) << error;
    // The manager is fetched again, since a pointer taken during the first run would belong to a
    // player that is gone.
    EXPECT_EQ(DataManager::getInstance()->getGold(), 4321);
}

TEST_F(Session, InputFromOtherThreadsWaitsForTheNextStep) {
    std::string error;
    session = GameSession::start(config(), error);
    ASSERT_NE(session, nullptr) << error;
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k) {
        threads.emplace_back([this, k] {
            for (int i = 0; i < 100; ++i) {
                // Each thread is its own finger, k. Even i presses and odd i lifts, so the 100
                // events start with a press at 0 and end with a lift at 99.
                session->touch(i % 2 ? TouchAction::up : TouchAction::down, k, 10.0f * k, 5.0f * i);
            }
            session->back();
        });
    }
    for (std::thread& t : threads) t.join();
    // One step has to take in all 400 touches and the four back presses. If a thread's events were
    // reordered, a lift could come before its press and leave a finger down.
    EXPECT_TRUE(session->step());
    EXPECT_EQ(ge::Input::get().touchesDown(), 0) << "every finger that went down came up again";
    EXPECT_FALSE(session->ended());
}

}  // namespace
