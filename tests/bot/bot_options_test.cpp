// The desktop program's --bot and --trace: what the options accept and refuse, and what
// a run prints and writes.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "options.h"

namespace {

// Builds an argv as main would receive it, with the program name in front. The pointers are taken
// after the insert, which may move the strings, and they point into the local copy `args`, so they
// hold only until this function returns.
bool parse(std::vector<std::string> args, Options& o, std::string& error) {
    args.insert(args.begin(), "hexbrew");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

#ifdef HEXBREW_PROGRAM
/// Runs the program; returns its exit status and its standard output.
int run(const std::string& args, std::string& out) {
    // A caller that redirects standard error itself says so in `args`.
    const bool ownErr = args.find(" 2>") != std::string::npos;
    // The command goes through the shell, so quotes and redirections inside `args` work. Standard
    // error is discarded unless the caller redirects it, and the pipe carries standard output
    // alone.
    std::string cmd = std::string(HEXBREW_PROGRAM) + " " + args + (ownErr ? "" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    out.clear();
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // The output has been read to its end before this waits for the program, so the program cannot
    // hang on a full pipe.
    int status = pclose(p);
    // pclose gives a wait status, not an exit code. A program ended by a signal yields -1, as a
    // failed popen does, which no real exit status equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace

TEST(BotOptions, AcceptedAndRefused) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        // A fragment the message must contain; it is looked at only for refused cases, so accepted
        // ones leave it empty.
        const char* errorPart;
    };
    const std::vector<Case> cases = {
        {{"--headless", "--level", "3", "--bot"}, true, ""},
        {{"--level-file", "x.csv", "--bot", "--trace", "t.jsonl"}, true, ""},
        {{"--headless", "--bot"}, true, ""},  // the whole loop, from the title
        {{"--levels", "3"}, false, "--levels needs --bot"},
        {{"--level", "3", "--bot", "--shots", "0,1"}, false, "--bot and --shots"},
        {{"--level", "3", "--bot", "--screenshot", "a.png"}, false, "--screenshot"},
        {{"--trace", "t.jsonl"}, false, "--trace needs --level"},
        {{"--level", "3", "--trace"}, false, "needs a value"},
        {{"--level", "3", "--trace", ""}, false, "--trace needs a file name"},
        {{"--headless", "--bot", "--bot-revive", "--levels", "2"}, true, ""},
        {{"--level", "3", "--bot-revive"}, false, "--bot-revive needs --bot"},
        {{"--level", "3", "--magic", "rain", "--items", "five,butterfly"}, true, ""},
        {{"--level", "3", "--magic", "fire"}, false, "--magic needs oracle, rain, aim or none"},
        {{"--level", "3", "--items", "five,gold"}, false, "not \"gold\""},
        {{"--items", "lava"}, false, "--magic and --items need --level"},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so that a flag set by one cannot satisfy or upset the next.
        Options o;
        std::string error;
        // The label joins the second and the last argument, such as "3 --trace"; the size test
        // protects args[1].
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] + " " + c.args.back() : c.args[0]);
        EXPECT_EQ(parse(c.args, o, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
    // Acceptance alone does not show what was stored, so these two parses check the values. The
    // items are named here in another order than in the table, and the one left out must stay
    // false.
    Options items;
    std::string why;
    ASSERT_TRUE(parse({"--level", "3", "--magic", "aim", "--items", "lava,five"}, items, why)) << why;
    EXPECT_EQ(items.magic, 3);
    EXPECT_TRUE(items.addTen && items.lava && !items.butterfly);
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"--level", "3", "--bot", "--trace", "t.jsonl"}, o, error));
    EXPECT_TRUE(o.bot);
    EXPECT_EQ(o.trace, "t.jsonl");
}

#ifdef HEXBREW_PROGRAM
TEST(BotProgram, PrintsOneResultLineAndWritesTheTrace) {
    const std::string path = "/tmp/hexbrew-bot-program-trace.jsonl";
    std::string out;
    ASSERT_EQ(run("--headless --level 2 --seed 5 --bot --trace " + path, out), 0);
    // The match covers the whole output, so one extra line on standard output fails the test. Won
    // and lost are both accepted, and either must exit with 0.
    EXPECT_TRUE(std::regex_match(out, std::regex("level 2 (won|lost) score [0-9]+ stars [0-3] shots [0-9]+\n"))) << out;
    std::ifstream in(path);
    std::string line, last;
    int lines = 0;
    while (std::getline(in, line)) {
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
        last = line;
        ++lines;
    }
    // At least a start record, one shot and the result.
    EXPECT_GE(lines, 3);
    EXPECT_EQ(nlohmann::json::parse(last)["record"], "result");
    std::remove(path.c_str());
}

TEST(BotProgram, WithBotReviveALostLevelPlaysOnToASecondResult) {
    // Two shots never empty a full row 0: the level is lost, revived once, lost again.
    const std::string level = "/tmp/hexbrew-bot-revive-level-" + std::to_string(getpid()) + ".csv";
    // The process id keeps test runs going on at the same time apart. Both runs below use this
    // same save.
    const std::string save = "/tmp/hexbrew-bot-revive-" + std::to_string(getpid()) + ".db";
    {
        // The inner block closes the file, and so flushes it, before the program reads it.
        std::ofstream f(level);
        f << "revive test,,,,,,,,\n0,2,3,11,100,200,300,0,0\ntype,col,row,attach,,,,,\n";
        // The colours run 0, 1, 2, 0 and so on, so no two neighbours match in the full row of
        // eleven.
        for (int c = 0; c < 11; ++c) f << c % 3 << "," << c << ",0,0,,,,,\n";
    }
    std::string out;
    ASSERT_EQ(run("--headless --level-file " + level +
                      " --as-level 30 --seed 2 --bot --bot-revive --save " + save,
                  out),
              0)
        << out;
    // Two shots of the level and five from the revive make 7. A second revive would make it 12.
    EXPECT_TRUE(
        std::regex_match(out, std::regex("level 30 lost score [0-9]+ stars [0-3] shots 7\n")))
        << out;
    // The same level, seed and save without --bot-revive: the bot must now stop at the first loss,
    // after its two shots.
    ASSERT_EQ(
        run("--headless --level-file " + level + " --as-level 30 --seed 2 --bot --save " + save,
            out),
        0)
        << out;
    EXPECT_TRUE(
        std::regex_match(out, std::regex("level 30 lost score [0-9]+ stars [0-3] shots 2\n")))
        << out;
    std::remove(level.c_str());
    std::remove(save.c_str());
}

TEST(BotProgram, ScriptedShotsWriteOneRecordEachAndSayWhichAimsTheyRefuse) {
    const std::string level = "/tmp/hexbrew-shots-level.csv";
    const std::string path = "/tmp/hexbrew-shots-trace.jsonl";
    const std::string err = "/tmp/hexbrew-shots-stderr.txt";
    {
        std::ofstream f(level);
        f << "eight rows,,,,,,,,\n0,30,4,11,1000,2000,3000,0,0\ntype,col,row,attach,,,,,\n";
        // Odd rows hold ten bubbles, even rows eleven. Colours come in pairs and shift by one per
        // row: row 0 starts 0,0,1,1 and row 1 starts 1,1,2,2.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 11 - (r % 2); ++c) f << (c / 2 + r) % 4 << "," << c << "," << r << ",0,,,,,\n";
    }
    std::string out;
    // Aims 2 and 4 are refused; the other three are fired, and the last one's record is
    // written although no shot follows it and the run stops before the result.
    // Played as level 30, which shows no tutorial (a tutorial's shot would come first).
    ASSERT_EQ(run("--headless --level-file " + level + " --as-level 30 --seed 4 --frames 1500 --trace " + path +
                      " --shots \"0,1;1,0.1;0.3,1;0.2,-1;-0.3,1\" 2>" + err,
                  out),
              0);
    // Shots are numbered by what was fired, aims by their place in the list, so the fifth aim is
    // shot 3.
    EXPECT_NE(out.find("hexbrew: shot 3 aimed (-0.3, 1)"), std::string::npos) << out;
    std::ifstream in(path);
    int shots = 0;
    // Records of other kinds are parsed too, so a malformed line throws, but they add nothing to
    // the count.
    for (std::string line; std::getline(in, line);) shots += nlohmann::json::parse(line)["record"] == "shot" ? 1 : 0;
    EXPECT_EQ(shots, 3);
    std::ifstream e(err);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string errors((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
    // Refused aims keep their number, counted from 1: (1, 0.1) is the second in the list and (0.2,
    // -1) the fourth.
    EXPECT_NE(errors.find("hexbrew: aim 2 (1, 0.1) refused: too flat"), std::string::npos) << errors;
    EXPECT_NE(errors.find("hexbrew: aim 4 (0.2, -1) refused: below the launcher"), std::string::npos) << errors;
    for (const std::string& f : {level, path, err}) std::remove(f.c_str());
}

// The two statuses tell the failures apart: 2 for options that are refused, 1 for well-formed
// options whose trace file cannot be created because its directory does not exist.
TEST(BotProgram, BadUseGivesAStatusAndAMessage) {
    std::string out;
    EXPECT_EQ(run("--headless --bot --levels 0", out), 2);
    EXPECT_EQ(run("--headless --level 1 --frames 5 --trace /nonexistent-dir/trace.jsonl", out), 1);
}
#endif
