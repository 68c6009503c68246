#pragma once
// The player of a run without sound (headless, or no audio device): plays nothing and
// keeps nothing but the music's state and the next handle, so it costs the same on the
// millionth call as on the first. Tests that want to see the calls install a
// RecordingSound instead.

#include <string>

#include "engine/sound/sound_port.h"

namespace ge {

class SilentSound : public SoundPort {
public:
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void preloadMusic(const std::string&) override {}

    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    void end() override { stopMusic(); }

private:
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    unsigned nextHandle_ = 1;
};

}  // namespace ge
