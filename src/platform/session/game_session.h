#pragma once
// GameSession: the whole game as a host app runs it, with no window of its own. The host
// makes one with the size of its view, the asset folders and the save file, then steps
// it frame by frame, hands it touches, the back key and the app's background and
// foreground, and fetches each frame's pixels to put on its view. The shared library's
// com.hexbrew.GameView natives are a thin layer over it.
//
// Threads. step(), frame() and the destructor run on the game's main thread: all game
// logic, and every call to the host, happens inside step(). The input calls (touch,
// back, background, foreground) may come from any thread; they are queued and take
// effect at the start of the next step(), in the order they came. The host's answers
// go through platform/host_callbacks.h, which queues them likewise. One session at a
// time per process (the engine's state is process-wide).

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

class PlatformHost;
namespace ge {
class RasterCanvas;
}

struct SessionConfig {
    int width = 720;   // the host's view, in pixels
    int height = 1280;
    /// Asset folders searched in order (the committed pack, then the generated one).
    std::vector<std::string> assetRoots;
    /// The saved-state file ("" keeps everything in memory).
    std::string savePath;
    /// Seed of the game's random numbers (none: the time).
    std::optional<long> seed;
    /// Where the host calls go (not owned; must outlive the session). Null: every call is
    /// taken and nothing answers.
    PlatformHost* host = nullptr;
};

enum class TouchAction { down = 0, move = 1, up = 2, cancel = 3 };

class GameSession {
public:
    /// Starts the game on its title screen. Null, with the reason in `error`, for a bad
    /// size, a missing asset folder, folders without the assets the game cannot run
    /// without, or while another session runs.
    static std::unique_ptr<GameSession> start(const SessionConfig& config, std::string& error);
    /// Ends the game as an app does when it is closed: the progress is saved.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// One 1/60 s tick. False (nothing run) while the app is in the background or after
    /// the game ended (the player quit).
    bool step();
    /// A touch at (x, y) in view pixels (origin top-left, y down), finger `id`.
    void touch(TouchAction action, int id, float x, float y);
    /// The back key.
    void back();
    void enterBackground();
    void enterForeground();

    /// Draws the running screen and copies it into `out` (width * height words, rows top
    /// to bottom, 0xAARRGGBB, opaque). False when `count` is too small.
    bool frame(std::uint32_t* out, std::size_t count);
    /// Writes the running screen as a PNG; false with the reason in `error`.
    bool saveFrame(const std::string& path, std::string& error);

    /// The centre, in view pixels, of the front-most element named `path` that is on the
    /// screen (visible, with every parent, its centre inside the view); none when there is
    /// no such element. "a/b" names an element "b" inside one named "a", at any depth.
    std::optional<ge::Pt2> find(const std::string& path) const;
    /// The text of every label on the screen inside the front-most element of the path
    /// `within` (as find() names it; "" for the whole screen), in drawing order.
    std::vector<std::string> labels(const std::string& within = "") const;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Ticks run so far.
    long ticks() const { return ticks_; }
    /// The game asked to end (the exit dialog's quit button).
    bool ended() const;

private:
    GameSession() = default;
    void applyInput();

    struct Input {
        enum Kind { touch, back, background, foreground } kind = touch;
        TouchAction action = TouchAction::down;
        int id = 0;
        float x = 0, y = 0;
    };

    int width_ = 0, height_ = 0;
    long ticks_ = 0;
    bool background_ = false;
    std::unique_ptr<ge::RasterCanvas> canvas_;
    mutable std::mutex inboxMutex_;
    std::vector<Input> inbox_;
};
