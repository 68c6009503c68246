/*
 * Plays music tracks by id and sound effects by table row, each gated by its own switch. The
 * switches are read from the progress store in init(), which GetInstance() runs on creation, and
 * each settings change is written back. The sound table and the handle list run in parallel: a tag
 * indexes both, and the handle stored when it plays is what pausing and stopping by tag use later.
 */
#include "audio/audio_manager.h"

#include "engine/sound/sound_port.h"
#include "progress/data_manager.h"

namespace {
AudioManager* g_instance = nullptr;

const char* const kMusic[AudioManager::kMusicCount] = {
    "music/Game_Win_KQR7_DEF.mp3",
    "music/Game_Lost_KQR7_DEF.mp3",
    "music/Game_TongYong.mp3",
    "music/Game_scene.mp3",
};
// Indexed by the same id as kMusic: the two result tracks play once, the other two loop.
const bool kMusicLoops[AudioManager::kMusicCount] = {false, false, true, true};

// Column 1 of a sound row is its file; rows shorter than that have none.
const std::string* soundFile(const CsvTable& table, std::size_t row) {
    if (row >= table.size() || table[row].size() < 2) return nullptr;
    return &table[row][1].second;
}
}  // namespace

AudioManager* AudioManager::GetInstance() {
    if (!g_instance) {
        g_instance = new AudioManager();
        g_instance->init();
    }
    return g_instance;
}

void AudioManager::deleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

const char* AudioManager::musicPath(int id) {
    return id >= 0 && id < kMusicCount ? kMusic[id] : "";
}

void AudioManager::init() {
    DataManager* data = DataManager::getInstance();
    // In the store, the effect flag belongs to sound effects and the voice flag to music; the
    // setters below keep this pairing.
    m_soundSwitch = data->getEffectFlag();
    m_musicSwitch = data->getVoiceFlag();
    if (m_soundTable.empty()) m_soundTable = LevelCsvParser::getInstance()->parserCsvFile("sound/sounds.csv");
    // Running init() again keeps the table but clears the handles, so effects started earlier can
    // no longer be stopped by tag.
    m_effectHandles.assign(m_soundTable.size(), kNoHandle);
}

void AudioManager::initSound() {
    if (m_preloadCursor >= m_soundTable.size()) return;
    if (const std::string* file = soundFile(m_soundTable, m_preloadCursor); file && !file->empty())
        ge::SoundPort::get().preloadEffect(*file);
    // One call handles one row. The cursor also moves past rows without a file, so soundCount()
    // calls cover the table.
    ++m_preloadCursor;
}

void AudioManager::playSoundByTag(int tag, bool loop) {
    // Negative tags would index before the table: ignored like any tag out of range.
    if (!m_soundSwitch || tag < 0 || static_cast<std::size_t>(tag) >= m_soundTable.size()) return;
    const std::string* file = soundFile(m_soundTable, static_cast<std::size_t>(tag));
    if (!file || file->empty()) return;
    unsigned handle = ge::SoundPort::get().playEffect(*file, loop, 1.0f, 0.0f, 1.0f);
    // One slot per tag: replaying a tag overwrites its handle, and pause and stop then reach just
    // the latest playback.
    if (static_cast<std::size_t>(tag) < m_effectHandles.size()) m_effectHandles[static_cast<std::size_t>(tag)] = handle;
}

unsigned AudioManager::handleOf(int tag) const {
    if (tag < 0 || static_cast<std::size_t>(tag) >= m_effectHandles.size()) return kNoHandle;
    return m_effectHandles[static_cast<std::size_t>(tag)];
}

void AudioManager::pauseSoundByTag(unsigned tag) {
    if (tag >= m_effectHandles.size() || m_effectHandles[tag] == kNoHandle) return;
    ge::SoundPort::get().pauseEffect(m_effectHandles[tag]);
}

void AudioManager::stopSoundByTag(unsigned tag) {
    // A tag that never played holds no handle: there is nothing of ours to stop.
    if (tag >= m_effectHandles.size() || m_effectHandles[tag] == kNoHandle) return;
    ge::SoundPort::get().stopEffect(m_effectHandles[tag]);
}

void AudioManager::playSound(const char* path, bool loop) {
    if (!m_soundSwitch || !path || !*path) return;
    ge::SoundPort::get().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void AudioManager::playMusicByID(int id) {
    // Both tests are needed: m_currentMusic starts at 0, so without the flag track 0 would not
    // start the first time.
    if (id == m_currentMusic && m_musicPlaying) return;
    m_currentMusic = id;
    if (id < 0 || id >= kMusicCount) return;
    playMusic(kMusic[id], kMusicLoops[id]);
}

void AudioManager::playMusic(const char* path, bool loop) {
    if (!m_musicSwitch || !path || !*path) return;
    ge::SoundPort::get().playMusic(path, loop);
    m_musicPlaying = true;
}

void AudioManager::pauseMusic() { ge::SoundPort::get().pauseMusic(); }

void AudioManager::resumeMusic() {
    if (m_musicSwitch) ge::SoundPort::get().resumeMusic();
}

void AudioManager::stopMusic() { ge::SoundPort::get().stopMusic(); }

void AudioManager::stopAllSound() { ge::SoundPort::get().stopAllEffects(); }

void AudioManager::end() { ge::SoundPort::get().end(); }

void AudioManager::preLoadMusic(const char* path) {
    if (path) ge::SoundPort::get().preloadMusic(path);
}

void AudioManager::preLoadSound(const char* path) {
    if (path) ge::SoundPort::get().preloadEffect(path);
}

void AudioManager::setMusicSwitch(bool on) {
    // Set before playMusic(), which returns early while the switch is off.
    m_musicSwitch = on;
    if (on) {
        int track = DataManager::getInstance()->isInGame() ? 2 : 3;
        m_currentMusic = track;
        // Calls playMusic() directly because playMusicByID() would skip a track already marked as
        // playing.
        playMusic(kMusic[track], kMusicLoops[track]);
    } else {
        if (m_musicPlaying || ge::SoundPort::get().isMusicPlaying()) ge::SoundPort::get().stopMusic();
        m_musicPlaying = false;
    }
    DataManager::getInstance()->setVoiceFlag(on);
}

void AudioManager::setVoiceSwitchSet(bool on) {
    m_soundSwitch = on;
    DataManager::getInstance()->setEffectFlag(on);
}
