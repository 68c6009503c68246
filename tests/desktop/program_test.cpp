// The desktop program's command line: options and scripts parsed in-process, and the
// built program run for its exit codes, its headless runs and its screenshots.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "options.h"
#include "script.h"
#include "test_pictures.h"

namespace {

// ---- options and scripts ------------------------------------------------------------------

bool parse(std::vector<std::string> args, Options& o, std::string& error) {
    // The name stands where main's argv[0] would be. It has to go in before the pointers are
    // taken, because an insert moves the strings and would leave earlier pointers dangling.
    args.insert(args.begin(), "hexbrew");
    // These point into the strings of args, the function's own copy, so they last only for the
    // parseOptions call. No null pointer closes the list as it would in main: argc alone marks the
    // end.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), o, error);
}

// Each row pairs a command line that must parse with a predicate on the Options it fills. A row
// may also look at a field its arguments leave alone, as the --screenshot row does by expecting
// atFrame to stay at -1.
TEST(DesktopOptions, EachOneIsRead) {
    struct Case {
        std::vector<std::string> args;
        std::function<bool(const Options&)> check;
    };
    const Case cases[] = {
        {{"--headless"}, [](const Options& o) { return o.headless; }},
        {{"--frames", "0"}, [](const Options& o) { return o.frames == 0; }},
        {{"--frames", "90"}, [](const Options& o) { return o.frames == 90; }},
        {{"--seed", "-12"}, [](const Options& o) { return o.seed && *o.seed == -12; }},
        {{"--assets", "/"}, [](const Options& o) { return o.assets == "/"; }},
        {{"--save", "/tmp/x.db"}, [](const Options& o) { return o.save == "/tmp/x.db"; }},
        {{"--screenshot", "a.png"},
         [](const Options& o) { return o.screenshot == "a.png" && o.atFrame == -1; }},
        {{"--screenshot", "a.png", "--at-frame", "3"},
         [](const Options& o) { return o.atFrame == 3; }},
        {{"--help"}, [](const Options& o) { return o.help; }},
        {{"-h"}, [](const Options& o) { return o.help; }},
        {{"--frame", "576x1280"},
         [](const Options& o) { return o.frame && o.frame->w == 576 && o.frame->h == 1280; }},
        {{"--frame", "1x16384"},
         [](const Options& o) { return o.frame && o.frame->w == 1 && o.frame->h == 16384; }},
        {{"--colour-blind", "--level", "3"}, [](const Options& o) { return o.colourBlind && o.level == 3; }},
        {{"--check-levels", "/"}, [](const Options& o) { return o.checkLevels == "/" && !o.colourBlind; }},
        {{"--script", "9:close;2:click 10.5,-3; 2:back"},
         [](const Options& o) {
             // Steps come out ordered by frame, not as typed: 9:close is written first but ends up
             // last. The two steps of frame 2 keep their written order, click before back, and the
             // blank after a semicolon is accepted.
             return o.script.size() == 3 && o.script[0].frame == 2 &&
                    o.script[0].action == ScriptStep::Action::click && o.script[0].at == ge::Pt2{10.5f, -3} &&
                    o.script[1].action == ScriptStep::Action::back && o.script[2].frame == 9;
         }},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so that no value set by an earlier row can satisfy a later check.
        Options o;
        std::string error;
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        // A refused command line ends the whole test here, since the predicate would say nothing
        // useful about Options from a failed parse.
        ASSERT_TRUE(parse(c.args, o, error)) << shown << ": " << error;
        EXPECT_TRUE(c.check(o)) << shown;
    }
}

// A command line that must be refused. Two tests walk the same rows, one calling the parser
// in-process and one running the built program, so a new row is checked both ways.
struct BadCase {
    std::vector<std::string> args;
    const char* message;  // part of the explanation
};

// The shot lengths are chosen for what squaring does in float: 1e-30 squared is 1e-60 and 1e-25
// squared is 1e-50, both below the smallest float and so zero, while 1e30 squared is 1e60, above
// the largest and so infinite. In the second of those rows the first shot is fine, which shows
// that later shots are tested too.
const BadCase kBadOptions[] = {
    {{"--bogus"}, "unknown option \"--bogus\""},
    {{"--level", "0"}, "--level needs a level number from 1 to 300"},
    {{"--level", "301"}, "--level needs a level number from 1 to 300"},
    {{"--as-level", "x"}, "--as-level needs a level number"},
    {{"--level", "2", "--level-file", "a.csv"}, "--level and --level-file do not go together"},
    {{"--shots", "0,1"}, "--shots needs --level or --level-file"},
    {{"--level", "1", "--shots", "0,0"}, "--shots needs directions"},
    {{"--level", "1", "--shots", "1;2"}, "--shots needs directions"},
    // Lengths that underflow or overflow in float: no unit vector, the shot would never go.
    {{"--level", "1", "--shots", "1e-30,1e-30"}, "length is a normal positive number"},
    {{"--level", "1", "--shots", "0,1;1e30,1e30"}, "length is a normal positive number"},
    {{"--level", "1", "--shots", "-1e-25,0"}, "length is a normal positive number"},
    {{"--frames"}, "--frames needs a value"},
    {{"--frames", "ten"}, "--frames needs a whole number"},
    {{"--frames", "-1"}, "--frames needs a whole number"},
    {{"--frames", "5x"}, "--frames needs a whole number"},
    {{"--frames", "99999999999999999999999"}, "--frames needs a whole number"},
    {{"--seed", "1.5"}, "--seed needs a whole number"},
    {{"--at-frame", "2"}, "--at-frame needs --screenshot"},
    {{"--screenshot", "a.png", "--at-frame", "0"}, "--at-frame needs a whole number of 1 or more"},
    {{"--screenshot", "a.png", "--frames", "3"}, "--frames does not go with --screenshot"},
    {{"--screenshot", ""}, "--screenshot needs a file name"},
    {{"--assets", "/no/such/dir"}, "--assets needs an existing directory"},
    {{"--check-levels", "/no/such/dir"}, "--check-levels needs an existing directory"},
    {{"--check-levels", "/", "--headless"}, "--check-levels goes alone"},
    {{"--save", ""}, "--save needs a file name"},
    {{"--script", ""}, "--script needs at least one step"},
    {{"--script", "click 1,2"}, "needs FRAME:ACTION"},
    {{"--script", "0:back"}, "the frame must be a whole number of 1 or more"},
    {{"--script", "x:back"}, "the frame must be a whole number of 1 or more"},
    {{"--script", "3:jump"}, "unknown action \"jump\""},
    {{"--script", "3:click 1"}, "click needs a point X,Y"},
    {{"--script", "3:move 1,nan"}, "move needs a point X,Y"},
    {{"--script", "3:close now"}, "close takes nothing after it"},
    {{"--frame", "622"}, "--frame needs WxH"},
    {{"--frame", "0x1280"}, "--frame needs WxH"},
    {{"--frame", "622x-1"}, "--frame needs WxH"},
    {{"--frame", "622x1280x2"}, "--frame needs WxH"},
    {{"--frame", "16385x100"}, "--frame needs WxH"},
    {{"--frame", "x1280"}, "--frame needs WxH"},
    {{"--frame"}, "--frame needs a value"},
};

// Only a fragment of the explanation is compared, so the wording around it can change without
// touching the table.
TEST(DesktopOptions, BadOnesAreRefusedWithAReason) {
    for (const BadCase& c : kBadOptions) {
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(DesktopOptions, HelpListsEveryOption) {
    std::string help = usageText();
    for (const char* option :
         {"--headless", "--frames", "--seed", "--assets", "--save", "--screenshot", "--at-frame",
          "--script", "--smoke", "--frame", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// ---- the built program --------------------------------------------------------------------

struct ProgramRun {
    // Stays at -1 when the pipe cannot be opened or the shell does not exit normally. No expected
    // exit code is negative, so such a run fails the comparison.
    int code = -1;
    std::string output;  // stdout and stderr
};

// Makes one shell word of any text. An empty string becomes '', which keeps arguments such as the
// empty --save value from vanishing on the way to the program.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
        // added and the quoting opened again: it's becomes 'it'\''s'.
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    q += '\'';
    return q;
}

/// Runs the program without a display.
ProgramRun runProgram(const std::vector<std::string>& args) {
    // The variables are removed for the child process only. A desktop session around the tests
    // therefore cannot make a run open a window.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ";
    cmd += quoted(HEXBREW_PROGRAM);
    for (const std::string& a : args) {
        cmd += ' ';
        cmd += quoted(a);
    }
    // popen hands back standard output alone; without this the messages written to standard error
    // would be missing from the text the tests search.
    cmd += " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // A line longer than 511 characters arrives in several pieces, which the loop joins again.
    // Reading goes on to the end of the output before pclose, as a program with more to write than
    // the pipe holds would otherwise block or be cut off.
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    // pclose waits for the end and gives a wait status, not the exit code itself, so the code has
    // to be extracted with the macros below.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Exit code 2 is kept for a command line that is refused. Failures met later, such as an
// unreadable level file or a screenshot that cannot be written, end with 1 in the tests further
// down.
TEST(DesktopProgram, BadOptionsExitWithTwoAndSayWhy) {
    for (const BadCase& c : kBadOptions) {
        ProgramRun r = runProgram(c.args);
        EXPECT_EQ(r.code, 2) << c.message << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("usage: hexbrew"), std::string::npos) << "the usage follows the reason";
    }
}

TEST(DesktopProgram, HelpExitsWithZero) {
    ProgramRun r = runProgram({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.output.find("--screenshot FILE"), std::string::npos) << r.output;
}

// --headless is deliberately not passed: the fallback comes from runProgram having taken the
// display variables away.
TEST(DesktopProgram, WithoutADisplayItRunsHeadlessAndSaysSo) {
    testpics::TempDir dir("program");
    ProgramRun r = runProgram({"--frames", "30", "--seed", "5", "--save", dir.file("save.db")});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("no display found, running headless"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("headless run of 30 frames"), std::string::npos) << r.output;
}

TEST(DesktopProgram, AHeadlessScriptReachesTheSceneAndCanEndTheRun) {
    testpics::TempDir dir("program");
    // Two clicks give "taps: 2". The close at frame 12 ends the run before that frame is counted,
    // hence the 11 frames expected below.
    ProgramRun r = runProgram({"--smoke", "--headless", "--save", dir.file("save.db"), "--script", "5:click 311,100; 9:click 20,20; 12:close"});
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("headless run of 11 frames"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("label \"taps: 2\""), std::string::npos) << r.output;
}

TEST(DesktopProgram, AScreenshotShowsTheScriptedFrame) {
    testpics::TempDir dir("program");
    std::string shot = dir.file("frame.png");
    // The click falls on frame 2 and the picture is taken at frame 4, so the tap must already be
    // counted when the labels are printed.
    ProgramRun r = runProgram({"--smoke", "--screenshot", shot, "--at-frame", "4", "--seed", "1", "--save", dir.file("save.db"),
                 "--script", "2:click 311,100"});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("frame 4 written"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("label \"taps: 1\""), std::string::npos) << r.output;
    SDL_Surface* file = IMG_Load(shot.c_str());
    ASSERT_NE(file, nullptr) << IMG_GetError();
    // The file's own pixel layout may differ, for instance three bytes a pixel. Converting to a
    // fixed four-byte format is what makes the Uint32 cast below valid. The result is a new
    // surface, so the loaded one can be freed at once.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(file);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 622);
    EXPECT_EQ(s->h, 1280);
    // The smoke scene's backdrop in a corner.
    Uint8 red = 0, green = 0, blue = 0;
    // pitch is the length of a row in bytes, so dividing by 4 gives pixels. With rows of 622
    // pixels (2488 bytes) the index is 3 * 2488 / 4 + 3 = 1869, which is row 3, column 3.
    SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[3 * s->pitch / 4 + 3], s->format, &red, &green, &blue);
    EXPECT_EQ(red, 40);
    EXPECT_EQ(green, 24);
    EXPECT_EQ(blue, 64);
    SDL_FreeSurface(s);
}

TEST(DesktopProgram, TheGameOpensOnTheTitleScreenWithItsStartButton) {
    testpics::TempDir dir("program");
    std::string shot = dir.file("title.png");
    ProgramRun r = runProgram({"--screenshot", shot, "--at-frame", "240", "--seed", "1", "--save", dir.file("save.db")});
    ASSERT_EQ(r.code, 0) << r.output;
    SDL_Surface* file = IMG_Load(shot.c_str());
    ASSERT_NE(file, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(file);
    ASSERT_NE(s, nullptr);
    // Once loaded, the green start button stands at design (311, 300): pixel row 980.
    Uint8 red = 0, green = 0, blue = 0;
    // Design heights count from the bottom and picture rows from the top: 1280 - 300 = 980. Column
    // 200 is 111 pixels left of the button's centre.
    SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[980 * s->pitch / 4 + 200], s->format, &red, &green, &blue);
    EXPECT_GT(green, 150);
    // The test asks for a clear lead of green instead of an exact colour, leaving room for
    // shading. The sum is computed as int, so a red of 230 gives 270 and does not wrap round.
    EXPECT_GT(green, red + 40);
    EXPECT_GT(green, blue + 40);
    SDL_FreeSurface(s);
}

TEST(DesktopProgram, AScriptedRunPrintsTheTextsOfTheLayouts) {
    // From the title to the map: the map's layout shows the hearts as "FULL" (a text
    // widget) and the gold as digits.
    testpics::TempDir dir("program");
    // The click lands on the start button's centre, and the 200 frames up to the close leave time
    // for the map to appear.
    ProgramRun r = runProgram({"--headless", "--seed", "2", "--save", dir.file("save.db"),
                               "--script", "300:click 311,300; 500:close"});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("label \"FULL\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("label \"0\""), std::string::npos) << r.output;
}

TEST(DesktopProgram, AScreenshotHasTheFrameSizeAsked) {
    testpics::TempDir dir("program");
    // The rounds share one picture file and one save. As the three sizes differ, a picture left by
    // the previous round could not pass the size check.
    for (const char* size : {"576x1280", "960x1280", "1280x720"}) {
        SCOPED_TRACE(size);
        std::string shot = dir.file("frame.png");
        ProgramRun r = runProgram({"--level", "1", "--screenshot", shot, "--at-frame", "30",
                                   "--seed", "1", "--save", dir.file("save.db"), "--frame", size});
        ASSERT_EQ(r.code, 0) << r.output;
        std::string want = std::string(size);
        // The program reports the size with blanks around the x, so "576x1280" is looked for as
        // "(576 x 1280)".
        want.replace(want.find('x'), 1, " x ");
        EXPECT_NE(r.output.find("(" + want + ")"), std::string::npos) << r.output;
        SDL_Surface* file = IMG_Load(shot.c_str());
        ASSERT_NE(file, nullptr) << IMG_GetError();
        EXPECT_EQ(std::to_string(file->w) + "x" + std::to_string(file->h), std::string(size));
        SDL_FreeSurface(file);
    }
}

TEST(DesktopProgram, ALevelStartsDirectlyAndTakesItsScriptedShots) {
    testpics::TempDir dir("program");
    // Shots are numbered from 1, so finding the third direction, (-1, 1), under "shot 3" shows
    // that the list was worked through to its end within the 900 frames.
    ProgramRun r = runProgram({"--headless", "--level", "1", "--seed", "3", "--frames", "900", "--save", dir.file("save.db"),
                               "--shots", "0,1;1,1;-1,1"});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("shot 3 aimed (-1, 1)"), std::string::npos) << r.output;
    // The option itself is well formed, so this gets past parsing and fails only when the file is
    // opened: code 1, not 2.
    ProgramRun missing = runProgram({"--headless", "--level-file", dir.file("none.csv"), "--save", dir.file("save.db")});
    EXPECT_EQ(missing.code, 1) << missing.output;
    EXPECT_NE(missing.output.find("cannot read the level file"), std::string::npos) << missing.output;
}

TEST(DesktopProgram, AScreenshotThatCannotBeWrittenFailsWithOne) {
    testpics::TempDir dir("program");
    ProgramRun r = runProgram({"--screenshot", dir.file("no/such/dir/frame.png"), "--save", dir.file("save.db")});
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("no screenshot"), std::string::npos) << r.output;
}

}  // namespace
