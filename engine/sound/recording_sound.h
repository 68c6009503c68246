#pragma once
// A silent SoundPort that records every call, for tests that check what was played. (A
// run that only needs silence gets a SilentSound, which keeps nothing.)

#include <map>
#include <string>
#include <vector>

#include "engine/sound/sound_port.h"

namespace ge {

class RecordingSound : public SoundPort {
public:
    struct Call {
        std::string op;    // "playMusic", "pauseMusic", "playEffect", "stopEffect", ...
        std::string path;  // file, when the call names one
        bool loop = false;
        unsigned handle = 0;
    };

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return musicPlaying_; }
    void preloadMusic(const std::string& path) override;

    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void pauseEffect(unsigned handle) override;
    void resumeEffect(unsigned handle) override;
    void stopEffect(unsigned handle) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void end() override;

    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const std::string& musicPath() const { return musicPath_; }
    /// True while the effect with this handle plays (looping and not stopped).
    bool effectPlaying(unsigned handle) const;
    /// Count of calls with this op (and path, when given).
    int count(const std::string& op, const std::string& path = "") const;

private:
    std::vector<Call> calls_;
    std::string musicPath_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    unsigned nextHandle_ = 1;
    std::map<unsigned, bool> effects_;  // looping effects still playing
};

}  // namespace ge
