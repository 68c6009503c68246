// The bot's loop killed at random moments, again and again, on one save: after every kill
// the save opens as a sound store, every win the program printed is in it, and nothing
// it held before has gone back.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/key_store.h"

namespace {

namespace fs = std::filesystem;

#ifdef HEXBREW_PROGRAM
/// Runs the bot's loop on `save` and kills it with SIGKILL after `ms` milliseconds (or
/// lets it end by itself after `levels` levels when that is positive); returns what it
/// printed by then.
std::string runAndKill(const std::string& save, long clock, long seed, int ms, int levels = 0) {
    int out[2];
    if (pipe(out) != 0) return {};
    const std::string clockArg = std::to_string(clock), seedArg = std::to_string(seed);
    const std::string levelsArg = std::to_string(levels);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        if (levels > 0)
            execl(HEXBREW_PROGRAM, HEXBREW_PROGRAM, "--headless", "--bot", "--sim-clock", clockArg.c_str(), "--seed",
                  seedArg.c_str(), "--save", save.c_str(), "--levels", levelsArg.c_str(), static_cast<char*>(nullptr));
        else
            execl(HEXBREW_PROGRAM, HEXBREW_PROGRAM, "--headless", "--bot", "--sim-clock", clockArg.c_str(), "--seed",
                  seedArg.c_str(), "--save", save.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Lines already in the pipe were printed before the kill.
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    return text;
}

std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return result;
}

struct Progress {
    int unlocked = 1;
    std::map<int, int> stars, scores;
};

TEST(Durability, KilledAtRandomMomentsTheSaveKeepsEveryPrintedWinAndNeverGoesBack) {
    const std::string dir = (fs::temp_directory_path() / ("hexbrew_durability_" + std::to_string(getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string save = dir + "/save.db";
    ge::LogSink previous = ge::setLogSink([](ge::LogLevel, const std::string&) {});

    const std::regex won(R"(^level (\d+) won score (\d+) stars (\d)\b)");
    srand48(20261225);
    Progress before;
    int kills = 0, printedWins = 0;
    long clock = 1800000000;
    // How long this machine takes from start-up to the end of a first level: the kills
    // are spread over about twice that, so that on a slow or busy machine too most runs
    // get through a level or more before they are killed.
    const auto calibrationStart = std::chrono::steady_clock::now();
    const std::string first = runAndKill(dir + "/calibration.db", clock, 1, 120000, 1);
    const auto firstLevel = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - calibrationStart);
    ASSERT_NE(first.find("level 1 "), std::string::npos) << "the loop did not finish a level in two minutes";
    const int span = std::max(2200, static_cast<int>(2 * firstLevel.count()));
    for (; kills < 24; ++kills) {
        // Kills land anywhere: at start-up, on the map, in a level, on a result screen.
        const int ms = 150 + static_cast<int>(lrand48() % span);
        // Two hours of the device's clock between runs: the hearts refill, time only
        // moves on.
        clock += 7200;
        const std::string printed = runAndKill(save, clock, kills + 1, ms);
        SCOPED_TRACE("kill " + std::to_string(kills + 1) + " after " + std::to_string(ms) + " ms");

        ASSERT_EQ(integrityOf(save), "ok");
        std::unique_ptr<ge::KeyStore> store = ge::KeyStore::open(save);
        ASSERT_EQ(store->path(), save) << "the save was not usable";
        ASSERT_EQ(store->setAsidePath(), "") << "the save was set aside as broken";

        Progress now;
        now.unlocked = store->getInt("INT_UNLOCK_NUM", 1);
        for (int level = 1; level <= std::max(before.unlocked, now.unlocked); ++level) {
            now.stars[level] = store->getInt("STAR" + std::to_string(level), 0);
            now.scores[level] = store->getInt("SCORE" + std::to_string(level), 0);
        }
        // Every win printed is saved: its stars and score, and the level after it open.
        std::size_t start = 0;
        while (start < printed.size()) {
            std::size_t end = printed.find('\n', start);
            if (end == std::string::npos) break;  // a line cut by the kill was not printed whole
            const std::string line = printed.substr(start, end - start);
            start = end + 1;
            std::smatch m;
            if (!std::regex_search(line, m, won)) continue;
            ++printedWins;
            const int level = std::stoi(m[1]);
            EXPECT_GE(now.stars[level], std::stoi(m[3])) << line;
            EXPECT_GE(now.scores[level], std::stoi(m[2])) << line;
            EXPECT_GT(now.unlocked, std::min(level, 299)) << line;
        }
        // Nothing goes back.
        EXPECT_GE(now.unlocked, before.unlocked);
        for (const auto& [level, stars] : before.stars) EXPECT_GE(now.stars[level], stars) << "level " << level;
        for (const auto& [level, score] : before.scores) EXPECT_GE(now.scores[level], score) << "level " << level;
        before = now;
        store.reset();
    }
    EXPECT_GE(kills, 20);
    // The loop got somewhere between the kills (most runs finish a level or more).
    EXPECT_GE(printedWins, 5);
    EXPECT_GE(before.unlocked, 4);
    ge::setLogSink(previous);
    fs::remove_all(dir);
}
#endif

}  // namespace
