#pragma once
// Music and sound effects of the game.
//
// Effects are addressed by tag, the row number of "sound/sounds.csv" (column 1 is the
// file); music by an identifier 0 to 3. The two switches (music, effects) come from the
// progress store and are saved back when the settings change them. Playback is the
// engine's sound port.

#include <string>
#include <vector>

#include "data/csv_parser.h"

class AudioManager {
public:
    /// Handle slot of a tag that never played: stopping or pausing it does nothing.
    static constexpr unsigned kNoHandle = 1000;
    static constexpr int kMusicCount = 4;

    /// Creates the instance on first use (running init()).
    static AudioManager* GetInstance();
    static void deleteInstance();

    /// Reads the switches and, if not read yet, the sound table; every row gets an empty
    /// handle slot.
    void init();
    /// Preloads the effect at the preload cursor and advances it.
    void initSound();

    /// Plays a tag's effect when effects are on and the tag is a row of the table.
    void playSoundByTag(int tag, bool loop = false);
    void pauseSoundByTag(unsigned tag);
    void stopSoundByTag(unsigned tag);
    /// Plays a file directly (same switch rule).
    void playSound(const char* path, bool loop = false);

    /// Starts track `id` unless it is the one already playing; ids outside 0..3 start
    /// nothing. The id is remembered even when music is off.
    void playMusicByID(int id);
    void playMusic(const char* path, bool loop);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    void stopAllSound();
    void end();
    void preLoadMusic(const char* path);
    void preLoadSound(const char* path);

    /// Settings: music on or off (starts the track of the current screen when on).
    void setMusicSwitch(bool on);
    bool getMusicSwitchSet() const { return m_musicSwitch; }
    /// Settings: effects on or off (running effects keep playing).
    void setVoiceSwitchSet(bool on);
    bool getVoiceSwitchSet() const { return m_soundSwitch; }

    int getCurrentMusic() const { return m_currentMusic; }
    bool isMusicPlaying() const { return m_musicPlaying; }
    std::size_t soundCount() const { return m_soundTable.size(); }
    /// The handle kept for a tag (kNoHandle when it never played or is out of range).
    unsigned handleOf(int tag) const;
    /// File of a music track ("" outside 0..3).
    static const char* musicPath(int id);

private:
    AudioManager() = default;

    bool m_soundSwitch = true;
    bool m_musicSwitch = true;
    bool m_musicPlaying = false;
    int m_currentMusic = 0;
    CsvTable m_soundTable;
    std::vector<unsigned> m_effectHandles;
    std::size_t m_preloadCursor = 0;
};
