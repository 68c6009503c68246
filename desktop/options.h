#pragma once
// Command-line options of the desktop program (documented in docs/command-line.md).

#include <optional>
#include <string>
#include <vector>

#include "host_answers.h"
#include "script.h"

struct Options {
    bool help = false;
    bool headless = false;
    bool smoke = false;  // the engine's smoke scene instead of the game
    long frames = -1;  // -1: until the game ends (headless demo: a fixed default)
    std::optional<long> seed;
    std::string assets;
    std::string save;
    std::string screenshot;
    long atFrame = -1;  // -1: the first frame (when a screenshot is asked for)
    std::vector<ScriptStep> script;
    long level = -1;          // --level N: start this level directly (1..300)
    std::string levelFile;    // --level-file PATH: play this level file ...
    long asLevel = 1;         // ... as this level number
    std::vector<std::pair<float, float>> shots;  // --shots: aim directions, in order
    int magic = 0;            // --magic: 0 none, 1 oracle, 2 fire rain, 3 aim (direct starts)
    bool addTen = false;      // --items five: five extra bubbles
    bool lava = false;        // --items lava
    bool butterfly = false;   // --items butterfly
    bool bot = false;         // --bot: the bot plays the level to its result
    bool botRevive = false;   // --bot-revive: the bot accepts the first revive offer of a level
    std::string trace;        // --trace FILE: the level's trace, as JSON Lines
    long levels = -1;         // --levels N: the bot's loop stops after N levels (-1: never)
    std::optional<long> simClock;  // --sim-clock START: the device clock follows the frames
    std::optional<ge::Extent> frame;  // --frame WxH: the device screen in pixels (622 x 1280)
    std::string checkLevels;  // --check-levels DIR: check the level files of DIR and exit
    bool colourBlind = false;  // --colour-blind: the colour symbols on, for this run
    HostAnswers hostAnswers = HostAnswers::succeed;  // --host-answers: the stand-in host's answers
};

/// Parses "WxH" (whole numbers of pixels, 1 to 16384 each). False on anything else.
bool parseFrameSize(const std::string& text, ge::Extent& out);

/// Length of the aim direction (dx, dy) in float, as the shot driver computes it to make
/// the unit vector: only a normal positive length gives a direction that can fire.
float aimLength(float dx, float dy);

/// Parses "dx,dy;dx,dy;..." (each a direction whose aimLength is a normal positive
/// number). False with a message on error.
bool parseShots(const std::string& text, std::vector<std::pair<float, float>>& out, std::string& error);

/// Parses "five,lava,butterfly" (any of them, in any order) into the item flags of `o`.
/// False with a message on error.
bool parseItems(const std::string& text, Options& o, std::string& error);

/// Parses argv. On failure returns false with a message in `error` (exit code 2).
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
/// The text printed by --help.
const char* usageText();
