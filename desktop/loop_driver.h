#pragma once
// The bot's whole loop (--bot without --level): from the title through the map and the
// level-start dialog into the level, where the bot plays, then out of the result screen
// back to the map and on to the next level, as a player would tap through it.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "level_start.h"

namespace ge {
class Element;
class Widget;
}  // namespace ge

class LoopDriver {
public:
    /// What the driver sees on the running stage.
  enum class Screen { none, curtain, title, map, dialog, level, win, lose, revive, window };

    struct Config {
        long levels = -1;      ///< stop after this many levels (-1: until stopped)
        bool waitForHearts = false;  ///< out of hearts: wait for the refill (simulated clock)
        std::optional<long> seed;    ///< given to each level, as --seed does
        std::FILE* out = stdout;     ///< where the level lines go (null: nowhere)
        bool botRevive = false;      ///< the bot accepts the first revive offer of a level
    };
    /// Frames without any change after which the run counts as stuck.
    static constexpr long kStuckFrames = 20000;
    /// Frames between two taps of the same kind, so a screen can answer the first.
    static constexpr long kTapInterval = 60;

    explicit LoopDriver(Config config);
    ~LoopDriver();
    LoopDriver(const LoopDriver&) = delete;
    LoopDriver& operator=(const LoopDriver&) = delete;

    /// Call before each tick: looks at the running stage and taps what a player would.
    void beforeTick();

    /// The run is over: the levels asked for are played and the map is back, or it
    /// failed (see failed()).
    bool finished() const { return finished_ || failed_; }
    bool failed() const { return failed_; }
    /// Why the run failed (empty when it did not).
    const std::string& failure() const { return failure_; }
    /// Levels that reached a result.
    long levelsPlayed() const { return played_; }
    /// Levels of those that were won.
    long levelsWon() const { return won_; }
    /// The line of the last level played ("level N won|lost score S stars K shots F").
    const std::string& lastLine() const { return lastLine_; }
    Screen screen() const { return screen_; }
    static const char* screenName(Screen s);

private:
    Screen look(ge::Element*& target) const;
    void act(Screen s, ge::Element* target);
    void onMap(ge::Element* map);
    void onDialog(ge::Element* dialog);
    void onLevel(ge::Element* level, bool covered);
    bool heartsReady();
    // loop_windows.cpp: the windows over the map and the level (sign-in, online
    // rewards, hearts, gifts, the school) and the hearts bought with gold.
    static ge::Element* windowOver(const ge::Element* screen);
    /// True when `a` is drawn in front of `b`, two children of one screen.
    static bool drawnOver(const ge::Element* a, const ge::Element* b);
    void onWindow(ge::Element* window);
    bool canBuyHeart() const;
    bool tapOnlineReward(ge::Element* map);
    bool tapReady();
    void tap(const ge::Widget* w);
    void fail(const std::string& why);

    Config config_;
    Screen screen_ = Screen::none;
    long frame_ = 0;
    long lastChange_ = 0;
    long lastTap_ = -kTapInterval;
    bool lastAccepts_ = false;
    long played_ = 0;
    long won_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    bool waitingForHearts_ = false;
    bool buyingHearts_ = false;  // out of hearts with the gold for some: buy, do not wait
    long heartWaitStart_ = 0;
    std::string failure_;
    std::string lastLine_;
    int level_ = 0;                 // the level being played
    std::uint64_t watched_ = 0;     // its screen's serial (addresses get reused)
    bool reported_ = false;
    // The watch of the level being played, and of the one before: a level screen may
    // still tell its observers about its end while it goes away.
    std::unique_ptr<LevelWatch> watch_;
    std::unique_ptr<LevelWatch> previous_;
};
