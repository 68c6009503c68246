#pragma once
// SdlSound: the SoundPort on SDL_mixer. Music streams one track at a time, decoded by what
// the file holds (audio_sniff.h), not by its name; effects play
// on mixer channels, each behind a handle that is never 0 nor 1000. A handle whose
// channel has since been given to another effect is unknown and ignored. Pan moves the
// effect between the speakers; pitch is not supported and ignored. A track or effect that
// is missing or does not load is warned about once and stays silent.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/sound_port.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace ge {

class SdlSound : public SoundPort {
public:
    /// The SDL_mixer player, or a SilentSound when there is no audio device
    /// (the reason goes to `why` and the log's info level).
    static std::unique_ptr<SoundPort> open(std::string* why = nullptr);
    ~SdlSound() override;

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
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

    /// True while the effect behind `handle` is audible (playing and not paused).
    bool effectPlaying(unsigned handle) const;
    bool ended() const { return ended_; }

private:
    SdlSound() = default;
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);
    /// The mixer channel behind a handle, or -1.
    int channelOf(unsigned handle) const;
    unsigned nextHandle();

    bool ended_ = false;
    std::map<std::string, Mix_Music*> music_;   // null: missing or broken (warned once)
    std::map<std::string, Mix_Chunk*> chunks_;  // likewise
    std::vector<unsigned> owner_;               // channel -> handle last started on it
    unsigned lastHandle_ = 0;
};

}  // namespace ge
