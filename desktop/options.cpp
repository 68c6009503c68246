/*
 * Turns the command line into an Options value in two stages: a loop reads the arguments from left
 * to right and checks each value as it stores it, then a row of tests refuses combinations that
 * the run could not honour. The parsing helpers return false on bad text, and those that take an
 * error string also put the message there. The first problem ends the parse with Options partly
 * filled; main then prints the message with the usage text and exits with status 2 before it uses
 * the options. The caller passes a fresh Options, because the later tests tell "not given" from
 * its starting values, such as a negative level or an empty path.
 */
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <filesystem>

namespace {
// Accepts a decimal number only when it takes up the text to its end, and leaves `out` untouched
// on failure. There is a lower bound but no upper one, so callers with a maximum test it
// themselves. Leading blanks and a sign pass, as strtol allows them: " 12" gives 12, "12a" is
// refused.
bool parseLong(const char* text, long min, long& out) {
    // Empty text needs its own test: strtol would return 0 with `end` on the terminating zero, and
    // the checks below would take that for a valid 0.
    if (!text || !*text) return false;
    // strtol sets errno when the number does not fit a long but does not clear it on success, so a
    // value left from an earlier call would fail a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < min) return false;
    out = v;
    return true;
}
}  // namespace

// Splits at the first 'x': "622x1280" gives 622 and 1280. In "622x1280x3" the second part is
// "1280x3", which parseLong refuses at its 'x'. Both sides must lie in 1 to 16384, and `out` is
// written only on success.
bool parseFrameSize(const std::string& text, ge::Extent& out) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    const std::string ws = text.substr(0, x), hs = text.substr(x + 1);
    if (!parseLong(ws.c_str(), 1, w) || !parseLong(hs.c_str(), 1, h) || w > 16384 || h > 16384)
        return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// One string literal, so the pointer stays valid for the whole run and nobody frees it. The text
// is kept by hand: an option, limit or default changed in parseOptions has to be changed here as
// well. main sends it to standard output for --help and to standard error after a bad option.
const char* usageText() {
    return "usage: hexbrew [options]\n"
           "  --headless          run without a window on the fixed 1/60 s clock, as fast as "
           "possible\n"
           "  --frames N          stop after N frames\n"
           "  --seed S            seed the random generator (default: the time)\n"
           "  --assets DIR        asset root (default: the pack next to the build)\n"
           "  --save FILE         saved-state file (default: the per-user store)\n"
           "  --screenshot FILE   write a PNG of frame --at-frame (software renderer)\n"
           "  --at-frame N        the frame the screenshot shows (default: 1)\n"
           "  --script STEPS      scripted input, e.g. \"30:click 311,100; 90:back; 120:close\"\n"
           "                      (actions: click X,Y  down X,Y  move X,Y  up X,Y  back  close;\n"
           "                      X,Y in design units, y up; see docs/command-line.md)\n"
           "  --smoke             show the engine's smoke scene instead of the game\n"
           "  --level N           start level N (1..300) directly, as its start dialog would\n"
           "  --level-file PATH   start the level in this level file ...\n"
           "  --as-level K        ... playing it as level number K (default 1)\n"
           "  --magic NAME        with --level or --level-file: start with the magic oracle,\n"
           "                      rain (fire rain) or aim (default none)\n"
           "  --items LIST        with --level or --level-file: start with the pre-level items\n"
           "                      of LIST, \"five,lava,butterfly\" or some of them\n"
           "  --shots LIST        headless: aim shot after shot along \"dx,dy;dx,dy;...\" as soon\n"
           "                      as the level accepts a shot (needs --level or --level-file)\n"
           "  --bot               headless: the bot plays the level to its result and prints\n"
           "                      \"level N won|lost score S stars K shots F\"; without --level\n"
           "                      it plays the whole loop from the title: map, start dialog,\n"
           "                      level, result screen, next level, one such line per level\n"
           "  --bot-revive        with --bot: accept the first revive offer of each level (a\n"
           "                      second loss is declined); without it every offer is declined\n"
           "  --levels N          with --bot and no --level: stop after N levels (default: never)\n"
           "  --sim-clock START   the device clock (hearts, timers, days) starts at START seconds\n"
           "                      since the epoch and follows the frames instead of real time\n"
           "  --trace FILE        write the level's start, shots and result to FILE as JSON\n"
           "                      Lines (docs/trace.md; needs --level or --level-file)\n"
           "  --frame WxH         the device screen in pixels (default 622x1280); the window\n"
           "                      opens at 0.6 of it, screenshots are this size\n"
           "  --colour-blind      a symbol on every bubble colour (the settings switch), for this run\n"
           "  --check-levels DIR  check the level files of DIR and the level index beside them,\n"
           "                      print every problem as FILE:LINE: message, and exit\n"
           "                      (status 1 when an error was found)\n"
           "  --host-answers HOW  how the stand-in host answers purchases, videos and shares:\n"
           "                      succeed (default), fail, cancel or never\n"
           "  --help              show this text\n"
           "A frame is one 1/60 s tick of the game. Exit status: 0 done, 1 failed, 2 bad "
           "options.\n";
}

// When an option is repeated, the later value replaces the earlier one. Combinations are tested
// only after the loop, so the order of the options does not matter: "--shots 0,1 --level 5" is as
// good as the reverse.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    int others = 0;  // options other than --check-levels and --help
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Only option names reach this line, since value() moves `i` past the values.
        // "--check-levels DIR --help" therefore leaves the count at 0, and "--check-levels DIR
        // --frames 5" makes it 1.
        if (a != "--check-levels" && a != "--help" && a != "-h") ++others;
        // Takes the next argument and advances the loop's own `i`, so the value is not read again
        // as an option. It is taken whatever it looks like: in "--seed --bot" the text "--bot"
        // becomes the seed's value and is then refused as a number.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long n = 0;
        // Sets a flag and reads on, so a bad option after --help still fails the parse; main looks
        // at the flag only once parsing has succeeded.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--smoke") {
            o.smoke = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // 0 is a real limit (no tick is run). runHeadless takes a negative count as "not
            // given" and picks its own default, which is why negatives are refused here.
            if (!parseLong(v, 0, n)) {
                error = std::string("--frames needs a whole number of 0 or more, not \"") + v + "\"";
                return false;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // LONG_MIN as the lower bound lets negative seeds through; only a number that does not
            // fit a long is refused. main tests whether a seed is present, not its value, so a
            // seed of 0 counts as given.
            if (!parseLong(v, LONG_MIN, n)) {
                error = std::string("--seed needs a whole number, not \"") + v + "\"";
                return false;
            }
            o.seed = n;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            std::error_code ec;
            // The overload with an error code reports a path that cannot be examined as false
            // instead of throwing, so it ends in the message below.
            if (!*v || !std::filesystem::is_directory(v, ec)) {
                error = std::string("--assets needs an existing directory, not \"") + v + "\"";
                return false;
            }
            o.assets = v;
        } else if (a == "--save") {
            if (!value(v)) return false;
            if (!*v) {
                error = "--save needs a file name";
                return false;
            }
            o.save = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            if (!*v) {
                error = "--screenshot needs a file name";
                return false;
            }
            o.screenshot = v;
        } else if (a == "--at-frame") {
            if (!value(v)) return false;
            if (!parseLong(v, 1, n)) {
                error = std::string("--at-frame needs a whole number of 1 or more, not \"") + v + "\"";
                return false;
            }
            o.atFrame = n;
        } else if (a == "--level") {
            if (!value(v)) return false;
            if (!parseLong(v, 1, n) || n > 300) {
                error = std::string("--level needs a level number from 1 to 300, not \"") + v + "\"";
                return false;
            }
            o.level = n;
        } else if (a == "--level-file") {
            if (!value(v)) return false;
            o.levelFile = v;
        } else if (a == "--as-level") {
            if (!value(v)) return false;
            if (!parseLong(v, 1, n) || n > 300) {
                error = std::string("--as-level needs a level number from 1 to 300, not \"") + v + "\"";
                return false;
            }
            o.asLevel = n;
        } else if (a == "--magic") {
            if (!value(v)) return false;
            const std::string m = v;
            // "none" stores 0, which the level test after the loop does not count as magic, so
            // "--magic none" is accepted without a level.
            if (m == "none") {
                o.magic = 0;
            } else if (m == "oracle") {
                o.magic = 1;
            } else if (m == "rain") {
                o.magic = 2;
            } else if (m == "aim") {
                o.magic = 3;
            } else {
                error = "--magic needs oracle, rain, aim or none, not \"" + m + "\"";
                return false;
            }
        } else if (a == "--items") {
            if (!value(v)) return false;
            if (!parseItems(v, o, error)) return false;
        } else if (a == "--shots") {
            if (!value(v)) return false;
            if (!parseShots(v, o.shots, error)) return false;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--bot-revive") {
            o.botRevive = true;
        } else if (a == "--levels") {
            if (!value(v)) return false;
            if (!parseLong(v, 1, n)) {
                error = std::string("--levels needs a whole number of 1 or more, not \"") + v + "\"";
                return false;
            }
            o.levels = n;
        } else if (a == "--sim-clock") {
            if (!value(v)) return false;
            // A start of 0 is valid and differs from leaving the option out, because main and
            // startScene ask whether simClock holds a value.
            if (!parseLong(v, 0, n)) {
                error = std::string("--sim-clock needs a start time in whole seconds since the epoch "
                                    "(0 or more), not \"") + v + "\"";
                return false;
            }
            o.simClock = n;
        } else if (a == "--trace") {
            if (!value(v)) return false;
            if (!*v) {
                error = "--trace needs a file name";
                return false;
            }
            o.trace = v;
        } else if (a == "--host-answers") {
            if (!value(v)) return false;
            if (!parseHostAnswers(v, o.hostAnswers)) {
                error = std::string("--host-answers needs succeed, fail, cancel or never, not \"") + v + "\"";
                return false;
            }
        } else if (a == "--script") {
            if (!value(v)) return false;
            if (!parseScript(v, o.script, error)) return false;
        } else if (a == "--frame") {
            if (!value(v)) return false;
            ge::Extent size;
            if (!parseFrameSize(v, size)) {
                error = std::string("--frame needs WxH, whole pixels from 1 to 16384, not \"") + v +
                        "\"";
                return false;
            }
            o.frame = size;
        } else if (a == "--check-levels") {
            if (!value(v)) return false;
            std::error_code ec;
            if (!*v || !std::filesystem::is_directory(v, ec)) {
                error = std::string("--check-levels needs an existing directory, not \"") + v + "\"";
                return false;
            }
            o.checkLevels = v;
        } else if (a == "--colour-blind") {
            o.colourBlind = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // --help may stand beside --check-levels, and main then answers the help first.
    if (!o.checkLevels.empty() && others > 0) {
        error = "--check-levels goes alone (it checks the files and exits)";
        return false;
    }
    if (o.level > 0 && !o.levelFile.empty()) {
        error = "--level and --level-file do not go together";
        return false;
    }
    if (!o.shots.empty() && o.level < 0 && o.levelFile.empty()) {
        error = "--shots needs --level or --level-file";
        return false;
    }
    if ((o.magic > 0 || o.addTen || o.lava || o.butterfly) && o.level < 0 && o.levelFile.empty()) {
        error = "--magic and --items need --level or --level-file";
        return false;
    }
    // startScene builds the loop driver, which gets this number, only for a bot run without a
    // level or level file. In other runs the limit would have no effect.
    if (o.levels > 0 && (!o.bot || o.level > 0 || !o.levelFile.empty())) {
        error = "--levels needs --bot without --level or --level-file (the bot's whole loop)";
        return false;
    }
    // With both set, runTicks would call the shot driver and the level watch before the same tick.
    if (o.bot && !o.shots.empty()) {
        error = "--bot and --shots do not go together";
        return false;
    }
    if (o.botRevive && !o.bot) {
        error = "--bot-revive needs --bot";
        return false;
    }
    // runScreenshot ends at its frame and does not print the bot's result line.
    if (o.bot && !o.screenshot.empty()) {
        error = "--bot does not go with --screenshot";
        return false;
    }
    // Without a level, startScene returns before it creates the LevelWatch that opens the trace,
    // so no file would be written.
    if (!o.trace.empty() && o.level < 0 && o.levelFile.empty()) {
        error = "--trace needs --level or --level-file";
        return false;
    }
    // The frame number is read only by runScreenshot.
    if (o.atFrame > 0 && o.screenshot.empty()) {
        error = "--at-frame needs --screenshot";
        return false;
    }
    // runScreenshot takes its tick count from atFrame and does not look at `frames`.
    if (!o.screenshot.empty() && o.frames >= 0) {
        error = "--frames does not go with --screenshot (the run ends at --at-frame)";
        return false;
    }
    return true;
}

// The squares are taken in float, which limits the range: 3,4 gives 5, but 1e20,0 squares to 1e40,
// beyond float, and gives infinity, and 1e-30,0 squares to 0. parseShots uses this result to
// refuse such directions.
float aimLength(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// Names must match exactly, blanks included: "five, lava" fails on " lava". The three flags are
// cleared first, so a second --items replaces the first instead of adding to it.
bool parseItems(const std::string& text, Options& o, std::string& error) {
    o.addTen = o.lava = o.butterfly = false;
    std::size_t start = 0;
    // `<=` gives an empty last item its own pass: in "five," the start moves to 5, the text's
    // size, and the empty item there is refused.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        if (item == "five") {
            o.addTen = true;
        } else if (item == "lava") {
            o.lava = true;
        } else if (item == "butterfly") {
            o.butterfly = true;
        } else if (!(item.empty() && text.empty())) {
            error = "--items needs five, lava and butterfly separated by commas, not \"" + item + "\"";
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Reads the directions in order and stores them as written, without scaling them to unit length.
// Blank items are skipped, so "0,1;;1,1;" gives two shots. On failure `out` may already hold the
// directions before the bad one.
bool parseShots(const std::string& text, std::vector<std::pair<float, float>>& out, std::string& error) {
    out.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        // Moved on before the blank test, so that `continue` goes to the next item and does not
        // read this one again.
        start = end + 1;
        if (item.find_first_not_of(" \t") == std::string::npos) {
            if (end == text.size()) break;
            continue;
        }
        char* rest = nullptr;
        errno = 0;
        float dx = std::strtof(item.c_str(), &rest);
        // The comma must follow the first number directly: "1 ,2" is refused, while "1, 2" passes
        // because strtof skips blanks before a number.
        bool ok = errno == 0 && rest && *rest == ',';
        float dy = 0;
        if (ok) {
            char* tail = nullptr;
            dy = std::strtof(rest + 1, &tail);
            while (tail && (*tail == ' ' || *tail == '\t')) ++tail;
            // strtof also reads "inf" and "nan", hence the finite tests. Blanks after the second
            // number were skipped above; other trailing text is refused.
            ok = errno == 0 && tail && *tail == '\0' && std::isfinite(dx) && std::isfinite(dy) &&
                 (dx != 0 || dy != 0);
        }
        if (!ok) {
            error = "--shots needs directions \"dx,dy;dx,dy;...\" (not both 0), not \"" + item + "\"";
            return false;
        }
        // Tiny or huge components square to 0 or infinity in float: such an aim has no
        // unit vector and would never fire.
        if (float len = aimLength(dx, dy); !std::isnormal(len)) {
            error = "--shots needs directions whose length is a normal positive number, not \"" + item +
                    "\"";
            return false;
        }
        out.emplace_back(dx, dy);
        if (end == text.size()) break;
    }
    // Text of blanks and semicolons alone ends here. A successful parse thus leaves at least one
    // shot, and parseOptions can take an empty list to mean that --shots was not given.
    if (out.empty()) {
        error = "--shots needs at least one direction";
        return false;
    }
    return true;
}
