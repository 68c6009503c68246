// Music and effects through the recording sound port.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "audio/audio_manager.h"
#include "engine/assets/asset_files.h"
#include "engine/sound/recording_sound.h"
#include "engine/store/key_store.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "progress/ud_manager.h"

namespace {

// Drives AudioManager against a sound port that records calls instead of playing them, then checks
// the recorded calls, the handles and the saved switches. Every test gets its own temporary folder
// with a 72-row sound table, an in-memory key store and a new port. The managers are singletons,
// so they are deleted around each test to keep state from leaking into the next.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/hexbrew-audio-XXXXXX";
        root_ = mkdtemp(pattern);
        std::string dir = root_ + "/sound";
        std::string cmd = "mkdir -p " + dir;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ofstream csv(dir + "/sounds.csv");
        // Two heading lines precede the data, so tag 33 finds "sound/fx_33.ogg" in column 1. Only
        // the table is written; the sound files themselves do not exist.
        csv << "sound effects,,\ntag,file,note\n";
        for (int t = 0; t < 72; ++t) csv << t << ",sound/fx_" << t << ".ogg,x\n";
        csv.close();
        ge::AssetFiles::get().setSearchPaths({root_});
        ge::KeyStore::installShared(ge::KeyStore::inMemory());
        auto port = std::make_unique<ge::RecordingSound>();
        // The port's ownership moves to SoundPort below, so this plain pointer is kept for the
        // checks and must not be used once TearDown has replaced the port.
        sound_ = port.get();
        ge::SoundPort::install(std::move(port));
        // The next GetInstance then builds a manager on the table, store and port just set up.
        AudioManager::deleteInstance();
    }
    void TearDown() override {
        // The managers go first, while the port and the store are still installed.
        AudioManager::deleteInstance();
        DataManager::deleteInstance();
        UDManager::deleteInstance();
        PlatformManager::deleteInstance();
        ge::SoundPort::install(nullptr);
        ge::KeyStore::installShared(nullptr);
        std::string cmd = "rm -rf " + root_;
        std::system(cmd.c_str());
    }
    std::string root_;
    ge::RecordingSound* sound_ = nullptr;
};

TEST_F(AudioTest, TagsPlayTheirRowAndKeepTheHandle) {
    AudioManager* a = AudioManager::GetInstance();
    ASSERT_EQ(a->soundCount(), 72u);
    a->playSoundByTag(33, false);
    ASSERT_EQ(sound_->count("playEffect", "sound/fx_33.ogg"), 1);
    unsigned h = a->handleOf(33);
    EXPECT_NE(h, AudioManager::kNoHandle);
    a->playSoundByTag(36, true);
    a->stopSoundByTag(36);
    EXPECT_FALSE(sound_->effectPlaying(a->handleOf(36)));
    // Out of range and negative tags are ignored.
    sound_->clearCalls();
    // Valid tags run from 0 to 71, so 72 is the first one past the end.
    a->playSoundByTag(72, false);
    a->playSoundByTag(-1, false);
    a->stopSoundByTag(500);
    EXPECT_TRUE(sound_->calls().empty());
}

TEST_F(AudioTest, StoppingATagThatNeverPlayedStopsNothing) {
    AudioManager* a = AudioManager::GetInstance();
    a->playSoundByTag(10, true);
    // Tag 10 is still playing. Dropping its calls means anything recorded from here on comes from
    // tag 36, which has no handle to act on.
    sound_->clearCalls();
    a->stopSoundByTag(36);
    a->pauseSoundByTag(36);
    EXPECT_TRUE(sound_->calls().empty());
}

TEST_F(AudioTest, SoundOffLeavesTheHandleSlotUnchanged) {
    AudioManager* a = AudioManager::GetInstance();
    a->playSoundByTag(5, false);
    unsigned before = a->handleOf(5);
    // This switch governs effects and is saved as the effect flag, whereas setMusicSwitch is saved
    // as the voice flag.
    a->setVoiceSwitchSet(false);
    a->playSoundByTag(5, false);
    EXPECT_EQ(a->handleOf(5), before);
    EXPECT_EQ(sound_->count("playEffect"), 1);
    EXPECT_FALSE(DataManager::getInstance()->getEffectFlag());
}

TEST_F(AudioTest, RunningTrackIsNotRestarted) {
    AudioManager* a = AudioManager::GetInstance();
    a->playMusicByID(3);
    a->playMusicByID(3);
    EXPECT_EQ(sound_->count("playMusic", "music/Game_scene.mp3"), 1);
    a->playMusicByID(2);
    EXPECT_EQ(sound_->musicPath(), "music/Game_TongYong.mp3");
    a->playMusicByID(9);  // out of range: nothing starts
    // Two starts in all: one for track 3, whose repeat is ignored, and one for track 2.
    EXPECT_EQ(sound_->count("playMusic"), 2);
}

TEST_F(AudioTest, MusicOffThenOnStartsTheScreensTrack) {
    AudioManager* a = AudioManager::GetInstance();
    a->setMusicSwitch(false);
    EXPECT_FALSE(DataManager::getInstance()->getVoiceFlag());
    // With music off nothing starts, but the ID is remembered, and switching music on then plays
    // track 3.
    a->playMusicByID(3);
    EXPECT_EQ(sound_->count("playMusic"), 0);
    EXPECT_EQ(a->getCurrentMusic(), 3);
    a->setMusicSwitch(true);
    EXPECT_EQ(sound_->musicPath(), "music/Game_scene.mp3");
    EXPECT_TRUE(sound_->isMusicPlaying());
    // In a level the switch brings the level's track.
    DataManager::getInstance()->setInGame(true);
    a->setMusicSwitch(false);
    EXPECT_FALSE(sound_->isMusicPlaying());
    a->setMusicSwitch(true);
    EXPECT_EQ(sound_->musicPath(), "music/Game_TongYong.mp3");
}

TEST_F(AudioTest, ResumeOnlyWhenMusicIsOn) {
    AudioManager* a = AudioManager::GetInstance();
    a->playMusicByID(3);
    a->pauseMusic();
    EXPECT_FALSE(sound_->isMusicPlaying());
    a->resumeMusic();
    EXPECT_TRUE(sound_->isMusicPlaying());
    a->pauseMusic();
    a->setMusicSwitch(false);
    // The switch wins over the earlier pause: resuming must not bring back music that was turned
    // off meanwhile.
    a->resumeMusic();
    EXPECT_FALSE(sound_->isMusicPlaying());
}

TEST_F(AudioTest, PreloadWalksTheTableOnce) {
    AudioManager* a = AudioManager::GetInstance();
    // Eight calls more than the table has rows, so running past the end or starting again would
    // push the count above 72.
    for (int i = 0; i < 80; ++i) a->initSound();
    EXPECT_EQ(sound_->count("preloadEffect"), 72);
}

TEST_F(AudioTest, MissingTableLeavesEveryTagSilent) {
    // Has to precede the first GetInstance of the test, so that the manager is created with no
    // table to find.
    ge::AssetFiles::get().setSearchPaths({});
    AudioManager* a = AudioManager::GetInstance();
    EXPECT_EQ(a->soundCount(), 0u);
    a->playSoundByTag(33, false);
    a->initSound();
    EXPECT_EQ(sound_->count("playEffect"), 0);
}

}  // namespace
