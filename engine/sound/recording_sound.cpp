/*
 * Holds the one player shared by the whole program, and implements a player that makes no sound.
 * Its playback calls append an entry to a log and, where needed, update a small model of the music
 * and the looping effects. Tests then query the log and the model.
 */
#include "engine/sound/recording_sound.h"

#include "engine/sound/silent_sound.h"

namespace ge {

namespace {
// A function-local static is built on first use, so the slot is ready even when called during
// another file's static initialisation.
std::unique_ptr<SoundPort>& port() {
    static std::unique_ptr<SoundPort> p;
    return p;
}
}  // namespace

SoundPort& SoundPort::get() {
    if (!port()) port() = std::make_unique<SilentSound>();
    return *port();
}

// Destroys the previous player, so references obtained earlier from get() dangle. Installing null
// makes the next get() create a SilentSound.
void SoundPort::install(std::unique_ptr<SoundPort> p) { port() = std::move(p); }

void RecordingSound::playMusic(const std::string& path, bool loop) {
    calls_.push_back({"playMusic", path, loop, 0});
    musicPath_ = path;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void RecordingSound::pauseMusic() {
    calls_.push_back({"pauseMusic", {}, false, 0});
    // Pausing counts only while music plays, so a pause after stopMusic() leaves nothing for
    // resumeMusic() to restart.
    if (musicPlaying_) {
        musicPlaying_ = false;
        musicPaused_ = true;
    }
}

void RecordingSound::resumeMusic() {
    calls_.push_back({"resumeMusic", {}, false, 0});
    if (musicPaused_) {
        musicPlaying_ = true;
        musicPaused_ = false;
    }
}

void RecordingSound::stopMusic() {
    calls_.push_back({"stopMusic", {}, false, 0});
    musicPlaying_ = false;
    musicPaused_ = false;
}

void RecordingSound::preloadMusic(const std::string& path) {
    calls_.push_back({"preloadMusic", path, false, 0});
}

unsigned RecordingSound::playEffect(const std::string& path, bool loop, float, float, float) {
    unsigned h = nextHandle_++;
    // Skips the reserved value: the 1000th effect gets handle 1001, and the next one 1002.
    if (h == 1000) h = nextHandle_++;
    calls_.push_back({"playEffect", path, loop, h});
    // A one-shot effect counts as finished at once: only loops are remembered.
    if (loop) effects_[h] = true;
    return h;
}

// Only logged: a paused loop still counts as playing in effectPlaying().
void RecordingSound::pauseEffect(unsigned handle) {
    calls_.push_back({"pauseEffect", {}, false, handle});
}

void RecordingSound::resumeEffect(unsigned handle) {
    calls_.push_back({"resumeEffect", {}, false, handle});
}

void RecordingSound::stopEffect(unsigned handle) {
    calls_.push_back({"stopEffect", {}, false, handle});
    effects_.erase(handle);
}

void RecordingSound::stopAllEffects() {
    calls_.push_back({"stopAllEffects", {}, false, 0});
    // nextHandle_ keeps counting, so later effects don't take over the handles of stopped ones.
    effects_.clear();
}

void RecordingSound::preloadEffect(const std::string& path) {
    calls_.push_back({"preloadEffect", path, false, 0});
}

void RecordingSound::unloadEffect(const std::string& path) {
    calls_.push_back({"unloadEffect", path, false, 0});
}

void RecordingSound::end() { calls_.push_back({"end", {}, false, 0}); }

bool RecordingSound::effectPlaying(unsigned handle) const {
    auto it = effects_.find(handle);
    return it != effects_.end() && it->second;
}

// An empty path matches any: after effects "a" and "b", count("playEffect") gives 2, and with path
// "a" 1.
int RecordingSound::count(const std::string& op, const std::string& path) const {
    int n = 0;
    for (const Call& c : calls_)
        if (c.op == op && (path.empty() || c.path == path)) ++n;
    return n;
}

}  // namespace ge
