// hexbrew --check-levels: its output lines, its exit status and what it refuses.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

#ifdef HEXBREW_PROGRAM
namespace {

/// Runs the program; returns its exit status and its standard output.
int run(const std::string& args, std::string& out) {
    // The shell splits the arguments at spaces, and standard error is dropped, so the tests see
    // standard output alone.
    const std::string cmd = std::string(HEXBREW_PROGRAM) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    char buf[1024];
    out.clear();
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    // pclose gives a wait status, not the exit code, so it has to be decoded; a program ended by a
    // signal yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(CheckLevelsProgram, PrintsEveryProblemAsFileLineMessage) {
    const std::string dir = std::string(HEXBREW_TEST_FIXTURES) + "/levels/broken";
    std::string out;
    ASSERT_EQ(run("--check-levels " + dir, out), 1);
    std::istringstream lines(out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    ASSERT_GE(all.size(), 2u);
    const std::regex problem(
        dir + "/(Level_[0-9]+\\.csv|levelHeaders\\.json):[0-9]+: (error|warning): .+");
    // The last line is the summary, which has another form and is matched separately below.
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        EXPECT_TRUE(std::regex_match(all[i], problem)) << all[i];
    // The closing newline in the searched text makes sure that the message ends there.
    EXPECT_NE(out.find(dir + "/Level_001.csv:10: error: unknown type code 77\n"), std::string::npos)
        << out;
    EXPECT_TRUE(std::regex_match(
        all.back(), std::regex("hexbrew: checked 45 level files and the level index .*: "
                               "[0-9]+ errors, 3 warnings")))
        << all.back();
}

// Status 0 means no errors, 1 that problems were found (the test above), and 2 that the request
// was refused, as for a missing directory or for --level given together with --check-levels.
TEST(CheckLevelsProgram, ExitStatus) {
    std::string out;
    EXPECT_EQ(run(std::string("--check-levels ") + HEXBREW_ASSET_DIR + "/LevelData", out), 0)
        << out;
    EXPECT_NE(out.find("0 errors"), std::string::npos) << out;
    EXPECT_EQ(run("--check-levels /nonexistent-dir", out), 2);
    EXPECT_EQ(run(std::string("--check-levels ") + HEXBREW_ASSET_DIR + "/LevelData --level 3", out),
              2);
}
#endif
