/*
 * Plays music and effects through SDL_mixer, keeping what it loads in two caches keyed by path.
 * open hands out a player with the audio device already open, or falls back to a silent port. An
 * effect's sound comes from chunk, starts on a free channel and has its handle recorded in owner_,
 * which later calls search to find the channel again. A failed load is cached as null, so callers
 * test the pointer first.
 */
#include "engine/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/sdl/audio_sniff.h"
#include "engine/sound/silent_sound.h"

namespace ge {

namespace {
// Sizes both the mixer's channel pool and owner_; the two must agree because a channel number
// indexes owner_.
constexpr int kChannels = 32;

/// The decoder for what the file holds, whatever its name says (MUS_NONE: SDL_mixer
/// looks at the data itself).
Mix_MusicType musicTypeOf(const std::string& file) {
    switch (sniffAudioFile(file)) {
        case AudioFormat::ogg:
            return MUS_OGG;
        case AudioFormat::opus:
            return MUS_OPUS;
        case AudioFormat::mp3:
            return MUS_MP3;
        case AudioFormat::wav:
            return MUS_WAV;
        case AudioFormat::flac:
            return MUS_FLAC;
        case AudioFormat::unknown:
            break;
    }
    return MUS_NONE;
}
}  // namespace

std::unique_ptr<SoundPort> SdlSound::open(std::string* why) {
    auto silent = [&](const std::string& reason) -> std::unique_ptr<SoundPort> {
        if (why) *why = reason;
        log("sound: %s; playing silently", reason.c_str());
        return std::make_unique<SilentSound>();
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return silent(std::string("no audio (") + SDL_GetError() + ")");
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string reason = std::string("no audio device (") + Mix_GetError() + ")";
        // Undoes the SDL_InitSubSystem that succeeded above. The error text is already copied into
        // reason, so the shutdown cannot change it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(reason);
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // formats that cannot load fail at their files
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlSound> s(new SdlSound());
    s->owner_.assign(kChannels, 0);
    if (why) why->clear();
    return s;
}

SdlSound::~SdlSound() { end(); }

void SdlSound::end() {
    if (ended_) return;
    ended_ = true;
    // Playback is halted and the loaded data freed while the mixer is still open. The ended_ flag
    // lets the destructor call this again after an explicit end.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, m] : music_)
        if (m) Mix_FreeMusic(m);
    music_.clear();
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// ---- music ------------------------------------------------------------------------------

Mix_Music* SdlSound::music(const std::string& path) {
    auto it = music_.find(path);
    if (it != music_.end()) return it->second;
    Mix_Music* m = nullptr;
    std::string file = AssetFiles::get().resolve(path);
    if (file.empty()) {
        GE_WARN("music \"%s\" not found", path.c_str());
    } else if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb"); !rw) {
        GE_WARN("music \"%s\" cannot be read (%s)", path.c_str(), SDL_GetError());
    } else if (!(m = Mix_LoadMUSType_RW(rw, musicTypeOf(file), 1))) {
        // Loaded by content: the pack's ".mp3" files hold Ogg Vorbis. A track that still
        // does not load is warned about once and stays silent (null is cached).
        GE_WARN("music \"%s\" does not load (%s)", path.c_str(), Mix_GetError());
    }
    music_.emplace(path, m);
    return m;
}

void SdlSound::playMusic(const std::string& path, bool loop) {
    if (ended_) return;
    Mix_HaltMusic();
    if (Mix_Music* m = music(path)) {
        // The loop argument counts plays here, -1 repeating without end and 1 playing once.
        // Mix_PlayChannel counts extra repeats instead, so there a single play is 0.
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0)
            GE_WARN("music \"%s\" does not play (%s)", path.c_str(), Mix_GetError());
    }
}

void SdlSound::pauseMusic() {
    if (!ended_) Mix_PauseMusic();
}

void SdlSound::resumeMusic() {
    if (!ended_) Mix_ResumeMusic();
}

void SdlSound::stopMusic() {
    if (!ended_) Mix_HaltMusic();
}

bool SdlSound::isMusicPlaying() const { return !ended_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlSound::preloadMusic(const std::string& path) {
    if (!ended_) music(path);
}

// ---- effects ----------------------------------------------------------------------------

Mix_Chunk* SdlSound::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    std::string file = AssetFiles::get().resolve(path);
    if (file.empty()) {
        GE_WARN("sound effect \"%s\" not found", path.c_str());
    } else if (!(c = Mix_LoadWAV(file.c_str()))) {
        GE_WARN("sound effect \"%s\" does not load (%s)", path.c_str(), Mix_GetError());
    }
    // A null entry stays until unloadEffect erases it, after which the path is tried again.
    chunks_.emplace(path, c);
    return c;
}

unsigned SdlSound::nextHandle() {
    // Skips the two reserved values, also when the unsigned counter wraps: 999 is followed by
    // 1001, and the largest value by 1.
    do {
        ++lastHandle_;
    } while (lastHandle_ == 0 || lastHandle_ == 1000);
    return lastHandle_;
}

int SdlSound::channelOf(unsigned handle) const {
    // Slots without an effect hold 0, so a search for 0 would match one of them.
    if (handle == 0) return -1;
    auto it = std::find(owner_.begin(), owner_.end(), handle);
    return it == owner_.end() ? -1 : static_cast<int>(it - owner_.begin());
}

unsigned SdlSound::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                              float gain) {
    // The handle is drawn before anything can fail, so the caller gets a nonzero one even when
    // nothing plays. Such a handle never enters owner_, and channelOf answers -1 for it.
    unsigned handle = nextHandle();
    if (ended_) return handle;
    Mix_Chunk* c = chunk(path);
    if (!c) return handle;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= static_cast<int>(owner_.size())) return handle;  // every channel busy
    // Overwriting the slot retires the previous effect's handle. An effect that finishes by itself
    // keeps its slot until the channel is reused or cleared.
    owner_[static_cast<std::size_t>(ch)] = handle;
    // A channel keeps its volume from one effect to the next, so it is set at each start. A gain
    // of 0.5 gives 64 of 128, and a non-finite one counts as full.
    float g = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
    Mix_Volume(ch, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
    // Panning lowers the far speaker and leaves the near one full: pan 0.5 gives left 128 and
    // right 255, pan -1 gives left 255 and right 0.
    float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(ch, left, right);
    return handle;
}

void SdlSound::pauseEffect(unsigned handle) {
    int ch = channelOf(handle);
    if (ch >= 0) Mix_Pause(ch);
}

void SdlSound::resumeEffect(unsigned handle) {
    int ch = channelOf(handle);
    if (ch >= 0) Mix_Resume(ch);
}

void SdlSound::stopEffect(unsigned handle) {
    int ch = channelOf(handle);
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        owner_[static_cast<std::size_t>(ch)] = 0;
    }
}

void SdlSound::stopAllEffects() {
    if (ended_) return;
    Mix_HaltChannel(-1);
    std::fill(owner_.begin(), owner_.end(), 0);
}

void SdlSound::preloadEffect(const std::string& path) {
    if (!ended_) chunk(path);
}

void SdlSound::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    if (it->second) {
        // Mix_GetChunk also reports a chunk that has finished playing, so handles left over from
        // completed plays are cleared too before the chunk is freed.
        for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch) {
            if (Mix_GetChunk(ch) == it->second) {
                Mix_HaltChannel(ch);
                owner_[static_cast<std::size_t>(ch)] = 0;
            }
        }
        Mix_FreeChunk(it->second);
    }
    chunks_.erase(it);
}

bool SdlSound::effectPlaying(unsigned handle) const {
    int ch = channelOf(handle);
    return !ended_ && ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

}  // namespace ge
