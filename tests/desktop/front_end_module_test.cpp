// The program's SDL front end lives in the module hexbrew-sdl.so beside it: headless runs
// load none of SDL's libraries, windows and screenshots load them through the module, and
// a program without its module says so when it needs it and plays headless without it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "front_end_loader.h"
#include "test_pictures.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int code = -1;
    std::string output;  // stdout and stderr
};

std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// Runs `command` (already quoted) through the shell, its standard error with its output.
ProgramRun shell(const std::string& command) {
    ProgramRun r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

/// Runs `program` with `args`; `env` goes before it (as `NAME=VALUE ...`).
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& env = "") {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY ";
    cmd += env;
    cmd += ' ';
    cmd += quoted(program);
    for (const std::string& a : args) {
        cmd += ' ';
        cmd += quoted(a);
    }
    return shell(cmd);
}

/// The shared libraries the dynamic loader opened during a run, by the names it was asked
/// for (LD_DEBUG=files lists each, dlopen included).
std::set<std::string> librariesOpened(const std::string& output) {
    std::set<std::string> out;
    static const std::regex file(R"(file=(\S+) +\[)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), file); it != std::sregex_iterator(); ++it)
        out.insert(fs::path((*it)[1].str()).filename().string());
    return out;
}

/// The libraries `ldd` resolves for a file (its whole closure), by file name.
std::set<std::string> closureOf(const std::string& file) {
    std::set<std::string> out;
    const ProgramRun r = shell("ldd " + quoted(file));
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name;
        if (words >> name) out.insert(fs::path(name).filename().string());
    }
    return out;
}

std::string moduleBesideProgram() { return (fs::path(HEXBREW_PROGRAM).parent_path() / kFrontEndModule).string(); }

/// The libraries only the module brings: SDL's, and everything below them that the
/// program itself does not need.
std::set<std::string> sdlOnlyLibraries() {
    const std::set<std::string> program = closureOf(HEXBREW_PROGRAM);
    std::set<std::string> out;
    for (const std::string& lib : closureOf(moduleBesideProgram()))
        if (!program.count(lib)) out.insert(lib);
    return out;
}

TEST(FrontEndModule, HeadlessRunsLoadNoneOfSdlsLibraries) {
    ASSERT_TRUE(fs::exists(moduleBesideProgram())) << moduleBesideProgram();
    const std::set<std::string> sdl = sdlOnlyLibraries();
    for (const char* lib : {"libSDL2-2.0.so.0", "libSDL2_image-2.0.so.0", "libSDL2_mixer-2.0.so.0", "libSDL2_ttf-2.0.so.0"})
        EXPECT_TRUE(sdl.count(lib)) << lib << " is not among the module's own libraries";

    testpics::TempDir dir("front-end");
    const std::vector<std::vector<std::string>> headless = {
        {"--headless", "--bot", "--level", "1", "--seed", "1", "--save", dir.file("bot.db")},
        {"--headless", "--frames", "20", "--seed", "1", "--save", dir.file("title.db")},
        {"--check-levels", HEXBREW_ASSET_DIR "/LevelData"},
        {"--frames", "20", "--seed", "1", "--save", dir.file("nodisplay.db")},  // no display: headless
    };
    for (const auto& args : headless) {
        std::string shown;
        for (const std::string& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        const ProgramRun r = runProgram(HEXBREW_PROGRAM, args, "LD_DEBUG=files");
        EXPECT_LE(r.code, 1) << r.output.substr(0, 4000);
        const std::set<std::string> opened = librariesOpened(r.output);
        EXPECT_TRUE(opened.count("libc.so.6")) << "the loader's list was not read";
        for (const std::string& lib : opened) EXPECT_FALSE(sdl.count(lib)) << lib << " was loaded";
        EXPECT_FALSE(opened.count(kFrontEndModule));
    }

    // A screenshot loads the module, and SDL with it.
    const ProgramRun shot = runProgram(HEXBREW_PROGRAM, {"--smoke", "--screenshot", dir.file("s.png"), "--save", dir.file("shot.db")},
                                "LD_DEBUG=files");
    ASSERT_EQ(shot.code, 0) << shot.output.substr(0, 4000);
    const std::set<std::string> opened = librariesOpened(shot.output);
    EXPECT_TRUE(opened.count(kFrontEndModule));
    EXPECT_TRUE(opened.count("libSDL2-2.0.so.0"));
}

TEST(FrontEndModule, WithoutItWindowsAndScreenshotsFailWithOneMessageAndHeadlessRunsPlay) {
    testpics::TempDir dir("front-end");
    // The program alone in a folder of its own: no module beside it.
    const std::string program = dir.file("hexbrew");
    fs::copy_file(HEXBREW_PROGRAM, program);
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);

    const std::string missing = "the window and screenshot module " + dir.file(kFrontEndModule) + " is missing";
    struct Case {
        std::vector<std::string> args;
        std::string env;
    };
    const Case cases[] = {
        {{"--screenshot", dir.file("s.png"), "--save", dir.file("a.db")}, ""},
        {{"--level", "1", "--screenshot", dir.file("s.png"), "--save", dir.file("b.db")}, ""},
        // A display to open a window on: the module is looked for before anything is opened.
        {{"--smoke", "--save", dir.file("c.db")}, "DISPLAY=:77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ProgramRun r = runProgram(program, c.args, c.env);
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find(missing), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find(missing), r.output.rfind(missing)) << "said once: " << r.output;
        EXPECT_FALSE(fs::exists(dir.file("s.png")));
    }

    const ProgramRun bot = runProgram(program, {"--headless", "--bot", "--level", "1", "--seed", "1", "--save", dir.file("d.db")});
    EXPECT_EQ(bot.code, 0) << bot.output;
    EXPECT_NE(bot.output.find("level 1 won"), std::string::npos) << bot.output;
    EXPECT_EQ(bot.output.find("module"), std::string::npos) << bot.output;
}

TEST(FrontEndModule, AModuleThatIsNotOneSaysWhyItDoesNotLoad) {
    testpics::TempDir dir("front-end");
    const std::string program = dir.file("hexbrew");
    fs::copy_file(HEXBREW_PROGRAM, program);
    fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
    {
        std::ofstream junk(dir.file(kFrontEndModule));
        junk << "not a shared object\n";
    }
    const ProgramRun r = runProgram(program, {"--screenshot", dir.file("s.png"), "--save", dir.file("a.db")});
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("hexbrew-sdl.so does not load"), std::string::npos) << r.output;
}

}  // namespace
