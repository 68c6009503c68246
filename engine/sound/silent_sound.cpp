#include "engine/sound/silent_sound.h"

namespace ge {

void SilentSound::playMusic(const std::string&, bool) {
    musicPlaying_ = true;
    musicPaused_ = false;
}

void SilentSound::pauseMusic() {
    if (!musicPlaying_) return;
    musicPlaying_ = false;
    musicPaused_ = true;
}

void SilentSound::resumeMusic() {
    if (!musicPaused_) return;
    musicPlaying_ = true;
    musicPaused_ = false;
}

void SilentSound::stopMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
}

unsigned SilentSound::playEffect(const std::string&, bool, float, float, float) {
    // Handles are never 0 and never 1000 (the sound layer's "no handle" mark); after the
    // last unsigned they start again at 1.
    unsigned h = nextHandle_++;
    if (h == 0 || h == 1000) h = nextHandle_++;
    return h;
}

}  // namespace ge
