#pragma once
// The audio player the game's sound layer calls. One music track at a time; effects
// return a handle (never 0 and never 1000) by which they are paused or stopped.
// Unknown handles are ignored.

#include <memory>
#include <string>

namespace ge {

class SoundPort {
public:
    virtual ~SoundPort() = default;

    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void preloadMusic(const std::string& path) = 0;

    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void pauseEffect(unsigned handle) = 0;
    virtual void resumeEffect(unsigned handle) = 0;
    virtual void stopEffect(unsigned handle) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    /// Releases the device (end of the program).
    virtual void end() = 0;

    /// The player the game uses; a SilentSound until another is installed.
    static SoundPort& get();
    static void install(std::unique_ptr<SoundPort> port);
};

}  // namespace ge
