// The default sound player: silent, and keeping nothing of the calls but the music's state.

#include <gtest/gtest.h>

#include <set>

#include "engine/sound/recording_sound.h"
#include "engine/sound/silent_sound.h"

namespace ge {
namespace {

// Covers choosing the installed sound player and then the two players themselves, each called
// directly. Installing null puts a silent player in place, so get() has a player to return even
// then. The installed player is shared by the whole process, which is why the first test ends by
// installing null again: otherwise its recording player would still be there for later tests.
TEST(SoundPort, UntilOneIsInstalledTheGameGetsASilentPlayer) {
    SoundPort::install(nullptr);
    EXPECT_NE(dynamic_cast<SilentSound*>(&SoundPort::get()), nullptr);
    SoundPort::install(std::make_unique<RecordingSound>());
    EXPECT_NE(dynamic_cast<RecordingSound*>(&SoundPort::get()), nullptr);
    SoundPort::install(nullptr);
}

TEST(SilentSound, MusicStateFollowsTheCallsAndHandlesAreNeverTheNoHandleMarks) {
    SilentSound s;
    // The steps run in order on one player, so each expected value depends on the calls before it.
    struct Step {
        void (*call)(SilentSound&);
        bool playing;
    } const steps[] = {
        {[](SilentSound& p) { p.resumeMusic(); }, false},  // nothing paused
        {[](SilentSound& p) { p.playMusic("a.mp3", true); }, true},
        {[](SilentSound& p) { p.pauseMusic(); }, false},
        {[](SilentSound& p) { p.resumeMusic(); }, true},
        {[](SilentSound& p) { p.stopMusic(); }, false},
        {[](SilentSound& p) { p.resumeMusic(); }, false},  // a stopped track stays stopped
        {[](SilentSound& p) { p.playMusic("b.mp3", false); }, true},
        {[](SilentSound& p) { p.end(); }, false},
    };
    for (const Step& step : steps) {
        step.call(s);
        EXPECT_EQ(s.isMusicPlaying(), step.playing) << &step - steps;
    }
    // A set drops duplicates, so 1500 entries mean 1500 different handles. Going past 1000
    // matters: a plain counter would reach that value.
    std::set<unsigned> handles;
    for (int i = 0; i < 1500; ++i) handles.insert(s.playEffect("e.ogg", i % 2 == 0, 1, 0, 1));
    EXPECT_EQ(handles.size(), 1500u);
    EXPECT_EQ(handles.count(0u), 0u);
    EXPECT_EQ(handles.count(1000u), 0u);
}

TEST(RecordingSound, OneShotEffectsCountAsFinishedAtOnceLoopsUntilStopped) {
    RecordingSound s;
    unsigned once = s.playEffect("a.ogg", false, 1, 0, 1);
    unsigned loop = s.playEffect("b.ogg", true, 1, 0, 1);
    EXPECT_FALSE(s.effectPlaying(once));
    EXPECT_TRUE(s.effectPlaying(loop));
    s.stopEffect(loop);
    EXPECT_FALSE(s.effectPlaying(loop));
    unsigned again = s.playEffect("b.ogg", true, 1, 0, 1);
    s.stopAllEffects();
    EXPECT_FALSE(s.effectPlaying(again));
    // The count covers calls, not running effects: one for a.ogg and two for b.ogg, though all
    // have ended.
    EXPECT_EQ(s.count("playEffect"), 3);
}

}  // namespace
}  // namespace ge
